/*
 * Drives one item render along one of two routes: calls into a Lua instance, or the InitUI and
 * OnGUI virtuals. BindLuaRender comes first if there is a script class, then SetRender, then
 * SetData as often as needed, and OnDestroy last. The route is chosen at each call by testing
 * luaInstance, so binding after SetRender means InitUI has already run and setObj is not called
 * for that view.
 */
#include "uikit/render/base_render.h"

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/render/c_base_render.h"
#include "uikit/render/script_functions.h"

namespace kova {

using platform::LuaFunction;
using platform::LuaTable;
using platform::Value;

void BaseRender::BindLuaRender(const LuaTable& luaRenderClass, const LuaTable& luaItemRenderOption) {
  luaRender = luaRenderClass;
  luaNewFunction = ScriptFunction(luaRender, "new");
  luaSetObjFunction = ScriptFunction(luaRender, "setObj");
  luaSetDataFunction = ScriptFunction(luaRender, "setData");
  luaSetActiveFunction = ScriptFunction(luaRender, "setActive");
  luaReleaseFunction = ScriptFunction(luaRender, "release");
  luaScrollTween = ScriptFunction(luaRender, "scrollTween");
  luaTweenIn = ScriptFunction(luaRender, "tweenIn");
  luaTweenOut = ScriptFunction(luaRender, "tweenOut");
  // Only new is compulsory, because without it there is no instance to pass to the other
  // functions.
  if (!luaNewFunction) throw platform::InvalidOperationException("There is no 'new' call function!");
  luaInstance = luaItemRenderOption ? luaNewFunction.Invoke<LuaTable>(luaItemRenderOption)
                                    : luaNewFunction.Invoke<LuaTable>();
}

CBaseRender* BaseRender::Render() const { return _render.Get(); }

void BaseRender::SetRender(CBaseRender* value) {
  if (value == nullptr) throw platform::ArgumentNullException("A render needs its view", "value");
  _render = value;
  _selfTransfrom = value->rectTransform();
  // A bound class without setObj gets neither call, since InitUI is for unbound renders.
  if (!luaInstance) {
    InitUI();
  } else if (luaSetObjFunction) {
    luaSetObjFunction.Call(luaInstance, value->gameObject());
  }
}

void BaseRender::SetData(const Value& value) {
  _data = value;
  // The value is stored before this check, so data() returns the new value even after the
  // exception.
  if (!_render) throw platform::InvalidOperationException("The render's view is not attached");
  _render->SetDefultLabel(value);
  // An instance whose class has no setData falls through to OnGUI.
  if (luaInstance && luaSetDataFunction) {
    luaSetDataFunction.Call(luaInstance, value);
  } else {
    OnGUI(_data);
  }
}

void BaseRender::SetActive(bool value) {
  if (luaInstance) {
    if (luaSetActiveFunction) luaSetActiveFunction.Call(luaInstance, value);
  } else if (_render) {
    _render->gameObject()->SetActive(value);
  }
}

void BaseRender::ScrollTween(std::int32_t startIndex) {
  if (luaScrollTween) luaScrollTween.Call(luaInstance, startIndex);
}

void BaseRender::TweenIn(const LuaFunction& onComplete) {
  if (luaTweenIn) luaTweenIn.Call(luaInstance, onComplete);
}

void BaseRender::TweenOut() {
  if (luaTweenOut) luaTweenOut.Call(luaInstance);
}

void BaseRender::OnDestroy() {
  if (luaReleaseFunction) {
    // Emptied before the call: a release that fails still leaves no reference behind.
    const LuaFunction release = std::move(luaReleaseFunction);
    // Emptied explicitly, so a second OnDestroy, even one made from inside release, does not call
    // it again.
    luaReleaseFunction = {};
    release.Call(luaInstance);
  }
  if (!_data.IsNil()) {
    // Needs the view for its name, so it runs before _render is cleared; without a view the name
    // part is empty.
    if (_data.AsObject<LuaTable>() != nullptr && KovaUIAgent::IsEditorMode) {
      KovaUIAgent::Info(Value("BaseRender.Destroy:" + (_render ? _render->gameObject()->name() : std::string())));
    }
    _data = Value();
  }
  // Disposed after release, which receives the instance as its argument.
  luaInstance.Dispose();
  // luaReleaseFunction is absent because it was emptied above. A new function member has to be
  // added both here and in HoldsScriptReferences.
  for (LuaFunction* f : {&luaNewFunction, &luaSetObjFunction, &luaSetDataFunction, &luaSetActiveFunction,
                         &luaScrollTween, &luaTweenIn, &luaTweenOut}) {
    f->Dispose();
  }
  _render = nullptr;
  _selfTransfrom = nullptr;
}

bool BaseRender::HoldsScriptReferences() const {
  // Data that is not a table, such as a number, does not count as a reference, and neither does
  // the class table in luaRender.
  if (luaInstance || _data.AsObject<LuaTable>() != nullptr) return true;
  for (const LuaFunction* f : {&luaNewFunction, &luaSetObjFunction, &luaSetDataFunction, &luaSetActiveFunction,
                               &luaScrollTween, &luaTweenIn, &luaTweenOut, &luaReleaseFunction}) {
    if (*f) return true;
  }
  return false;
}

}  // namespace kova
