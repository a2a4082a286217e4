/*
 * Sorts tween kinds by the argument member they use, and reads an object's current value for a
 * given kind. The sets hold the numeric values of TweenFunc, so renumbering the enum means
 * changing them too. SetVal works in two stages: kinds that a plain transform can answer return
 * first, then those that need a UI rectangle.
 */
#include "modules/tween/tween_arguments.h"

#include <fmt/format.h>

#include "foundation/foundation.h"
#include "platform/ui.h"

namespace kova {

// The three sets share no number and together cover 0 to 13, so a kind in that range belongs to
// exactly one.
const std::vector<int> TweenArguments::Vec3Vals = {0, 1, 3, 4};
const std::vector<int> TweenArguments::FVals = {2, 5, 6, 7, 8, 9, 10, 11, 12};
const std::vector<int> TweenArguments::ColorVals = {13};

// Index 0 is a hit as well, as for kind 0 in this set, hence the comparison with >= 0.
bool TweenArguments::IsVec3Func(TweenFunc func) { return ArrayUtil::IndexOf(Vec3Vals, static_cast<int>(func)) >= 0; }
bool TweenArguments::IsFvalFunc(TweenFunc func) { return ArrayUtil::IndexOf(FVals, static_cast<int>(func)) >= 0; }
bool TweenArguments::IsColorFunc(TweenFunc func) { return ArrayUtil::IndexOf(ColorVals, static_cast<int>(func)) >= 0; }

void TweenArguments::SetVal(platform::Transform* trans, TweenFunc func) {
  if (trans == nullptr) throw platform::ArgumentNullException("SetVal needs an object", "trans");
  auto* rect = dynamic_cast<platform::RectTransform*>(trans);
  switch (func) {
    case TweenFunc::DoScale: Vec3 = trans->localScale(); return;
    case TweenFunc::DoMove: Vec3 = trans->localPosition(); return;
    case TweenFunc::DoFade: Fval = 1; return;
    case TweenFunc::DoRotate: Vec3 = trans->localEulerAngles(); return;
    case TweenFunc::DoScaleX: Fval = trans->localScale().x; return;
    case TweenFunc::DoScaleY: Fval = trans->localScale().y; return;
    case TweenFunc::DoMoveX: Fval = trans->localPosition().x; return;
    case TweenFunc::DoMoveY: Fval = trans->localPosition().y; return;
    default: break;
  }
  // Checked before the rectangle test, so that an unsupported kind raises on plain transforms too
  // instead of returning silently.
  if (static_cast<int>(func) >= static_cast<int>(TweenFunc::DoColor) || static_cast<int>(func) < 0) {
    throw platform::ArgumentOutOfRangeException(fmt::format("SetVal has no value for tween kind {}", static_cast<int>(func)),
                                                "func");
  }
  if (rect == nullptr) return;
  const platform::Vector2 anchored = rect->anchoredPosition();
  switch (func) {
    case TweenFunc::DoAnchorPos: Vec3 = {anchored.x, anchored.y, 0}; return;
    case TweenFunc::DoWidth: Fval = rect->rect().width; return;
    case TweenFunc::DoHeight: Fval = rect->rect().height; return;
    case TweenFunc::DoAnchorPosX: Fval = anchored.x; return;
    case TweenFunc::DoAnchorPosY: Fval = anchored.y; return;
    default: return;
  }
}

}  // namespace kova
