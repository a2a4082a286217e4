// The page object of the tab navigation: bound to a script view table (which is its own script
// instance), or loading its own object template through the host and placing the instance
// under ParentTransfrom. Main thread. The owner calls OnDestroy when it discards the view; after
// it the view holds no script reference, and a template that arrives later is dropped unused.
#pragma once

#include <memory>
#include <string>

#include "platform/core.h"
#include "platform/lua.h"
#include "platform/ui.h"
#include "uikit/agent/item_vo.h"

namespace kova {

class BaseView {
 public:
  BaseView() = default;
  virtual ~BaseView() = default;
  BaseView(const BaseView&) = delete;
  BaseView& operator=(const BaseView&) = delete;

  // Keeps the table and its functions; the name is the text form of its `__cname`, and a table
  // without one raises InvalidOperationException.
  virtual void BindLuaView(const platform::LuaTable& luaViewClass);

  const std::string& LuaViewName() const { return luaViewName; }
  platform::Transform* ParentTransfrom() const { return _parentTransfrom.Get(); }
  void SetParentTransfrom(platform::Transform* value) { _parentTransfrom = value; }

  // Script-bound: the table's isLoadingPrefab as a bool (absent: false); else a load of the
  // view's own template is in progress.
  bool IsLoadingPrefab() const;
  // Script-bound: the script's loadPrefab(table, assetName); else the template is asked of the
  // host and LoadComplete receives it.
  virtual void LoadPrefab(const std::string& assetName);

  // Script-bound: the table's myObj when it is a scene object; else the object set or loaded.
  platform::GameObject* MyObj() const;
  // Script-bound: setObj(table, value); else the object is kept and InitUI runs. Data set
  // earlier is then applied again.
  void SetMyObj(platform::GameObject* value);

  // Script-bound: setData(table, value) when present; else OnGUI while the object is alive.
  void SetData(const platform::Value& value);
  // Script-bound: setActive(table, value) when present; else the object is shown or hidden.
  void SetActive(bool value);

  // The script's release(table), the data table given back (logged in editor mode), every
  // reference given back; the object stays. Ends a template load in progress: its delivery
  // is dropped without a call on the handle.
  virtual void OnDestroy();

  // Whether the view holds any script reference (the table, the data or a function).
  bool HoldsScriptReferences() const;

 protected:
  // The template delivery: the instance goes under ParentTransfrom with a zero local rotation
  // and position and a unit scale, and becomes MyObj.
  virtual void LoadComplete(const ItemVoPtr& vo);
  virtual void InitUI() {}
  virtual void OnGUI(const platform::Value& /*value*/) {}

  platform::Ref<platform::GameObject> _myObj;
  platform::Ref<platform::RectTransform> _selfTransfrom;
  platform::Value _data;
  bool _isLoading = false;
  platform::LuaTable luaInstance;
  std::string luaViewName;
  platform::LuaFunction luaLoadFunction;
  platform::LuaFunction luaSetObjFunction;
  platform::LuaFunction luaSetDataFunction;
  platform::LuaFunction luaSetActiveFunction;
  platform::LuaFunction luaReleaseFunction;

 private:
  platform::Ref<platform::Transform> _parentTransfrom;
  // Watched by template deliveries: expired once the view is destroyed (or gone), so a late
  // delivery is dropped instead of making an orphan page.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace kova
