/*
 * Exposes five components to Lua. Each is first declared with its name and base, then given the
 * members that scripts may use. Fields and plain methods are bound by member pointer, while the
 * CGuideClick setters go through ScriptPointerSetter and its pointer handlers through ScriptEvent,
 * which turns the script's shared pointer into the reference they take.
 */
#include "modules/components/components_binder.h"

#include "modules/components/c_guide_click.h"
#include "modules/components/c_tile_mesh.h"
#include "modules/components/change_color.h"
#include "modules/components/ui_gaussian_blur.h"
#include "modules/components/video_callback.h"
#include "platform/lua.h"
#include "uikit/lua/script_pointer.h"

namespace kova {

namespace lua = platform::lua;

namespace {

// A pointer event handed in by a script (the binding's copy); nil raises ArgumentNullException.
template <void (CGuideClick::*Handle)(platform::PointerEventData&)>
auto ScriptEvent() {
  // Handle is fixed at compile time, so the lambda captures nothing and one template serves all
  // three handlers.
  return [](CGuideClick& self, const std::shared_ptr<platform::PointerEventData>& e) {
    // Tested before the handler looks for a callback, so nil raises even when no callback is set.
    if (!e) throw platform::ArgumentNullException("no pointer event", "eventData");
    (self.*Handle)(*e);
  };
}

}  // namespace

void BindComponents(lua_State* L) {
  platform::DeclareClass<CTileMesh, platform::MaskableGraphic>("CTileMesh");
  lua::Class<CTileMesh, platform::MaskableGraphic>(L, "CTileMesh")
      .Field("size", &CTileMesh::size)
      .Field("isIsometric", &CTileMesh::isIsometric)
      .Field("height", &CTileMesh::height)
      .Static("IosToScreen", &CTileMesh::IosToScreen)
      .Static("ScreenbToIso", &CTileMesh::ScreenbToIso);

  platform::DeclareClass<CGuideClick, platform::UIBehaviour>("CGuideClick");
  // Binding the three handlers lets a script run the stored callbacks itself with an event object
  // it supplies.
  lua::Class<CGuideClick, platform::UIBehaviour>(L, "CGuideClick")
      .Method("AddClick", ScriptPointerSetter<CGuideClick, &CGuideClick::AddClick>())
      .Method("AddMouseDown", ScriptPointerSetter<CGuideClick, &CGuideClick::AddMouseDown>())
      .Method("AddMouseUp", ScriptPointerSetter<CGuideClick, &CGuideClick::AddMouseUp>())
      .Method("RemoveClick", &CGuideClick::RemoveClick)
      .Method("RemoveMouseDown", &CGuideClick::RemoveMouseDown)
      .Method("RemoveMouseUp", &CGuideClick::RemoveMouseUp)
      .Method("OnPointerDown", ScriptEvent<&CGuideClick::OnPointerDown>())
      .Method("OnPointerUp", ScriptEvent<&CGuideClick::OnPointerUp>())
      .Method("OnPointerClick", ScriptEvent<&CGuideClick::OnPointerClick>());

  platform::DeclareClass<ChangeColor, platform::Behaviour>("ChangeColor");
  // Writing color goes through SetColor and tints the materials at once. Writing _color changes
  // just the stored value, which reaches the materials at the next UpdateColor.
  lua::Class<ChangeColor, platform::Behaviour>(L, "ChangeColor")
      .Property("color", &ChangeColor::color, &ChangeColor::SetColor)
      .Field("_color", &ChangeColor::_color)
      .Method("Start", &ChangeColor::Start)
      .Method("UpdateColor", &ChangeColor::UpdateColor);

  platform::DeclareClass<UIGaussianBlur, platform::Behaviour>("UIGaussianBlur");
  // Start reads both fields once, so a script has to set them before then.
  lua::Class<UIGaussianBlur, platform::Behaviour>(L, "UIGaussianBlur")
      .Field("radius", &UIGaussianBlur::radius)
      .Field("sigma", &UIGaussianBlur::sigma);

  platform::DeclareClass<VideoCallback, platform::Behaviour>("VideoCallback");
  lua::Class<VideoCallback, platform::Behaviour>(L, "VideoCallback")
      .Method("AddPrepared", &VideoCallback::AddPrepared)
      .Method("RemovePrepared", &VideoCallback::RemovePrepared)
      .Method("AddEnd", &VideoCallback::AddEnd)
      .Method("RemoveEnd", &VideoCallback::RemoveEnd)
      .Method("AddError", &VideoCallback::AddError)
      .Method("RemoveError", &VideoCallback::RemoveError);
}

}  // namespace kova
