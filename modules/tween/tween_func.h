// The kinds of tween step and of tween set. The numbers are stored in the tween configuration
// and in templates: never renumber.
#pragma once

namespace kova {

// What a tween step animates; the argument class of each kind is in tween_arguments.h.
enum class TweenFunc {
  DoScale = 0,
  DoMove = 1,
  DoFade = 2,
  DoRotate = 3,
  DoAnchorPos = 4,
  DoWidth = 5,
  DoHeight = 6,
  DoScaleX = 7,
  DoScaleY = 8,
  DoMoveX = 9,
  DoMoveY = 10,
  DoAnchorPosX = 11,
  DoAnchorPosY = 12,
  DoColor = 13,
  // Named for authoring only: playing one, or applying its initial value, is an error.
  DoRig2DEffect = 14,
  DoEffect = 15,
  DoAudioEffect = 16,
};

// Which set of a subtree's tweens a generator plays and stores (0 when not set).
enum class TweenType {
  TweenIn = 1,
  TweenOut = 2,
  TweenDefault = 3,
};

}  // namespace kova
