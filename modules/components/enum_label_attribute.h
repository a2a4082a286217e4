// The editor's label and display order of an enumeration field. Only the authoring tools read
// it; nothing at run time does. A plain value, registered so tools find it by name.
#pragma once

#include <string>
#include <vector>

namespace kova {

struct EnumLabelAttribute {
  std::string Label;
  std::vector<int> Order;  // empty unless given

  EnumLabelAttribute() = default;
  explicit EnumLabelAttribute(std::string label) : Label(std::move(label)) {}
  EnumLabelAttribute(std::string label, std::vector<int> order) : Label(std::move(label)), Order(std::move(order)) {}
};

}  // namespace kova
