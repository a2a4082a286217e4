/*
 * Keeps the drop-down's state in one open flag. A head click flips it through Expand or Shink, a
 * pick goes through Shink, and a lost selection or a disabled component goes through Close. The
 * tweens change the list's vertical scale, and their completion deactivates the list object once
 * the flag says closed. New data is copied for reading back and then moved into the list, which
 * holds the selected index. A head click also makes the combo box the selected object, so that a
 * later press elsewhere reaches it as OnDeselect.
 */
#include "uikit/combo/c_combo_box.h"

#include <algorithm>

#include "platform/tween.h"
#include "uikit/combo/combo_box_base_vo.h"
#include "uikit/util/kova_ui_util.h"
#include "uikit/util/lua_array.h"
#include "uikit/util/live_object.h"

namespace kova {

using platform::LuaTable;
using platform::PointerEventData;
using platform::Value;
using platform::Vector3;

namespace {

constexpr const char* kTopLayer = "Top";
constexpr int kTopOrder = 30000;

}  // namespace

CList& CComboBox::List() const { return *Live(list.Get(), "list"); }

void CComboBox::Awake() {
  Live(button.Get(), "button");
  // Close returns at once while the flag is false, so it is raised first to force the collapsed
  // start: list inactive, scale y 0, arrow unrotated.
  _isOpen = true;
  Close();
  button->AddClick([this](PointerEventData& e) { OnButtonClick(e); });
  List().AddSelect([this](int index) { OnListSelect(index); });
  _canvas = List().gameObject()->GetComponent<platform::Canvas>();
}

void CComboBox::SetPos(Position value) {
  _pos = value;
  // The pivot is the fixed point of the scale tween: at y 1 the list unrolls downwards from its
  // top edge, at y 0 upwards from its bottom edge.
  List().SelfTransform()->SetPivot({0.5f, value == Position::Below ? 1.0f : 0.0f});
}

std::string CComboBox::Text() const { return Live(button.Get(), "button")->Text(); }
void CComboBox::SetText(const std::string& value) { Live(button.Get(), "button")->SetText(value); }
int CComboBox::SelectIndex() const { return List().SelectIndex(); }
void CComboBox::SetSelectIndex(int value) { List().SetSelectIndex(value); }
const LuaTable& CComboBox::LuaItemRender() const { return List().LuaItemRender(); }
void CComboBox::SetLuaItemRender(const LuaTable& value) { List().SetLuaItemRender(value); }
const LuaTable& CComboBox::LuaDataProvider() const { return List().LuaDataProvider(); }

void CComboBox::SetLuaDataProvider(const LuaTable& value) { SetDataProvider(ArrayItems(value)); }

void CComboBox::SetDataProvider(Value::List value) {
  _dataProvider = value;
  CList& l = List();
  // Counted before the move below, which leaves `value` without its items.
  const auto n = static_cast<float>(value.size());
  l.SetDataProvider(std::move(value));
  if (!isFixListHeigth) {
    const platform::RectTransform* mask = l.mask ? l.mask->rectTransform() : l.SelfTransform();
    const float bottom = mask->offsetMin().y;
    const float top = mask->offsetMax().y;
    // Mask insets plus the rows, with no gap after the last one. Insets of 10 above and 5 below, 4
    // items of height 30 and pad.y 2 give 10 + 5 + 4 * 32 - 2 = 141. An edge reaching past its
    // anchor counts as 0.
    float h = std::max(-top, 0.0f) + std::max(bottom, 0.0f) + n * (l.ItemHeight() + l.pad.y) - l.pad.y;
    if (maxHeight > 0 && h > maxHeight) h = maxHeight;
    l.SetHeight(h);
  }
  if (style == ComboStyle::Choose && n > 0) l.SetSelectIndex(0);
}

void CComboBox::OnButtonClick(PointerEventData& /*eventData*/) {
  if (_canvas) {
    _canvas->SetOverrideSorting(true);
    _canvas->SetSortingLayerName(kTopLayer);
    _canvas->SetSortingOrder(kTopOrder);
  }
  List().gameObject()->SetActive(true);
  if (arrowSprite) platform::TweenLocalRotation(arrowSprite->transform(), {0, 0, arrowAngle}, duration);
  // The flag still tells the state before this click; Expand and Shink change it.
  if (_isOpen) {
    Shink();
  } else {
    Expand();
  }
  KovaUIUtil::SetSelectedGameObject(gameObject());
}

void CComboBox::Expand() {
  _isOpen = true;
  // Without the kill, a closing tween still running would write the same scale as the new one.
  platform::Tweens::KillByTarget(List().SelfTransform(), false);
  platform::TweenLocalScaleY(List().SelfTransform(), 1, duration).SetOnComplete([this] { OnTweenComplete(); });
}

void CComboBox::Shink() {
  _isOpen = false;
  platform::Tweens::KillByTarget(List().SelfTransform(), false);
  platform::Tween scale = platform::TweenLocalScaleY(List().SelfTransform(), 0, duration);
  if (arrowSprite) platform::TweenLocalRotation(arrowSprite->transform(), {0, 0, 0}, duration);
  scale.SetOnComplete([this] { OnTweenComplete(); });
}

void CComboBox::KillTweens() {
  platform::Tweens::KillByTarget(List().SelfTransform(), false);
  if (arrowSprite) platform::Tweens::KillByTarget(arrowSprite->transform(), false);
}

void CComboBox::Close() {
  if (!_isOpen) return;
  _isOpen = false;
  // An opening or closing tween still running would undo what follows.
  KillTweens();
  List().gameObject()->SetActive(false);
  List().SelfTransform()->SetLocalScale({1, 0, 1});
  if (arrowSprite) arrowSprite->transform()->SetLocalRotation(platform::Quaternion::Identity());
}

void CComboBox::OnTweenComplete() {
  // Both directions end here, so the flag decides: a finished opening leaves the list shown.
  if (!_isOpen) List().gameObject()->SetActive(false);
}

std::string CComboBox::LabelOf(const Value& item) {
  // A table without a `label` falls through to the plain text at the end.
  if (const auto* table = item.AsObject<LuaTable>(); table != nullptr && *table) {
    if (!table->Get("label").IsNil()) return table->GetText("label");
  }
  if (const auto* vo = item.AsObject<ComboBoxBaseVO>()) return vo->label;
  return item.ToText();
}

void CComboBox::OnListSelect(int index) {
  // Runs before the handler, which therefore already sees IsOpen() false.
  Shink();
  const Value item = List().GetItemData(index);
  if (style == ComboStyle::Menu) {
    if (_onSelect) _onSelect(item);
    return;
  }
  if (index < 0 || index >= List().DataCount()) return;
  // Set before the duplicate test, so picking the same index again still refreshes the text. Picks
  // of 2, 2, 3 call the handler twice.
  SetText(LabelOf(item));
  if (index == _preSelect) return;
  _preSelect = index;
  if (_onSelect) _onSelect(item);
}

void CComboBox::OnDeselect(platform::BaseEventData& eventData) {
  if (auto* pointer = dynamic_cast<PointerEventData*>(&eventData)) {
    platform::GameObject* hit = pointer->pointerCurrentRaycast().gameObject.Get();
    // The click that follows toggles the drop-down.
    if (hit != nullptr && button && hit->transform()->IsChildOf(button->transform())) return;
  }
  Close();
}

void CComboBox::OnDestroy() {
  _onSelect = nullptr;
  _dataProvider.clear();
}

}  // namespace kova
