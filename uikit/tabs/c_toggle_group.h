// A group of toggles under integer keys: placed on the template (toggleList, key = position) or
// cloned from toggleRender by Add, laid out in a grid, with one selected key, a select handler
// and a double-select handler (the selected key chosen again). Main thread. SetSelect selects
// without calling any handler; keys without a toggle are ignored everywhere.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"

namespace kova {

namespace uikit {
void RegisterTypes();
}

class CToggleGroup : public platform::ToggleGroup {
 public:
  CToggleGroup() = default;

  std::int32_t SelectIndex() const { return _selectIndex; }
  // A new key turns the old toggle off and the new one on (drawn on top), then the select
  // handler runs; the selected key again runs the double-select handler.
  void SetSelectIndex(std::int32_t value);
  void SetSelect(std::int32_t index);
  // Every tab bar of the group gets this press sound. Reads back the last one set.
  const std::string& TabSound() const { return _tabSound; }
  void SetTabSound(const std::string& sound);
  // The toggle of `key`, or null.
  platform::Toggle* Get(std::int32_t key) const;

  void AddSelect(UIEventListener::IntDelegate fun) { _onSelect = std::move(fun); }
  void RemoveSelect() { _onSelect = nullptr; }
  void AddDoubleSelect(UIEventListener::IntDelegate fun) { _onDoubleSelect = std::move(fun); }
  void RemoveDoubleSelect() { _onDoubleSelect = nullptr; }

  platform::Toggle* Add() { return Add(-1); }
  // Sets the label when the toggle is a check box.
  virtual platform::Toggle* Add(std::int32_t index, const std::string& label);
  virtual void SetLabel(std::int32_t index, const std::string& label);
  // Clones toggleRender under key `index` (-1: the number of keys); an existing key's toggle is
  // returned as it is.
  virtual platform::Toggle* Add(std::int32_t index);
  virtual void Remove(platform::Toggle* toggle);
  // The selection stays at a removed key.
  virtual void Remove(std::int32_t index);
  // Destroys every toggle; no layout, the selection stays.
  void RemoveAll();
  virtual void SetVisible(std::int32_t index, bool visible);
  // Rows of `columns` cells (0: one row, 1: one column) in key order; hidden toggles take no
  // cell but a hidden key still counts for the row breaks.
  virtual void Reposition();

  // Authored on the template.
  std::int32_t columns = 0;
  platform::Vector2 pad;
  platform::Ref<platform::Toggle> toggleRender;
  std::vector<platform::Ref<platform::Toggle>> toggleList;
  bool autoLayout = true;

 protected:
  void Awake() override;
  void OnDestroy() override;
  virtual void OnSelectChange();

  std::map<std::int32_t, platform::Ref<platform::Toggle>> _toggleIndexDic;

 private:
  friend void uikit::RegisterTypes();

  // The toggle reports itself on: its key is selected (unless muted).
  void Listen(platform::Toggle* toggle, std::int32_t key);
  void DestroyToggle(platform::Toggle* toggle);
  platform::RectTransform* ToggleRenderTransform();

  std::int32_t _selectIndex = -1;
  std::string _tabSound;
  bool _ignoreCallBack = false;
  UIEventListener::IntDelegate _onSelect;
  UIEventListener::IntDelegate _onDoubleSelect;
  platform::Ref<platform::RectTransform> _toggleRenderTransfrm;
};

}  // namespace kova
