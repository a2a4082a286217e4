/*
 * Computes each part's vertices from the parameter values, starting from the rest positions on
 * each call, so nothing accumulates between calls. Bones are worked out first, each combined with
 * its parent; a part then takes its key forms' offsets, and its bone, if it has one, moves the
 * result. Between supplies the blend for both bones and forms.
 */
#include "platform/layered_model/model_deformer.h"

#include <cmath>
#include <numbers>

namespace kova::platform {
namespace {

// Where `value` falls among rising keys: the lower key and the share of the next one.
struct Blend {
  std::size_t key = 0;
  float t = 0;
};
Blend Between(const std::vector<float>& keys, float value) {
  // Outside the keys the nearest end holds. For keys 0, 10, 20 and value 15 the result is key 1
  // with share 0.5.
  if (keys.size() < 2 || value <= keys.front()) return {0, 0};
  if (value >= keys.back()) return {keys.size() - 1, 0};
  std::size_t i = 0;
  while (keys[i + 1] < value) ++i;
  return {i, (value - keys[i]) / (keys[i + 1] - keys[i])};
}

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // The product applies the right-hand motion first, then this one.
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d, a * o.tx + c * o.ty + tx,
            b * o.tx + d * o.ty + ty};
  }
  void Apply(float& x, float& y) const {
    const float nx = a * x + c * y + tx;
    y = b * x + d * y + ty;
    x = nx;
  }
};

// The bone's turn and shift about its pivot; a positive angle turns counter-clockwise as seen
// (the canvas's y axis points down).
Affine BoneMotion(const ModelBone& bone, std::span<const float> values) {
  float angle = 0, dx = 0, dy = 0;
  for (const BoneBinding& binding : bone.bindings) {
    std::vector<float> keys;
    keys.reserve(binding.keys.size());
    for (const BoneKey& k : binding.keys) keys.push_back(k.value);
    const Blend at = Between(keys, values[static_cast<std::size_t>(binding.parameter)]);
    const BoneKey& lo = binding.keys[at.key];
    // The last key has no next one, so it is paired with itself; its share is 0 there.
    const BoneKey& hi = binding.keys[std::min(at.key + 1, binding.keys.size() - 1)];
    angle += lo.angle + (hi.angle - lo.angle) * at.t;
    dx += lo.x + (hi.x - lo.x) * at.t;
    dy += lo.y + (hi.y - lo.y) * at.t;
  }
  // With y pointing down, 90 degrees gives r = -pi/2, which takes the offset (1, 0) from the pivot
  // to (0, -1), above it.
  const float r = -angle * std::numbers::pi_v<float> / 180;
  const float cs = std::cos(r), sn = std::sin(r);
  const Affine toPivot{1, 0, 0, 1, -bone.pivotX, -bone.pivotY};
  const Affine turn{cs, sn, -sn, cs, bone.pivotX + dx, bone.pivotY + dy};
  return turn * toPivot;
}

}  // namespace

void DeformParts(const ModelDocument& document, std::span<const float> values, std::vector<std::vector<float>>& parts) {
  std::vector<Affine> bones(document.bones.size());
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const ModelBone& bone = document.bones[i];
    const Affine own = BoneMotion(bone, values);
    // A parent has to come before its children in the list, since its finished motion is read
    // here.
    bones[i] = bone.parent < 0 ? own : bones[static_cast<std::size_t>(bone.parent)] * own;
  }
  parts.resize(document.parts.size());
  for (std::size_t p = 0; p < document.parts.size(); ++p) {
    const ModelPart& part = document.parts[p];
    std::vector<float>& out = parts[p];
    out = part.positions;
    for (const KeyForm& form : part.forms) {
      const Blend at = Between(form.values, values[static_cast<std::size_t>(form.parameter)]);
      const std::vector<float>& lo = form.positions[at.key];
      const std::vector<float>& hi = form.positions[std::min(at.key + 1, form.positions.size() - 1)];
      // Each form adds only its difference from rest, so several forms sum: rest 10 with forms at
      // 12 and 9 gives 11.
      for (std::size_t i = 0; i < out.size(); ++i) out[i] += lo[i] + (hi[i] - lo[i]) * at.t - part.positions[i];
    }
    if (part.bone >= 0) {
      const Affine& motion = bones[static_cast<std::size_t>(part.bone)];
      for (std::size_t i = 0; i + 1 < out.size(); i += 2) motion.Apply(out[i], out[i + 1]);
    }
  }
}

}  // namespace kova::platform
