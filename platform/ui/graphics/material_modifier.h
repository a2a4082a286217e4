// A step of a graphic's material for rendering: the graphic's material goes through every
// component of its object that takes this step, in component order (the masking step of a
// maskable graphic, a mask's stencil step, widgets' own steps). Main thread.
#pragma once

namespace kova::platform {

class Material;

class IMaterialModifier {
 public:
  virtual ~IMaterialModifier() = default;
  // The material to draw with instead of `baseMaterial` (which may be returned as it is).
  virtual Material* GetModifiedMaterial(Material* baseMaterial) = 0;
};

}  // namespace kova::platform
