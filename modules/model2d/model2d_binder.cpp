#include "modules/model2d/model2d_binder.h"

#include "modules/model2d/model_setting_json.h"
#include "platform/lua.h"

namespace kova {

namespace lua = platform::lua;

void BindModel2D(lua_State* L) {
  using S = ModelSettingJson;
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
}

}  // namespace kova
