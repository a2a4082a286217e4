// The tab button: a check box whose label colour, red-dot badge position and check mark follow
// its on state, which keeps the pressed look while on (sprite swap), and which carries the
// press-scale effect unless OpenButtonEffect is off. Main thread; the label must be set.
#pragma once

#include "platform/ui.h"
#include "uikit/controls/c_check_box.h"
#include "uikit/widgets/c_sprite.h"

namespace kova {

class CTabBar : public CCheckBox {
 public:
  CTabBar() = default;

  void SetTabBarLabel(const std::string& tabLabel);
  void ShowRedTip(bool visible);
  // The label colour of the state, then the silent select.
  void SetSelect(bool value) override;
  bool OpenButtonEffect() const { return _openButtonEffect; }
  // On adds (or enables) the press-scale effect; off disables it.
  void SetOpenButtonEffect(bool value);

  // Authored on the template.
  platform::Ref<CSprite> redTip;
  platform::Ref<platform::RectTransform> redTipTransfrom;  // set by OnInit
  platform::Vector2 normalLabelPos;  // for the scripts; the tab bar never reads them
  platform::Vector2 selectLabelPos;
  platform::Vector2 normaltTipPos;
  platform::Vector2 selectTipPos;
  platform::Color nomalLabelColor = platform::Color::White();
  platform::Color selectLabelColor = platform::Color::White();
  platform::Ref<platform::GameObject> checkMarkObject;

 protected:
  void Start() override;
  void OnInit() override;
  void OnChange(bool value) override;
  void DoStateTransition(SelectionState state, bool instant) override;

 private:
  friend void uikit::RegisterTypes();
  void SetLabelColor(const platform::Color& color);

  bool _openButtonEffect = true;
};

}  // namespace kova
