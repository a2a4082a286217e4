/*
 * Makes the script utilities and the platform types they work on known to Lua. Each type is first
 * declared with platform::DeclareClass and then bound with lua::Class under the same name, so a
 * rename has to touch both calls. The name strings are what scripts write, and changing one breaks
 * the scripts that use it.
 */
#include "modules/utils/utils_binder.h"

#include "modules/utils/component_util.h"
#include "modules/utils/glog_util.h"
#include "modules/utils/rig2d_util.h"
#include "modules/utils/web_view_util.h"
#include "platform/lua.h"
#include "uikit/widgets/c_sprite.h"

// The edge insets cross to the scripts by copy, as the platform's plain values do.
template <>
struct kova::platform::lua::CopiedClass<kova::platform::WebViewEdgeInsets> : std::true_type {};

namespace kova {

namespace lua = platform::lua;

void BindUtils(lua_State* L) {
  platform::DeclareClass<GLogUtil>("GLogUtil");
  lua::Class<GLogUtil>(L, "GLogUtil")
      .Static("SetLogLevelByLua", &GLogUtil::SetLogLevelByLua)
      .Static("HasLogLevelByLua", &GLogUtil::HasLogLevelByLua);

  // The completion event is not bound here; scripts reach it through Rig2DUtil.AddStateComFun,
  // which takes this state.
  platform::DeclareClass<platform::AnimationState>("AnimationState");
  lua::Class<platform::AnimationState>(L, "AnimationState")
      .Method("SetAnimation", &platform::AnimationState::SetAnimation)
      .Method("ClearTracks", &platform::AnimationState::ClearTracks);
  // Behaviour is named as the base in both calls, and the two have to agree.
  platform::DeclareClass<platform::SkeletonAnimation, platform::Behaviour>("SkeletonAnimation");
  lua::Class<platform::SkeletonAnimation, platform::Behaviour>(L, "SkeletonAnimation")
      .Property("state", &platform::SkeletonAnimation::state)
      .Field("animationName", &platform::SkeletonAnimation::animationName);
  platform::DeclareClass<Rig2DUtil>("Rig2DUtil");
  lua::Class<Rig2DUtil>(L, "Rig2DUtil")
      .Static("AddStateComFun", &Rig2DUtil::AddStateComFun)
      .Static("GetAnimationNames", &Rig2DUtil::GetAnimationNames)
      .Static("GetSkinNames", &Rig2DUtil::GetSkinNames);

  // The template names and the loader priority are not bound, so scripts work through these
  // functions alone.
  platform::DeclareClass<ComponentUtil>("ComponentUtil");
  lua::Class<ComponentUtil>(L, "ComponentUtil")
      .Static("GetUIPrefab", &ComponentUtil::GetUIPrefab)
      .Static("CreateCSprite", &ComponentUtil::CreateCSprite)
      .Static("CreateGoodsImage", &ComponentUtil::CreateGoodsImage)
      .Static("CreateEquipImage", &ComponentUtil::CreateEquipImage)
      .Static("CreateHeadImage", &ComponentUtil::CreateHeadImage)
      .Static("CreateVipItem", &ComponentUtil::CreateVipItem)
      .Static("ChangeLayoutItemToRealItem", &ComponentUtil::ChangeLayoutItemToRealItem)
      .Static("CopyStrToBoard", &ComponentUtil::CopyStrToBoard)
      .Static("CreateMaterial", &ComponentUtil::CreateMaterial)
      .Static("CreatTexture2D", &ComponentUtil::CreatTexture2D)
      .Static("FillTextureByIndex", &ComponentUtil::FillTextureByIndex)
      .Static("CaptureScreenshot", &ComponentUtil::CaptureScreenshot)
      .Static("SaveTexture", &ComponentUtil::SaveTexture);

  // As the value crosses by copy, a field set by a script changes the script's copy and not the
  // C++ value it came from.
  platform::DeclareClass<platform::WebViewEdgeInsets>("WebViewEdgeInsets");
  lua::Class<platform::WebViewEdgeInsets>(L, "WebViewEdgeInsets")
      .Field("top", &platform::WebViewEdgeInsets::top)
      .Field("left", &platform::WebViewEdgeInsets::left)
      .Field("bottom", &platform::WebViewEdgeInsets::bottom)
      .Field("right", &platform::WebViewEdgeInsets::right);
  platform::DeclareClass<WebViewUtil>("WebViewUtil");
  // The arguments run top, left, bottom, right: (10, 0, 20, 0) gives top 10 and bottom 20.
  lua::Class<WebViewUtil>(L, "WebViewUtil").Static("CreateWebViewEdgeInsets", &WebViewUtil::CreateWebViewEdgeInsets);
}

}  // namespace kova
