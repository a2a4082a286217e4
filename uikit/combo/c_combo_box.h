// The toolkit's drop-down: a head button showing the chosen item's label, an optional arrow that
// turns while open, and a list that opens by a vertical scale tween, sorts above everything
// ("Top" layer, order 30000) while shown, and closes on a pick or on a press outside the combo
// box (at once, without a tween; a press on the head button or its label toggles instead).
// Choose style reports only changes and shows the label; Menu style reports every pick.
// Main thread. `button` and `list` are required (ArgumentNullException without them).
// Choices: Close() kills the list's and the arrow's tweens without completing them; a pick of
// an index without item, in Choose style, closes the list and changes nothing else.
#pragma once

#include <string>

#include "platform/lua.h"
#include "platform/ui.h"
#include "uikit/controls/c_button.h"
#include "uikit/list/c_list.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/widgets/c_sprite.h"

namespace kova {

class CComboBox : public platform::Behaviour, public platform::ISelectHandler, public platform::IDeselectHandler {
 public:
  enum class Position { Above = 0, Below = 1 };
  enum class ComboStyle { Choose = 0, Menu = 1 };

  CComboBox() = default;

  Position Pos() const { return _pos; }
  // Also moves the list's pivot to its top edge (Below) or its bottom edge (Above).
  void SetPos(Position value);
  std::string Text() const;
  void SetText(const std::string& value);
  int SelectIndex() const;
  void SetSelectIndex(int value);
  const platform::LuaTable& LuaItemRender() const;
  void SetLuaItemRender(const platform::LuaTable& value);
  const platform::LuaTable& LuaDataProvider() const;
  void SetLuaDataProvider(const platform::LuaTable& value);
  const platform::Value::List& DataProvider() const { return _dataProvider; }
  // The list's data; the list's height follows the item count unless fixed (capped by
  // maxHeight); Choose style then selects item 0.
  void SetDataProvider(platform::Value::List value);
  void AddSelect(UIEventListener::ObjectDelegate callback) { _onSelect = std::move(callback); }
  void RemoveSelect() { _onSelect = nullptr; }
  bool IsOpen() const { return _isOpen; }

  void OnButtonClick(platform::PointerEventData& eventData);
  void OnListSelect(int index);
  void Expand();
  void Shink();
  void Close();
  void OnTweenComplete();

  void OnSelect(platform::BaseEventData& eventData) override {}
  void OnDeselect(platform::BaseEventData& eventData) override;

  // The label an item shows: a script table's `label`, a ComboBoxBaseVO's label, else its text.
  static std::string LabelOf(const platform::Value& item);

  platform::Ref<CButton> button;
  platform::Ref<CSprite> arrowSprite;
  float arrowAngle = -90;
  bool isFixListHeigth = false;
  platform::Ref<CList> list;
  ComboStyle style = ComboStyle::Choose;
  float duration = 0.15f;
  float maxHeight = 0;

 protected:
  void Awake() override;
  void OnDisable() override { Close(); }
  void OnDestroy() override;

 private:
  friend void uikit::RegisterTypes();

  CList& List() const;
  void KillTweens();

  Position _pos = Position::Below;
  bool _isOpen = false;
  int _preSelect = -1;
  UIEventListener::ObjectDelegate _onSelect;
  platform::Value::List _dataProvider;
  platform::Ref<platform::Canvas> _canvas;
};

}  // namespace kova
