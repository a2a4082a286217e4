// Sorting layers: the named bands canvases draw in, lowest value first, before their sorting
// orders count. A process-wide project setting: "Default" (id 0) and "Top" (id 1) always exist,
// in that order; the host may add more at start-up. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kova::platform {

class SortingLayer {
 public:
  struct Layer {
    int id = 0;
    std::string name;
  };

  // The layers from the lowest to the highest.
  static const std::vector<Layer>& layers();
  // A new layer drawn above all others, or the id of the existing layer of that name.
  static int Add(std::string name);
  // -1 for an unknown name; "" for an unknown id.
  static int NameToID(std::string_view name);
  static std::string IDToName(int id);
  // The layer's place from the bottom (0 for "Default"); 0 for an unknown id, which draws as
  // the default layer.
  static int GetLayerValueFromID(int id);
  static bool IsValid(int id);
};

}  // namespace kova::platform
