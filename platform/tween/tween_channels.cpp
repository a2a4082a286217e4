#include "platform/tween/tween_channels.h"

#include <algorithm>

#include "platform/tween/typewriter.h"

namespace kova::platform::detail {
namespace {

// The shortest-path interpolation of two unit rotations; `t` may leave [0, 1].
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion to = b;
  float dot = Quaternion::Dot(a, b);
  if (dot < 0) {  // q and -q are the same rotation: take the nearer one
    to = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  float wa = 1 - t, wb = t;
  // Nearly equal rotations: the straight line is as good and avoids dividing by sin(0).
  if (dot < 0.9995f) {
    const float theta = std::acos(std::min(dot, 1.0f));
    const float s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Quaternion{a.x * wa + to.x * wb, a.y * wa + to.y * wb, a.z * wa + to.z * wb, a.w * wa + to.w * wb}
      .Normalized();
}

}  // namespace

RotationChannel::RotationChannel(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                                 Quaternion end)
    : getter_(std::move(getter)), setter_(std::move(setter)), end_(end.Normalized()) {}

void RotationChannel::ReadStart() { start_ = getter_().Normalized(); }

void RotationChannel::Apply(float progress, bool) { setter_(SlerpUnclamped(start_, end_, progress)); }

void RotationChannel::Increment(std::int64_t loops) {
  // The loop's turn, start to end, taken `loops` more times.
  const Quaternion turn = end_ * start_.Inverse();
  const Quaternion turns = SlerpUnclamped(Quaternion::Identity(), turn, static_cast<float>(loops));
  start_ = (turns * start_).Normalized();
  end_ = (turns * end_).Normalized();
}

BlendableColorChannel::BlendableColorChannel(std::function<Color()> getter, std::function<void(Color)> setter,
                                             Color end)
    : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

void BlendableColorChannel::ReadStart() {
  change_ = Minus(end_, getter_());
  applied_ = Color::Clear();
}

void BlendableColorChannel::Apply(float progress, bool) {
  const Color target = Times(change_, progress);
  const Color step = Minus(target, applied_);
  applied_ = target;
  setter_(Plus(getter_(), step));
}

void BlendableColorChannel::Increment(std::int64_t loops) {
  // The colour keeps what the ended loops added; the next loop adds the change again.
  applied_ = Minus(applied_, Times(change_, static_cast<float>(loops)));
}

TextChannel::TextChannel(std::function<std::string()> getter, std::function<void(std::string)> setter,
                         std::string end, bool richText)
    : getter_(std::move(getter)), setter_(std::move(setter)), end_(std::move(end)), richText_(richText) {}

void TextChannel::ReadStart() {
  start_ = getter_();
  // Counting to the longer text clears the old one's tail by the end.
  length_ = std::max(VisibleLength(start_, richText_), VisibleLength(end_, richText_));
}

void TextChannel::Apply(float progress, bool) {
  // A small allowance so that progress 1 computed with rounding error still shows all of it.
  const float units = std::floor(progress * static_cast<float>(length_) + 1e-4f);
  const std::size_t revealed = units <= 0 ? 0 : std::min(static_cast<std::size_t>(units), length_);
  if (revealed == shown_) return;
  shown_ = revealed;
  // Fully revealed is the end text itself: the start text's tags would otherwise stay behind.
  setter_(revealed == length_ ? end_ : RevealText(start_, end_, revealed, richText_));
}

}  // namespace kova::platform::detail
