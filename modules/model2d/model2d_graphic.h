// Model2DGraphic: one layered 2D character model inside a game screen. Its camera (on the
// view's own object) renders into a render texture that a CTexture widget shows and takes the
// drag on; writing Path loads the settings, model, textures, physics and motions through the
// asset loader, and every frame the view animates the model (motion or eye blink, drag-driven
// head and body turn, idle sway, breathing, physics) and draws it after its camera rendered.
// Main thread. Set ShowCamera and ShowTexture before the object wakes (its template does).
//
// Each load request carries the view's generation (raised by Clear and destruction): a reply
// of an older generation, or for a destroyed view, is left to the cache untouched, so a late
// reply of an old path never reaches the new one. A model whose document has a load error is
// released at once and not kept. Addresses that could leave the resource folders are refused
// with an Error line.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "modules/model2d/model_setting_json.h"
#include "modules/model2d/release_vo.h"
#include "platform/model2d.h"
#include "platform/render/camera.h"
#include "platform/render/camera_after_render.h"
#include "platform/render/render_texture.h"
#include "platform/ui.h"
#include "runtime/assets/asset_vo.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/widgets/c_texture.h"

namespace kova {

class Model2DGraphic : public platform::UIBehaviour {
 public:
  static constexpr std::int32_t PRIORITY_FORCE = 3;

  Model2DGraphic();

  // Script-visible settings (the render texture size and camera set-up apply at wake-up).
  platform::Ref<CTexture> ShowTexture;
  platform::Ref<platform::Camera> ShowCamera;
  float LongIdleTime = 5;  // stored and exposed; nothing reads it
  platform::Vector3 CameraOffset;
  std::int32_t RenderWidth = 1024;
  std::int32_t RenderHeight = 1024;
  float BodyDragX = 10;
  float AngleDragX = 30;
  float AngleDragY = 30;

  // A different value clears the view and, when not empty, loads the model of that path.
  void SetPath(const std::string& value);
  const std::string& path() const { return _path; }
  const std::shared_ptr<platform::LayeredModel>& Model2DModel() const { return _model2DModel; }
  const std::shared_ptr<ModelSettingJson>& ModelSetting() const { return _modelSetting; }
  platform::RenderTexture* renderTexture() const { return _renderTex.Get(); }
  const platform::ModelMatrix* modelMatrix() const { return _modelMatrix.get(); }
  platform::MotionQueueManager& motionManager() { return _motionManager; }
  float OrthographicSize() const;
  void SetOrthographicSize(float size);

  // A screen point to a local point of the view's own rectangle (0, 0 when the view's object
  // has no RectTransform), shifted by the height between the view and its widget on screen.
  platform::Vector2 ConvertWorldToModel2D(const platform::Vector2& screenPoint) const;

  // Each slot holds one callback; registering replaces it.
  void AddMocLoad(UIEventListener::VoidDelegate func) { _onMocLoad = std::move(func); }
  void AddDrag(UIEventListener::PointerDelegate func) { _onDragFunc = std::move(func); }
  void AddDragEnd(UIEventListener::PointerDelegate func) { _onDragEndFunc = std::move(func); }
  void AddDown(UIEventListener::PointerDelegate func) { _onDownFunc = std::move(func); }
  // Every frame in which no motion plays.
  void AddMotionFinish(UIEventListener::VoidDelegate func) { _onMotionFunc = std::move(func); }
  // Every frame after the view set its parameters, so the scripts can add their own.
  void AddUpdateParam(UIEventListener::VoidDelegate func) { _onUpdateParamFunc = std::move(func); }

  void PlayMotion(const std::string& group, std::int32_t index, std::int32_t priority);
  // Nothing for a group without motions.
  void PlayGroupRandMotion(const std::string& group, std::int32_t priority);
  // The first hit area (settings order) containing the point (model-matrix space); "" for none.
  std::string GetHitAreaName(float x, float y) const;
  std::string GetHitAreaID(float x, float y) const;
  void SetStop(bool stop) { _isStop = stop; }
  bool isStop() const { return _isStop; }
  void UnloadTexture();
  void Clear();

  // Drops the release pool's entries older than ten seconds of game time.
  static void Release();
  static std::vector<ReleaseVO>& releasePool();

  // The pointer handlers the widget's listeners call.
  void OnDrag(platform::PointerEventData& event);
  void OnEndDrag(platform::PointerEventData& event);
  void OnPointerDown(platform::PointerEventData& event);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  using LoadBack = void (Model2DGraphic::*)(const AssetVOPtr& vo, const std::string& arg);

  void RequestSettings();
  void OnLoadModelJson(const AssetVOPtr& vo);
  void Load(const std::string& file, LoadBack callback, const std::string& arg, bool isTexture);
  void OnMocLoad(const AssetVOPtr& vo, const std::string& arg);
  void LoadTexture();
  void OnLoadTexture(const AssetVOPtr& vo, const std::string& slot);
  void OnPhysicesLoad(const AssetVOPtr& vo, const std::string& arg);
  void OnLoadMotion(const AssetVOPtr& vo, const std::string& key);
  void StartMotion(const std::shared_ptr<platform::LayeredMotion>& motion, const std::string& group, std::int32_t index,
                   std::int32_t priority);
  bool HitTestSimple(const std::string& id, float x, float y) const;
  platform::Rect GetSimpleRect(const std::string& id) const;
  void UpdateParam();
  void UpdateMatrix();
  void DrawModel(platform::DrawContext& context) const;
  void ReleaseModel();

  platform::TargetPoint _targetPoint;
  platform::EyeBlink _eyeBlink;
  platform::MotionQueueManager _motionManager;
  std::unique_ptr<platform::ModelMatrix> _modelMatrix;
  std::shared_ptr<ModelSettingJson> _modelSetting;
  std::shared_ptr<platform::LayeredModel> _model2DModel;
  platform::Ref<platform::RenderTexture> _renderTex;
  std::unique_ptr<platform::PendulumPhysics> _physics;
  std::mt19937 _rand;
  std::map<std::string, std::shared_ptr<platform::LayeredMotion>> _motionDic;
  std::map<std::string, AssetVOPtr> _assetDic;
  bool _isStop = false;
  std::string _path;
  float _dragX = 0, _dragY = 0;
  platform::Matrix4x4 rotateModelOnToPlane;
  platform::Matrix4x4 scale2x2ToPlane;
  UIEventListener::PointerDelegate _onDragFunc, _onDragEndFunc, _onDownFunc;
  UIEventListener::VoidDelegate _onUpdateParamFunc, _onMotionFunc, _onMocLoad;

  std::uint64_t _generation = 0;
  platform::AfterRenderId _afterRender = 0;
};

}  // namespace kova
