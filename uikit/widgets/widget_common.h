// The accessors the toolkit's graphic widgets share (sprite, texture and label): size, alpha
// and gray mode, with the rules each widget states for them. Main thread; the graphic must be
// live.
#pragma once

#include "platform/math.h"

namespace kova::platform {
class Graphic;
class Material;
class RectTransform;
}  // namespace kova::platform

namespace kova::widget {

// The rectangle's current size.
platform::Vector2 Size(const platform::Graphic& graphic);
// Changes the rectangle only where the size differs: the width first, then the height, each with
// the current anchors kept.
void SetSize(platform::Graphic& graphic, const platform::Vector2& size);
// A different alpha replaces the colour's alpha and keeps red, green and blue.
void SetAlpha(platform::Graphic& graphic, float alpha);
// The shared gray material while gray, the graphic's default material otherwise.
void ApplyGrayMaterial(platform::Graphic& graphic, bool gray);
// Sets "_GraySwitch" to 1 or 0 where the material has it; answers the material.
platform::Material* ApplyGraySwitch(platform::Material* material, bool gray);

}  // namespace kova::widget
