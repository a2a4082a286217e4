/*
 * Dresses a check box as a tab by mapping its on state to label colour, badge position, sprite and
 * check mark. OnChange applies all four and then passes the change on to CCheckBox, while
 * SetSelect sets only the colour before handing over. DoStateTransition picks the sprite again
 * after each pointer or enable transition, so that the on state keeps showing.
 */
#include "uikit/tabs/c_tab_bar.h"

#include "uikit/controls/c_button_effect.h"
#include "uikit/util/kova_ui_util.h"

namespace kova {

void CTabBar::SetTabBarLabel(const std::string& tabLabel) { SetText(tabLabel); }

void CTabBar::ShowRedTip(bool visible) {
  if (redTip && redTip->gameObject()->activeSelf() != visible) redTip->gameObject()->SetActive(visible);
}

void CTabBar::SetLabelColor(const platform::Color& color) {
  if (label) label->SetColor(color);
}

void CTabBar::SetSelect(bool value) {
  // Coloured here as well, so the label does not depend on the select reaching OnChange.
  SetLabelColor(value ? selectLabelColor : nomalLabelColor);
  CCheckBox::SetSelect(value);
}

void CTabBar::SetOpenButtonEffect(bool value) {
  _openButtonEffect = value;
  if (value) {
    KovaUIUtil::AddButtonEffect(gameObject());
  } else if (auto* effect = GetComponent<CButtonEffect>()) {
    effect->SetEnabled(false);
  }
}

void CTabBar::Start() {
  CCheckBox::Start();
  // Applies the stored flag even when it is false, which disables an effect already placed on the
  // object.
  SetOpenButtonEffect(_openButtonEffect);
}

void CTabBar::OnInit() {
  CCheckBox::OnInit();
  if (redTip) redTipTransfrom = redTip->rectTransform();
}

void CTabBar::OnChange(bool value) {
  SetLabelColor(value ? selectLabelColor : nomalLabelColor);
  if (redTipTransfrom) redTipTransfrom->SetAnchoredPosition(value ? selectTipPos : normaltTipPos);
  if (transition() == Transition::SpriteSwap) DoSpriteSwap(value ? spriteState().pressedSprite.Get() : nullptr);
  if (checkMarkObject) checkMarkObject->SetActive(value);
  CCheckBox::OnChange(value);
}

// Runs after the base transition so that this sprite is the one that stays. An on tab returning to
// Normal gets the pressed sprite and an off tab gets null, meaning no replacement. Disabled takes
// its own sprite even while the tab is on.
void CTabBar::DoStateTransition(SelectionState state, bool instant) {
  CCheckBox::DoStateTransition(state, instant);
  platform::Sprite* sprite = nullptr;
  switch (state) {
    case SelectionState::Normal:
    case SelectionState::Highlighted:
      sprite = isOn() ? spriteState().pressedSprite.Get() : nullptr;
      break;
    case SelectionState::Pressed:
      sprite = spriteState().pressedSprite.Get();
      break;
    case SelectionState::Disabled:
      sprite = spriteState().disabledSprite.Get();
      break;
    default:
      break;
  }
  if (gameObject()->activeInHierarchy() && transition() == Transition::SpriteSwap) DoSpriteSwap(sprite);
}

}  // namespace kova
