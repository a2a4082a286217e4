/*
 * Size, alpha and gray go through the shared widget helpers, while the rest builds on the engine's
 * text. A dirty-vertices callback registered in Awake drives the size notification, and the
 * typewriter is a tween bound to this label, so killing by target stops it. Group alpha is cached
 * on enabling, group changes and reparenting, for the hit test to read.
 */
#include "uikit/widgets/c_label.h"

#include <algorithm>

#include "platform/text.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {

using platform::Vector2;

Vector2 CLabel::Size() const { return widget::Size(*this); }
void CLabel::SetSize(const Vector2& size) { widget::SetSize(*this, size); }
void CLabel::SetAlpha(float alpha) { widget::SetAlpha(*this, alpha); }

void CLabel::SetGray(bool value) {
  if (value == _gray) return;
  // GetModifiedMaterial reads this flag, so it is stored before the material is touched.
  _gray = value;
  widget::ApplyGrayMaterial(*this, value);
}

void CLabel::ValidSize() { platform::LayoutRebuilder::ForceRebuildLayoutImmediate(*rectTransform()); }

void CLabel::AddSizeChange(Vector2Delegate callback) {
  // Rebuilding before the new callback is stored keeps notifications from this rebuild away from
  // it.
  Rebuild();
  _onSizeChange = std::move(callback);
}

std::string CLabel::ShowText() const {
  platform::TextGenerator generator;
  generator.Populate(text(), GetGenerationSettings(Size()));
  const int n = generator.characterCountVisible();
  // A negative count would become a huge length in the cast below.
  if (n <= 0) return {};
  return platform::Utf16Cut(text(), static_cast<std::size_t>(n));
}

bool CLabel::IsOver() const { return preferredHeight() > static_cast<float>(fontSize()); }

void CLabel::PlayDialogicText(const std::string& dialogicText, float time, platform::Ease ease,
                              std::function<void()> func) {
  // An earlier typewriter still running would keep writing to the same text.
  platform::Tweens::KillByTarget(this);
  platform::TweenText(this, dialogicText, time).SetEase(ease).SetOnComplete(std::move(func));
  // Kept so StopDialogicText can show the full text after the tween is killed halfway.
  _dialogicText = dialogicText;
}

void CLabel::StopDialogicText() {
  platform::Tweens::KillByTarget(this);
  SetText(_dialogicText);
}

bool CLabel::IsRaycastLocationValid(const Vector2&, platform::Camera*) {
  if (!raycastConsiderAlpha) return true;
  // Either alpha at 0 lets the pointer through, for example an opaque label inside a fully faded
  // group.
  return color().a > 0 && _groupAlpha > 0;
}

platform::Material* CLabel::GetModifiedMaterial(platform::Material* baseMaterial) {
  return widget::ApplyGraySwitch(Text::GetModifiedMaterial(baseMaterial), _gray);
}

void CLabel::Awake() {
  Text::Awake();
  _dirtyCallback = RegisterDirtyVerticesCallback([this] {
    if (_onSizeChange) _onSizeChange(Size());
  });
}

void CLabel::OnEnable() {
  Text::OnEnable();
  RefreshGroupAlpha();
}

void CLabel::OnDestroy() {
  Text::OnDestroy();
  // The callback captures this, so it must not stay registered beyond the label's life.
  UnregisterDirtyVerticesCallback(_dirtyCallback);
  _onSizeChange = nullptr;
  KovaUIAgent::Dispose(this);
}

void CLabel::OnCanvasGroupChanged() {
  Text::OnCanvasGroupChanged();
  RefreshGroupAlpha();
}

void CLabel::OnTransformParentChanged() {
  Text::OnTransformParentChanged();
  RefreshGroupAlpha();
}

void CLabel::RefreshGroupAlpha() {
  // The group lookup is skipped while the hit test ignores alpha.
  if (raycastConsiderAlpha) _groupAlpha = KovaUIUtil::GetGroupAlpha(gameObject());
}

}  // namespace kova
