// Tints 3D models: the colour property "_Color" of the material instance of every mesh
// renderer under the object (inactive ones included). The materials are collected on the first
// frame and again by UpdateColor (after renderers were added or swapped). Main thread.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

namespace kova {

class ChangeColor : public platform::Behaviour {
 public:
  static constexpr const char* kColorProperty = "_Color";

  // Null until collected.
  std::optional<std::vector<platform::Ref<platform::Material>>> allMats;
  platform::Color _color{1, 1, 1, 1};

  const platform::Color& color() const { return _color; }
  // Collects first when nothing was collected yet, then sets the colour on every collected
  // material that has the property.
  void SetColor(const platform::Color& value);
  // Collects again and re-applies the stored colour.
  void UpdateColor();
  // Collects, as on the first frame.
  void Start() override;

 private:
  void Collect();
};

}  // namespace kova
