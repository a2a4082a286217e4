/*
 * Maps each tween kind to the platform or UI call that animates it, and to the one that sets its
 * initial value. MakeTween builds the raw tween through Make and then adds ease and loops, while
 * ApplyInitial writes InitArgs directly without a tween. Both switch over the same kinds, so a new
 * kind has to be added to each of them.
 */
#include "modules/tween/tween_steps.h"

#include <fmt/format.h>

#include "platform/ui.h"
#include "uikit/util/kova_ui_util.h"

namespace kova::tween_steps {
namespace {

using platform::Vector2;
using platform::Vector3;

// Shared by both switches. Import casts "tweenFunc" from any 32-bit integer, so numbers without an
// enumerator can end here as well as 14 to 16.
[[noreturn]] void NoSuchKind(TweenFunc func) {
  throw platform::ArgumentOutOfRangeException(fmt::format("tween kind {} cannot be played", static_cast<int>(func)),
                                              "TweenFunc");
}

platform::Graphic* GraphicOf(platform::GameObject& object) { return object.GetComponent<platform::Graphic>(); }

platform::Tween Make(platform::GameObject& object, const TweenNode& node, float d) {
  platform::Transform* t = object.transform();
  // Null on an object whose transform is not a UI rectangle; the kinds that need one then return
  // an empty tween instead of failing.
  auto* rect = dynamic_cast<platform::RectTransform*>(t);
  const TweenArguments& a = node.Args;
  switch (node.TweenFunc) {
    case TweenFunc::DoScale: return platform::TweenLocalScale(t, a.Vec3, d);
    case TweenFunc::DoMove: return platform::TweenLocalPosition(t, a.Vec3, d, false);
    case TweenFunc::DoFade: return KovaUIUtil::DOFade(&object, a.Fval, d);
    case TweenFunc::DoRotate: return platform::TweenLocalRotation(t, a.Vec3, d);
    case TweenFunc::DoScaleX: return platform::TweenLocalScaleX(t, a.Fval, d);
    case TweenFunc::DoScaleY: return platform::TweenLocalScaleY(t, a.Fval, d);
    case TweenFunc::DoMoveX: return platform::TweenLocalPositionX(t, a.Fval, d, false);
    case TweenFunc::DoMoveY: return platform::TweenLocalPositionY(t, a.Fval, d, false);
    case TweenFunc::DoAnchorPos:
      // An anchored position has two axes, so the z of Vec3 is ignored.
      return rect ? platform::TweenAnchoredPosition(rect, Vector2{a.Vec3.x, a.Vec3.y}, d, false) : platform::Tween();
    case TweenFunc::DoWidth: return rect ? KovaUIUtil::DOWidth(rect, a.Fval, d) : platform::Tween();
    case TweenFunc::DoHeight: return rect ? KovaUIUtil::DOHeight(rect, a.Fval, d) : platform::Tween();
    case TweenFunc::DoAnchorPosX: return rect ? platform::TweenAnchoredPositionX(rect, a.Fval, d, false) : platform::Tween();
    case TweenFunc::DoAnchorPosY: return rect ? platform::TweenAnchoredPositionY(rect, a.Fval, d, false) : platform::Tween();
    case TweenFunc::DoColor: {
      platform::Graphic* graphic = rect ? GraphicOf(object) : nullptr;
      return graphic ? platform::TweenColor(graphic, a.Color, d) : platform::Tween();
    }
    default: NoSuchKind(node.TweenFunc);
  }
}

}  // namespace

// The node's Time and Delay are not read here: the caller passes the final duration.
platform::Tween MakeTween(platform::GameObject& object, const TweenNode& node, float duration) {
  platform::Tween tween = Make(object, node, duration);
  // An empty tween has nothing to put an ease or loops on.
  if (!tween) return tween;
  // The curve replaces EaseType, which has no effect while UseCurveEase is set.
  if (node.UseCurveEase) {
    tween.SetEase(node.EaseCurve);
  } else {
    tween.SetEase(static_cast<platform::Ease>(node.EaseType));
  }
  // With 0 loops LoopType is not applied either, and the tween plays once.
  if (node.LoopTimes != 0) tween.SetLoops(node.LoopTimes, static_cast<platform::LoopType>(node.LoopType));
  return tween;
}

void ApplyInitial(platform::GameObject& object, const TweenNode& node) {
  platform::Transform* t = object.transform();
  auto* rect = dynamic_cast<platform::RectTransform*>(t);
  const TweenArguments& a = node.InitArgs;
  // Read up front because the single-axis kinds write a whole vector and keep the other axis: at
  // scale (2, 3, 1), DoScaleX with 0.5 sets (0.5, 3, 0).
  const Vector3 scale = t->localScale();
  const Vector3 position = t->localPosition();
  switch (node.TweenFunc) {
    case TweenFunc::DoScale: return t->SetLocalScale(a.Vec3);
    case TweenFunc::DoMove: return t->SetLocalPosition(a.Vec3);
    case TweenFunc::DoFade: return KovaUIUtil::SetGroupAlpha(&object, a.Fval);
    case TweenFunc::DoRotate: return t->SetLocalEulerAngles(a.Vec3);
    // The single-axis kinds set z to 0, not to the current z.
    case TweenFunc::DoScaleX: return t->SetLocalScale({a.Fval, scale.y, 0});
    case TweenFunc::DoScaleY: return t->SetLocalScale({scale.x, a.Fval, 0});
    case TweenFunc::DoMoveX: return t->SetLocalPosition({a.Fval, position.y, 0});
    case TweenFunc::DoMoveY: return t->SetLocalPosition({position.x, a.Fval, 0});
    default: break;
  }
  // The first switch leaves two groups: the rectangle kinds, such as DoAnchorPos (4), which go on,
  // and numbers outside 0 to 13, which raise. Testing this before the rectangle makes a kind like
  // 14 an error on plain objects too, not a silent return.
  if (static_cast<int>(node.TweenFunc) > static_cast<int>(TweenFunc::DoColor) || static_cast<int>(node.TweenFunc) < 0) {
    NoSuchKind(node.TweenFunc);
  }
  if (rect == nullptr) return;
  // Needed by the kinds that move one anchored axis: the other axis is written back unchanged.
  const Vector2 anchored = rect->anchoredPosition();
  switch (node.TweenFunc) {
    case TweenFunc::DoAnchorPos: return rect->SetAnchoredPosition({a.Vec3.x, a.Vec3.y});
    case TweenFunc::DoWidth: return KovaUIUtil::SetWidth(rect, a.Fval);
    case TweenFunc::DoHeight: return KovaUIUtil::SetHeight(rect, a.Fval);
    case TweenFunc::DoAnchorPosX: return rect->SetAnchoredPosition({a.Fval, anchored.y});
    case TweenFunc::DoAnchorPosY: return rect->SetAnchoredPosition({anchored.x, a.Fval});
    case TweenFunc::DoColor:
      // A rectangle without a graphic is passed over, as in Make.
      if (platform::Graphic* graphic = GraphicOf(object)) graphic->SetColor(a.Color);
      return;
    default: return;
  }
}

}  // namespace kova::tween_steps
