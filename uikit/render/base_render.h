// The logic half of an item render (one entry of a list, a tree or a carousel): holds the entry's
// data and forwards it to a script render class bound with BindLuaRender, or to a subclass's
// InitUI/OnGUI. Main thread. The creator attaches the view before any SetData and calls
// OnDestroy when it discards the render; after it the render holds no script reference.
#pragma once

#include "platform/core.h"
#include "platform/lua.h"
#include "platform/ui.h"

namespace kova {

class CBaseRender;

class BaseRender {
 public:
  BaseRender() = default;
  virtual ~BaseRender() = default;
  BaseRender(const BaseRender&) = delete;
  BaseRender& operator=(const BaseRender&) = delete;

  // Keeps the class table (the caller's) and its functions, then makes the instance with
  // new(option) or new(). A class without a `new` function raises "There is no 'new' call
  // function!"; a missing optional function is simply never called.
  virtual void BindLuaRender(const platform::LuaTable& luaRenderClass,
                             const platform::LuaTable& luaItemRenderOption = {});

  CBaseRender* Render() const;
  // Attaches the view (required): the script's setObj(instance, view object), or InitUI when
  // the render is not script-bound.
  void SetRender(CBaseRender* value);

  // The default label from data.label, then the script's setData, or OnGUI when there is no
  // script setData and the view is alive. The view must be attached.
  virtual void SetData(const platform::Value& value);
  // Script-bound: the script's setActive (nothing when absent); else shows or hides the view.
  void SetActive(bool value);
  // Forward to the script's scrollTween, tweenIn and tweenOut when the class has them.
  void ScrollTween(std::int32_t startIndex = 0);
  void TweenIn(const platform::LuaFunction& onComplete = {});
  void TweenOut();

  // The script's release(instance), the data table given back (logged in editor mode), every
  // reference taken at binding given back, the view forgotten. The view's object stays.
  virtual void OnDestroy();

  const platform::Value& data() const { return _data; }
  platform::RectTransform* SelfTransform() const { return _selfTransfrom.Get(); }
  const platform::LuaTable& LuaInstance() const { return luaInstance; }
  // Whether the render holds any script reference (the instance or one of the class's functions).
  bool HoldsScriptReferences() const;

  // Set by the lists when the entry's data must be applied again at the next draw.
  bool IsDirty = false;

 protected:
  virtual void InitUI() {}
  virtual void OnGUI(const platform::Value& /*value*/) {}

  platform::Value _data;
  platform::Ref<CBaseRender> _render;
  platform::Ref<platform::RectTransform> _selfTransfrom;
  platform::LuaTable luaRender;  // the caller's class table; kept, never given back
  platform::LuaTable luaInstance;
  platform::LuaFunction luaNewFunction;
  platform::LuaFunction luaSetObjFunction;
  platform::LuaFunction luaSetDataFunction;
  platform::LuaFunction luaSetActiveFunction;
  platform::LuaFunction luaScrollTween;
  platform::LuaFunction luaTweenIn;
  platform::LuaFunction luaTweenOut;
  platform::LuaFunction luaReleaseFunction;
};

}  // namespace kova
