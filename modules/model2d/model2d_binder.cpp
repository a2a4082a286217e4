/*
 * Builds the Lua side of the character model from three classes, each declared to the platform by
 * name and then given its script members. Scripts can construct a settings reader from a string;
 * the other two get no constructor here, and a LayeredModel is reached through the view's
 * Model2DModel property. The quoted names are what scripts call, so renaming one breaks scripts
 * even when the C++ still builds.
 */
#include "modules/model2d/model2d_binder.h"

#include "modules/model2d/model2d_graphic.h"
#include "modules/model2d/model_setting_json.h"
#include "platform/lua.h"
#include "uikit/lua/script_pointer.h"

namespace kova {

namespace lua = platform::lua;

void BindModel2D(lua_State* L) {
  using S = ModelSettingJson;
  // The constructor's string is the settings text itself, as OnLoadModelJson passes it too, not an
  // address. The cast on GetLayout picks the const overload that takes a LuaTable.
  platform::DeclareClass<S>("ModelSettingJson");
  lua::Class<S>(L, "ModelSettingJson")
      .Constructor<std::string>()
      .Method("GetModelName", &S::GetModelName)
      .Method("GetModelFile", &S::GetModelFile)
      .Method("GetTextureNum", &S::GetTextureNum)
      .Method("GetTextureFile", &S::GetTextureFile)
      .Method("GetTextureFiles", &S::GetTextureFiles)
      .Method("GetHitAreasNum", &S::GetHitAreasNum)
      .Method("GetHitAreaID", &S::GetHitAreaID)
      .Method("GetHitAreaName", &S::GetHitAreaName)
      .Method("GetPhysicsFile", &S::GetPhysicsFile)
      .Method("GetPoseFile", &S::GetPoseFile)
      .Method("GetExpressionNum", &S::GetExpressionNum)
      .Method("GetExpressionFile", &S::GetExpressionFile)
      .Method("GetExpressionFiles", &S::GetExpressionFiles)
      .Method("GetExpressionName", &S::GetExpressionName)
      .Method("GetExpressionNames", &S::GetExpressionNames)
      .Method("GetMotionGroupNames", &S::GetMotionGroupNames)
      .Method("GetMotionNum", &S::GetMotionNum)
      .Method("GetMotionFile", &S::GetMotionFile)
      .Method("GetMotionSound", &S::GetMotionSound)
      .Method("GetMotionFadeIn", &S::GetMotionFadeIn)
      .Method("GetMotionFadeOut", &S::GetMotionFadeOut)
      .Method("GetLayout", static_cast<bool (S::*)(const platform::LuaTable&) const>(&S::GetLayout))
      .Method("GetInitParamNum", &S::GetInitParamNum)
      .Method("GetInitParamValue", &S::GetInitParamValue)
      .Method("GetInitParamID", &S::GetInitParamID)
      .Method("GetInitPartsVisibleNum", &S::GetInitPartsVisibleNum)
      .Method("GetInitPartsVisibleValue", &S::GetInitPartsVisibleValue)
      .Method("GetInitPartsVisibleID", &S::GetInitPartsVisibleID)
      .Method("ExistMotion", &S::ExistMotion)
      .Method("ExistMotionSound", &S::ExistMotionSound)
      .Method("ExistMotionFadeIn", &S::ExistMotionFadeIn)
      .Method("ExistMotionFadeOut", &S::ExistMotionFadeOut)
      .Method("LuaSetJson", &S::LuaSetJson)
      .Method("GetHitActionByName", &S::GetHitActionByName)
      .Method("GetTriggerVal", &S::GetTriggerVal);

  using M = platform::LayeredModel;
  platform::DeclareClass<M>("LayeredModel");
  // The 1.0 in braces is the default for the last argument of AddParamFloat and SetParamFloat, so
  // a script may leave it out. The canvas sizes have a getter alone and are read-only for scripts.
  lua::Class<M>(L, "LayeredModel")
      .Method("AddParamFloat", &M::AddParamFloat, {platform::Value(1.0)})
      .Method("SetParamFloat", &M::SetParamFloat, {platform::Value(1.0)})
      .Method("GetParamFloat", &M::GetParamFloat)
      .Method("GetDrawDataIndex", &M::GetDrawDataIndex)
      .Property("canvasWidth", &M::canvasWidth)
      .Property("canvasHeight", &M::canvasHeight);

  using G = Model2DGraphic;
  platform::DeclareClass<G, platform::UIBehaviour>("Model2DGraphic");
  // Path and OrthographicSize are properties because writing them must run code: SetPath clears
  // and loads, SetOrthographicSize reaches the camera. The fields are written straight into the
  // object: RenderWidth and RenderHeight are read in Awake alone, while CameraOffset and the drag
  // factors are read again on each running Update. The three pointer callbacks go through
  // ScriptPointerSetter; the callbacks without event data are bound directly. Release is static
  // and is called on the class, not on a view.
  lua::Class<G, platform::UIBehaviour>(L, "Model2DGraphic")
      .StaticField("PRIORITY_FORCE", &G::PRIORITY_FORCE)
      .Property("Path", &G::path, &G::SetPath)
      .Field("ShowTexture", &G::ShowTexture)
      .Field("ShowCamera", &G::ShowCamera)
      .Field("LongIdleTime", &G::LongIdleTime)
      .Field("CameraOffset", &G::CameraOffset)
      .Field("RenderWidth", &G::RenderWidth)
      .Field("RenderHeight", &G::RenderHeight)
      .Field("BodyDragX", &G::BodyDragX)
      .Field("AngleDragX", &G::AngleDragX)
      .Field("AngleDragY", &G::AngleDragY)
      .Property("Model2DModel", &G::Model2DModel)
      .Property("ModelSetting", &G::ModelSetting)
      .Property("OrthographicSize", &G::OrthographicSize, &G::SetOrthographicSize)
      .Method("ConvertWorldToModel2D", &G::ConvertWorldToModel2D)
      .Method("AddMocLoad", &G::AddMocLoad)
      .Method("AddDrag", ScriptPointerSetter<G, &G::AddDrag>())
      .Method("AddDragEnd", ScriptPointerSetter<G, &G::AddDragEnd>())
      .Method("AddDown", ScriptPointerSetter<G, &G::AddDown>())
      .Method("AddMotionFinish", &G::AddMotionFinish)
      .Method("AddUpdateParam", &G::AddUpdateParam)
      .Method("PlayMotion", &G::PlayMotion)
      .Method("PlayGroupRandMotion", &G::PlayGroupRandMotion)
      .Method("GetHitAreaName", &G::GetHitAreaName)
      .Method("GetHitAreaID", &G::GetHitAreaID)
      .Method("SetStop", &G::SetStop)
      .Method("UnloadTexture", &G::UnloadTexture)
      .Method("Clear", &G::Clear)
      .Static("Release", &G::Release);
}

}  // namespace kova
