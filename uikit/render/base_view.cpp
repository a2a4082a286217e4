/*
 * Drives a page in one of two modes, chosen by whether luaInstance is set: calls go to the cached
 * script functions, or act on the view's own object. In the second mode control runs from
 * LoadPrefab through the host's callback to LoadComplete and SetMyObj, which runs InitUI and then
 * passes data stored earlier to OnGUI. Data and object may therefore come in either order.
 */
#include "uikit/render/base_view.h"

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/render/script_functions.h"

namespace kova {

using platform::GameObject;
using platform::LuaFunction;
using platform::LuaTable;
using platform::Value;

// The name is checked before the first member is written, so a refused table leaves an earlier
// binding as it was.
void BaseView::BindLuaView(const LuaTable& luaViewClass) {
  const Value name = luaViewClass.Get("__cname");
  if (name.IsNil()) throw platform::InvalidOperationException("A view table needs its __cname");
  luaInstance = luaViewClass;
  luaViewName = name.ToText();
  luaLoadFunction = ScriptFunction(luaInstance, "loadPrefab");
  luaSetObjFunction = ScriptFunction(luaInstance, "setObj");
  luaSetDataFunction = ScriptFunction(luaInstance, "setData");
  luaSetActiveFunction = ScriptFunction(luaInstance, "setActive");
  luaReleaseFunction = ScriptFunction(luaInstance, "release");
}

bool BaseView::IsLoadingPrefab() const {
  if (!luaInstance) return _isLoading;
  const Value loading = luaInstance.Get("isLoadingPrefab");
  // Follows script truth rules: a value that is neither nil nor a bool, such as 0, counts as
  // loading.
  return !loading.IsNil() && (!loading.Is<bool>() || loading.AsBool());
}

void BaseView::LoadPrefab(const std::string& assetName) {
  if (luaInstance) {
    if (luaLoadFunction) luaLoadFunction.Call(luaInstance, assetName);
    return;
  }
  _isLoading = true;
  // The callback can outlive the view, so it tests the weak handle before it touches this.
  KovaUIAgent::LoadUIPrefab(assetName, [this, alive = std::weak_ptr<int>(_alive)](const ItemVoPtr& vo) {
    if (!alive.expired()) LoadComplete(vo);
  });
}

void BaseView::LoadComplete(const ItemVoPtr& vo) {
  // Cleared before the instance is checked, so a delivery without a scene object still ends the
  // loading state.
  _isLoading = false;
  auto* instance = dynamic_cast<GameObject*>(vo->getInstance());
  if (instance == nullptr) return;
  platform::Transform* t = instance->transform();
  t->SetParent(ParentTransfrom(), false);
  t->SetLocalRotation(platform::Quaternion::Identity());
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalScale({1, 1, 1});
  SetMyObj(instance);
}

GameObject* BaseView::MyObj() const {
  if (luaInstance) return luaInstance.Get("myObj").AsObject<GameObject>();
  return _myObj.Get();
}

void BaseView::SetMyObj(GameObject* value) {
  if (luaInstance) {
    if (luaSetObjFunction) luaSetObjFunction.Call(luaInstance, value);
  } else {
    _myObj = value;
    _selfTransfrom = value != nullptr ? value->GetComponent<platform::RectTransform>() : nullptr;
    InitUI();
  }
  if (!_data.IsNil()) SetData(_data);
}

void BaseView::SetData(const Value& value) {
  // Stored first, so data that comes before the object is kept for SetMyObj to apply.
  _data = value;
  if (luaInstance) {
    if (luaSetDataFunction) luaSetDataFunction.Call(luaInstance, value);
  } else if (_myObj) {
    OnGUI(_data);
  }
}

void BaseView::SetActive(bool value) {
  if (luaInstance) {
    if (luaSetActiveFunction) luaSetActiveFunction.Call(luaInstance, value);
  } else if (_myObj) {
    _myObj->SetActive(value);
  }
}

void BaseView::OnDestroy() {
  _alive.reset();
  _isLoading = false;
  if (luaReleaseFunction) {
    // Moved out and emptied before the call, so a release that leads back into OnDestroy does not
    // run twice. The table is still held at this point because the script receives it.
    const LuaFunction release = std::move(luaReleaseFunction);
    luaReleaseFunction = {};
    release.Call(luaInstance);
  }
  const std::string objectName = _myObj ? _myObj->name() : std::string();
  _myObj = nullptr;
  if (!_data.IsNil()) {
    if (_data.AsObject<LuaTable>() != nullptr && KovaUIAgent::IsEditorMode) {
      KovaUIAgent::Info(Value("BaseView.Destroy:" + objectName));
    }
    _data = Value();
  }
  luaInstance.Dispose();
  for (LuaFunction* f : {&luaLoadFunction, &luaSetObjFunction, &luaSetDataFunction, &luaSetActiveFunction}) {
    f->Dispose();
  }
  _selfTransfrom = nullptr;
  _parentTransfrom = nullptr;
}

bool BaseView::HoldsScriptReferences() const {
  // Data counts only when it is a table; a stored text or number does not.
  if (luaInstance || _data.AsObject<LuaTable>() != nullptr) return true;
  for (const LuaFunction* f :
       {&luaLoadFunction, &luaSetObjFunction, &luaSetDataFunction, &luaSetActiveFunction, &luaReleaseFunction}) {
    if (*f) return true;
  }
  return false;
}

}  // namespace kova
