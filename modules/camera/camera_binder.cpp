/*
 * Registers the camera types with a Lua state: colliders and hit records first, then the module
 * with its layer enum, then the records that describe a shake. Each class is declared and bound
 * under the same name, while the enums are only bound. Scripts build a shake from keyframes,
 * curves and options, then pass the finished record to OnShake. Hit records travel the other way,
 * as results of GetHitObj and GetHitObj2D.
 */
#include "modules/camera/camera_binder.h"

#include "modules/camera/camera_module.h"
#include "platform/lua.h"

// The hit records cross to the scripts by copy, as the platform's plain values do.
template <>
struct kova::platform::lua::CopiedClass<kova::platform::RaycastHit> : std::true_type {};
// Both specializations stand ahead of BindCamera because a template must be specialized before the
// first use that would instantiate it.
template <>
struct kova::platform::lua::CopiedClass<kova::platform::RaycastHit2D> : std::true_type {};

namespace kova {

namespace lua = platform::lua;

void BindCamera(lua_State* L) {
  using platform::RaycastHit;
  using platform::RaycastHit2D;
  // The colliders bind no members of their own here, only Behaviour as their base.
  platform::DeclareClass<platform::Collider, platform::Behaviour>("Collider");
  lua::Class<platform::Collider, platform::Behaviour>(L, "Collider");
  platform::DeclareClass<platform::Collider2D, platform::Behaviour>("Collider2D");
  lua::Class<platform::Collider2D, platform::Behaviour>(L, "Collider2D");
  platform::DeclareClass<RaycastHit>("RaycastHit");
  // Neither hit record gets a Constructor, unlike the shake records below: scripts receive hits
  // from the module's casts and read them.
  lua::Class<RaycastHit>(L, "RaycastHit")
      .Field("collider", &RaycastHit::collider)
      .Field("point", &RaycastHit::point)
      .Field("normal", &RaycastHit::normal)
      .Field("distance", &RaycastHit::distance)
      .Property("transform", &RaycastHit::transform);
  platform::DeclareClass<RaycastHit2D>("RaycastHit2D");
  lua::Class<RaycastHit2D>(L, "RaycastHit2D")
      .Field("collider", &RaycastHit2D::collider)
      .Field("point", &RaycastHit2D::point)
      .Field("normal", &RaycastHit2D::normal)
      .Field("distance", &RaycastHit2D::distance)
      .Property("transform", &RaycastHit2D::transform);

  using M = CameraModule;
  // The strings are the names scripts see, so an enumerator can be renamed in C++ as long as its
  // string stays.
  lua::Enum<M::LayerMode>(L, "CameraModule.LayerMode",
                          {{"None", M::LayerMode::None}, {"Normal", M::LayerMode::Normal},
                           {"Plot_Total", M::LayerMode::Plot_Total}, {"Login", M::LayerMode::Login}});
  platform::DeclareClass<M>("CameraModule");
  // A misspelled member pointer fails to compile, but a misspelled string does not and shows up
  // only when a script uses the name. OnUpdate is left out because the frame loop calls it through
  // the callback that InitCamera registers.
  lua::Class<M>(L, "CameraModule")
      .Method("InitCamera", &M::InitCamera)
      .Method("SetCameraData", &M::SetCameraData)
      .Method("SetLoginCameraData", &M::SetLoginCameraData)
      .Method("ChangeCameraLayer", &M::ChangeCameraLayer)
      .Method("ChangeMainCameraDepth", &M::ChangeMainCameraDepth)
      .Method("GetCam", &M::GetCam)
      .Method("SetMapMaxWh", &M::SetMapMaxWh)
      .Method("GetWorldPosByUiPos", &M::GetWorldPosByUiPos)
      .Method("GetUiPosByWorldPos", &M::GetUiPosByWorldPos)
      .Method("WorldToUIPos", &M::WorldToUIPos)
      .Method("LocalPosToScreenPos", &M::LocalPosToScreenPos)
      .Method("WorldToScreenPos", &M::WorldToScreenPos)
      .Method("GetUIPosByScreenPoint", &M::GetUIPosByScreenPoint)
      .Method("UnitsPerPixel", &M::UnitsPerPixel)
      .Method("PixelsPerUnit", &M::PixelsPerUnit)
      .Method("GetHitObj", &M::GetHitObj)
      .Method("GetHitObj2D", &M::GetHitObj2D)
      .Method("SetMapCanClick", &M::SetMapCanClick)
      .Method("ClickHandleByUI", &M::ClickHandleByUI)
      .Method("OnMove", &M::OnMove)
      .Method("OnShake", &M::OnShake);

  platform::DeclareClass<CameraKeyframeVo>("CameraKeyframeVo");
  lua::Class<CameraKeyframeVo>(L, "CameraKeyframeVo")
      .Constructor()
      .Field("time", &CameraKeyframeVo::time)
      .Field("value", &CameraKeyframeVo::value)
      .Field("inTangent", &CameraKeyframeVo::inTangent)
      .Field("outTangent", &CameraKeyframeVo::outTangent);
  platform::DeclareClass<CameraPosCurveVo>("CameraPosCurveVo");
  lua::Class<CameraPosCurveVo>(L, "CameraPosCurveVo")
      .Constructor()
      .Field("pos", &CameraPosCurveVo::pos)
      .Field("keys", &CameraPosCurveVo::keys);
  lua::Enum<CurveOption>(L, "CurveOption",
                         {{"Position", CurveOption::Position}, {"Rotation", CurveOption::Rotation},
                          {"Scale", CurveOption::Scale}, {"TargetsPosition", CurveOption::TargetsPosition},
                          {"LookatPosition", CurveOption::LookatPosition}});
  platform::DeclareClass<CurveVo>("CurveVo");
  // The three curves are reachable twice, as the aniCurvePos fields and through the AniCurve
  // properties, so a change to either set of names affects scripts.
  lua::Class<CurveVo>(L, "CurveVo")
      .Constructor()
      .Field("option", &CurveVo::option)
      .Field("scaleValue", &CurveVo::scaleValue)
      .Field("isWorld", &CurveVo::isWorld)
      .Field("aniCurvePosX", &CurveVo::aniCurvePosX)
      .Field("aniCurvePosY", &CurveVo::aniCurvePosY)
      .Field("aniCurvePosZ", &CurveVo::aniCurvePosZ)
      .Property("AniCurveX", &CurveVo::AniCurveX)
      .Property("AniCurveY", &CurveVo::AniCurveY)
      .Property("AniCurveZ", &CurveVo::AniCurveZ);
  platform::DeclareClass<CameraShakeVo>("CameraShakeVo");
  // The module shares ownership of the record given to OnShake and holds it until the shake ends,
  // so a script may drop its own reference meanwhile.
  lua::Class<CameraShakeVo>(L, "CameraShakeVo")
      .Constructor()
      .Field("id", &CameraShakeVo::id)
      .Field("delayTime", &CameraShakeVo::delayTime)
      .Field("durationTime", &CameraShakeVo::durationTime)
      .Field("curveList", &CameraShakeVo::curveList);
}

}  // namespace kova
