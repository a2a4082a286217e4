// The toolkit's text widget: size and alpha accessors, gray mode, a size notification each time
// its text geometry is marked for rebuilding, the part of its text that fits its rectangle, an
// overflow test and a typewriter effect. Main thread. Character counts are UTF-16 units, and a
// cut never falls between the two units of one character (it moves before the pair).
#pragma once

#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "uikit/agent/i_gray.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/widgets/widget_common.h"

namespace kova {
namespace uikit {
void RegisterTypes();
}

class CLabel : public platform::Text, public IGray {
 public:
  using Vector2Delegate = UIEventListener::Vector2Delegate;

  CLabel() = default;

  platform::Vector2 Size() const;
  void SetSize(const platform::Vector2& size);
  float Width() const { return Size().x; }
  void SetWidth(float width) { SetSize({width, Size().y}); }
  float Height() const { return Size().y; }
  void SetHeight(float height) { SetSize({Size().x, height}); }
  float Alpha() const { return color().a; }
  void SetAlpha(float alpha);
  bool Gray() const { return _gray; }
  void SetGray(bool value) override;

  // Lays the label's rectangle out now.
  void ValidSize();
  // Rebuilds the text geometry now, then keeps `callback` (one handler) for the size
  // notifications from then on.
  void AddSizeChange(Vector2Delegate callback);
  void RemoveSizeChange() { _onSizeChange = nullptr; }
  // The beginning of the text that fits the current rectangle: as many units as the generator
  // lays out there (all of them when the text fits), empty when it lays out none.
  std::string ShowText() const;
  // The text needs more height than the font size.
  bool IsOver() const;
  // Types `dialogicText` over `time` seconds (rich-text tags kept whole, no scrambling), after
  // killing the label's tweens without completing them; `func` runs when it completes.
  void PlayDialogicText(const std::string& dialogicText, float time = 1,
                        platform::Ease ease = platform::Ease::Linear, std::function<void()> func = nullptr);
  // Ends the typewriter without its completion callback and shows its whole text.
  void StopDialogicText();

  // With raycastConsiderAlpha, hit only while the colour's alpha and the group alpha are above 0;
  // otherwise the whole rectangle is hit.
  bool IsRaycastLocationValid(const platform::Vector2& screenPoint, platform::Camera* eventCamera) override;
  platform::Material* GetModifiedMaterial(platform::Material* baseMaterial) override;

  bool raycastConsiderAlpha = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnCanvasGroupChanged() override;
  void OnTransformParentChanged() override;

 private:
  friend void uikit::RegisterTypes();

  void RefreshGroupAlpha();

  float _groupAlpha = 1;
  bool _gray = false;
  std::string _dialogicText;
  Vector2Delegate _onSizeChange;
  CallbackId _dirtyCallback = 0;
};

}  // namespace kova
