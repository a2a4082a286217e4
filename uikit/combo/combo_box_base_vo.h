// The combo box's item record: one label, shown on the head when the item is chosen.
#pragma once

#include <string>

namespace kova {

struct ComboBoxBaseVO {
  std::string label;
};

}  // namespace kova
