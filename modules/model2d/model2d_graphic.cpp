/*
 * Turns a path into an animated model in stages, each started by the reply to the one before:
 * settings, model, then textures and physics, with motions loaded when first played. Load does the
 * shared work for all but the settings: it checks the generation, runs the stage's handler and
 * decides whether the asset stays held in _assetDic. Update then rebuilds the parameters and the
 * matrix on each running frame, and the camera's after-render hook calls DrawModel. Script
 * callbacks run in the middle of these steps and may call Clear, so code after a callback has to
 * check the view's state again.
 */
#include "modules/model2d/model2d_graphic.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include "foundation/glog.h"
#include "modules/model2d/model2d_addresses.h"
#include "platform/console.h"
#include "platform/engine/text_asset.h"
#include "platform/engine/time.h"
#include "platform/ui/rect_transform_utility.h"
#include "runtime/assets/asset_loader.h"
#include "uikit/drag/c_drag.h"

namespace kova {

using platform::LayeredModelRuntime;

namespace {

constexpr std::int32_t kLoadPriority = 100;

// The main asset's bytes when it is a text asset, else null.
const platform::TextAsset* TextOf(platform::Object* asset) { return dynamic_cast<const platform::TextAsset*>(asset); }

void Refused(const std::string& what) { GLog::Error("Model2D: refused resource address: " + what, true); }

}  // namespace

Model2DGraphic::Model2DGraphic()
    : _rand(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

// ---- wake-up, enable, destroy ----

void Model2DGraphic::Awake() {
  platform::Console::Log("-------------------------------->awake");
  rotateModelOnToPlane = platform::Matrix4x4::TRS({0, 0, 0}, platform::Quaternion::Euler(0, 0, 0), {1, 1, 1});
  scale2x2ToPlane = platform::Matrix4x4::TRS({0, 0, 0}, platform::Quaternion::Identity(), {1, 1, -1});
  platform::Camera* camera = ShowCamera.Get();
  CTexture* widget = ShowTexture.Get();
  // Without camera or widget there is no render texture, no listener and no after-render hook, so
  // a model can still load but is never drawn.
  if (camera == nullptr || widget == nullptr) {
    GLog::Error("ShowCamera == null or ShowTexture == null", true);
    return;
  }
  _renderTex = platform::Object::Create<platform::RenderTexture>(RenderWidth, RenderHeight, 0, "Model2DGraphic");
  _renderTex->SetFilterMode(platform::FilterMode::Bilinear);
  camera->SetTargetTexture(_renderTex.Get());
  camera->SetNearClipPlane(-10);
  camera->SetFarClipPlane(100);
  camera->SetOrthographicSize(1.83f);
  camera->SetOrthographic(true);
  widget->SetTexture(_renderTex.Get());
  widget->SetWidth(static_cast<float>(_renderTex->width()));
  widget->SetHeight(static_cast<float>(_renderTex->height()));

  // The listeners sit on the widget and can outlive this view, so they hold a Ref and test it on
  // each call instead of capturing this.
  const platform::Ref<Model2DGraphic> self = this;
  platform::GameObject* go = widget->gameObject();
  CDrag* drag = UIEventListener::AddDrag(go, [self](platform::PointerEventData& e) {
    if (Model2DGraphic* view = self.Get()) view->OnDrag(e);
  });
  drag->mode = CDrag::DragMode::None;  // the widget itself stays where it is
  UIEventListener::AddMouseDown(go, [self](platform::PointerEventData& e) {
    if (Model2DGraphic* view = self.Get()) view->OnPointerDown(e);
  });
  UIEventListener::AddDragEnd(go, [self](platform::PointerEventData& e) {
    if (Model2DGraphic* view = self.Get()) view->OnEndDrag(e);
  });
  _afterRender = platform::CameraAfterRender::Add(*camera, [self](platform::DrawContext& context) {
    if (const Model2DGraphic* view = self.Get()) view->DrawModel(context);
  });
}

// Textures may be asked for here or in OnMocLoad: if the model is not there yet LoadTexture does
// nothing, and OnMocLoad calls it once the model arrives on an active object.
void Model2DGraphic::OnEnable() {
  _isStop = false;
  LoadTexture();
}

void Model2DGraphic::OnDisable() {
  _isStop = true;
  UnloadTexture();
}

void Model2DGraphic::OnDestroy() {
  Clear();
  ++_generation;
  platform::CameraAfterRender::Remove(_afterRender);
  if (platform::RenderTexture* texture = _renderTex.Get()) {
    // The camera lets go of the texture before it is destroyed, but a different target set in the
    // meantime is left alone.
    if (platform::Camera* camera = ShowCamera.Get(); camera != nullptr && camera->targetTexture() == texture) {
      camera->SetTargetTexture(nullptr);
    }
    platform::Object::Destroy(texture);
  }
  _renderTex = nullptr;
  ShowCamera = nullptr;
  ShowTexture = nullptr;
}

// ---- path and load chain ----

void Model2DGraphic::SetPath(const std::string& value) {
  // Writing the current path again changes nothing and loads nothing. Otherwise Clear raises the
  // generation before the new request records it, which separates the replies of the old path from
  // those of the new.
  if (value == _path) return;
  Clear();
  _path = value;
  if (!_path.empty()) RequestSettings();
}

void Model2DGraphic::RequestSettings() {
  const std::optional<std::string> address = model2d::SettingsAddress(_path);
  if (!address) return Refused(_path);
  const platform::Ref<Model2DGraphic> self = this;
  const std::uint64_t generation = _generation;
  AssetLoader::LoadNormal(*address, ResType::MODEL2D, [self, generation](const AssetVOPtr& vo) {
    Model2DGraphic* view = self.Get();
    if (view == nullptr || view->_generation != generation) return;  // left to the cache
    view->OnLoadModelJson(vo);
  }, kLoadPriority, nullptr);
}

void Model2DGraphic::OnLoadModelJson(const AssetVOPtr& vo) {
  const platform::TextAsset* text = TextOf(vo->GetObject());
  try {
    if (text == nullptr) throw platform::FormatException("the settings asset is no text");
    _modelSetting = std::make_shared<ModelSettingJson>(text->text());
  } catch (const std::exception& e) {
    GLog::Error(std::string("Model2D settings unreadable: ") + vo->url() + ": " + e.what(), true);
    vo->Destroy();
    return;
  }
  if (const std::optional<std::string> model = _modelSetting->GetModelFile()) Load(*model, &Model2DGraphic::OnMocLoad, "", false);
  vo->Destroy();
}

void Model2DGraphic::Load(const std::string& file, LoadBack callback, const std::string& arg, bool isTexture) {
  // The folder is the name written in the settings, not the path: name "hero" with file "hero.moc"
  // gives "Model2D/Servant/hero/hero.moc".
  const std::string name = _modelSetting ? _modelSetting->GetModelName().value_or("") : "";
  const std::optional<std::string> address = model2d::FileAddress(name, file);
  if (!address) return Refused(name + "/" + file);
  const platform::Ref<Model2DGraphic> self = this;
  const std::uint64_t generation = _generation;
  AssetLoader::LoadNormal(*address, ResType::MODEL2D, [self, generation, callback, arg, isTexture](const AssetVOPtr& vo) {
    Model2DGraphic* view = self.Get();
    if (view == nullptr || view->_generation != generation) return;  // left to the cache
    // Each map entry stands for one reference, so the one from an earlier load of the same url is
    // given back before the new reply takes its place.
    if (auto held = view->_assetDic.find(vo->url()); held != view->_assetDic.end()) {
      held->second->SubRef();
      view->_assetDic.erase(held);
    }
    (view->*callback)(vo, arg);
    // A texture stays held because the model goes on using the asset's object; model, physics and
    // motion data have been read by their handler and the asset can go.
    if (isTexture) {
      view->_assetDic[vo->url()] = vo;
    } else {
      vo->Destroy();
    }
  }, kLoadPriority, nullptr);
}

void Model2DGraphic::OnMocLoad(const AssetVOPtr& vo, const std::string&) {
  if (!_modelSetting) return;
  const std::string file = _modelSetting->GetModelFile().value_or("");
  const platform::TextAsset* text = TextOf(vo->GetObject());
  std::unique_ptr<platform::LayeredModel> loaded = text ? platform::LayeredModel::LoadModel(text->bytes()) : nullptr;
  if (!loaded) {
    GLog::Error("Model2D model load失败了:" + file, true);
    return;
  }
  ReleaseModel();  // a model is stored only after the one before it is released
  _model2DModel = std::move(loaded);
  // Saves the untouched parameters as the base, because the first Update begins with LoadParam.
  _model2DModel->SaveParam();
  if (!_model2DModel->loadError().empty()) {
    GLog::Error("Error : Failed to loadModelData().", true);
    platform::Console::Log("Model2D: " + file + ": " + _model2DModel->loadError());
    ReleaseModel();
    return;
  }
  const float w = _model2DModel->canvasWidth(), h = _model2DModel->canvasHeight();
  _modelMatrix = std::make_unique<platform::ModelMatrix>(w, h);
  // The longer side becomes 2 units: a 1200 by 2000 canvas gets height 2, and a square one takes
  // the second branch too.
  if (w > h) {
    _modelMatrix->SetWidth(2);
  } else {
    _modelMatrix->SetHeight(2);
  }
  _modelMatrix->SetCenterPosition(0, 0);
  // The callback may write Path or call Clear, which resets _modelSetting; the lines after the
  // check dereference it.
  const std::uint64_t generation = _generation;
  if (_onMocLoad) _onMocLoad();
  if (generation != _generation) return;  // the callback cleared the view
  if (gameObject()->activeInHierarchy()) LoadTexture();
  const std::string physics = model2d::PhysicsName(_modelSetting->GetPhysicsFile().value_or(""));
  if (!physics.empty()) Load(physics, &Model2DGraphic::OnPhysicesLoad, "", false);
}

void Model2DGraphic::OnPhysicesLoad(const AssetVOPtr& vo, const std::string&) {
  const platform::TextAsset* text = TextOf(vo->GetObject());
  _physics = text ? platform::PendulumPhysics::Load(text->bytes()) : nullptr;
  if (!_physics) GLog::Error("Model2D physics unreadable: " + vo->url(), true);
}

// ---- textures ----

void Model2DGraphic::LoadTexture() {
  if (!_model2DModel || !_modelSetting || _modelSetting->GetTextureNum() == 0) return;
  for (std::int32_t i = 0; i < _modelSetting->GetTextureNum(); ++i) {
    // The slot number travels as text because Load hands its handlers one string; OnLoadTexture
    // turns "1" back into slot 1.
    Load(model2d::TextureName(_modelSetting->GetTextureFile(i)), &Model2DGraphic::OnLoadTexture, std::to_string(i), true);
  }
}

void Model2DGraphic::OnLoadTexture(const AssetVOPtr& vo, const std::string& slot) {
  auto* texture = dynamic_cast<platform::Texture2D*>(vo->GetObject());
  if (texture != nullptr && _model2DModel) _model2DModel->SetTexture(std::stoi(slot), texture);
}

void Model2DGraphic::UnloadTexture() {
  if (_model2DModel && _modelSetting) {
    // White goes into every slot before the references are dropped below, so the model is not left
    // pointing at textures the loader may free.
    for (std::int32_t i = 0; i < _modelSetting->GetTextureNum(); ++i) {
      _model2DModel->SetTexture(i, platform::Texture2D::whiteTexture());
    }
  }
  for (auto it = _assetDic.begin(); it != _assetDic.end();) {
    // Only urls containing "texture" are released; other entries stay held until Clear or a reload
    // of the same url.
    if (it->first.find("texture") == std::string::npos) {
      ++it;
      continue;
    }
    it->second->SubRef();
    it = _assetDic.erase(it);
  }
}

// ---- motions ----

void Model2DGraphic::PlayMotion(const std::string& group, std::int32_t index, std::int32_t priority) {
  if (!_modelSetting) return;
  const std::optional<std::string> file = _modelSetting->GetMotionFile(group, index);
  if (!file || file->empty()) return;
  if (priority == PRIORITY_FORCE) {
    _motionManager.SetReservePriority(priority);
  } else if (!_motionManager.ReserveMotion(priority)) {
    GLog::Error("Do not play because book already playing, or playing a motion already." + *file, true);
    return;
  }
  const std::string key = group + "#" + std::to_string(index);
  // Three states: a stored motion starts at once, a null entry means it was already requested and
  // returns, and a missing key starts the load.
  if (const auto cached = _motionDic.find(key); cached != _motionDic.end()) {
    if (cached->second) StartMotion(cached->second, group, index, priority);
    return;
  }
  // Must precede Load: if the reply comes within the call, a null written afterwards would wipe
  // out the motion just stored.
  _motionDic[key] = nullptr;
  Load(*file, &Model2DGraphic::OnLoadMotion, key, false);
}

void Model2DGraphic::PlayGroupRandMotion(const std::string& group, std::int32_t priority) {
  if (!_modelSetting) return;
  const std::int32_t count = _modelSetting->GetMotionNum(group);
  if (count <= 0) return;
  std::uniform_real_distribution<double> uniform(0, 1);
  // The random number is below 1, so the index stays below count: with 3 motions, 0.7 gives 2.1
  // and index 2.
  PlayMotion(group, static_cast<std::int32_t>(std::floor(count * uniform(_rand))), priority);
}

void Model2DGraphic::StartMotion(const std::shared_ptr<platform::LayeredMotion>& motion, const std::string& group,
                                 std::int32_t index, std::int32_t priority) {
  // The caller must have checked _modelSetting. Fades are set at every start because the cached
  // motion object is reused.
  motion->SetFadeIn(_modelSetting->GetMotionFadeIn(group, index));
  motion->SetFadeOut(_modelSetting->GetMotionFadeOut(group, index));
  _motionManager.StartMotionPrio(motion, priority);
}

void Model2DGraphic::OnLoadMotion(const AssetVOPtr& vo, const std::string& key) {
  const platform::TextAsset* text = TextOf(vo->GetObject());
  if (text == nullptr) {
    GLog::Error("motion txt not found:" + vo->url(), true);
    _motionManager.SetReservePriority(0);
    return;
  }
  std::shared_ptr<platform::LayeredMotion> motion = platform::LayeredMotion::LoadMotion(text->bytes());
  _motionDic[key] = motion;
  if (!motion) {
    GLog::Error("Failed to read the motion." + vo->url(), true);
    _motionManager.SetReservePriority(0);
    return;
  }
  const auto hash = key.find('#');
  // The reservation made for this motion is used up by its start, whatever priority it had.
  _motionManager.SetReservePriority(0);
  // The key carries no priority, so a freshly loaded motion starts with PRIORITY_FORCE, whereas a
  // cached one uses the caller's.
  if (_modelSetting) StartMotion(motion, key.substr(0, hash), std::stoi(key.substr(hash + 1)), PRIORITY_FORCE);
}

// ---- hit areas ----

platform::Rect Model2DGraphic::GetSimpleRect(const std::string& id) const {
  const int index = _model2DModel->GetDrawDataIndex(id);
  if (index < 0) return {0, 0, 0, 0};
  // The minimum starts at the canvas size and the maximum at 0, and each x, y pair widens the box:
  // (10, 20) and (30, 50) on a 100 by 100 canvas give left 10, top 20, width 20, height 30.
  float left = _model2DModel->canvasWidth(), top = _model2DModel->canvasHeight(), right = 0, bottom = 0;
  const std::span<const float> points = _model2DModel->GetTransformedPoints(index);
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    left = std::min(left, points[i]);
    right = std::max(right, points[i]);
    top = std::min(top, points[i + 1]);
    bottom = std::max(bottom, points[i + 1]);
  }
  return {left, top, right - left, bottom - top};
}

bool Model2DGraphic::HitTestSimple(const std::string& id, float x, float y) const {
  // An unknown id needs its own test: its rectangle is all zeros, and the inclusive comparison
  // would still accept the canvas point 0, 0.
  if (_model2DModel->GetDrawDataIndex(id) < 0 || !_modelMatrix) return false;
  const platform::Rect rect = GetSimpleRect(id);
  const float cx = _modelMatrix->InvertTransformX(x), cy = _modelMatrix->InvertTransformY(y);
  return rect.x <= cx && cx <= rect.x + rect.width && rect.y <= cy && cy <= rect.y + rect.height;
}

std::string Model2DGraphic::GetHitAreaName(float x, float y) const {
  if (!_modelSetting || !_model2DModel) return "";
  for (std::int32_t i = 0; i < _modelSetting->GetHitAreasNum(); ++i) {
    if (HitTestSimple(_modelSetting->GetHitAreaID(i), x, y)) return _modelSetting->GetHitAreaName(i);
  }
  return "";
}

std::string Model2DGraphic::GetHitAreaID(float x, float y) const {
  if (!_modelSetting || !_model2DModel) return "";
  for (std::int32_t i = 0; i < _modelSetting->GetHitAreasNum(); ++i) {
    const std::string id = _modelSetting->GetHitAreaID(i);
    if (HitTestSimple(id, x, y)) return id;
  }
  return "";
}

// ---- every frame ----

void Model2DGraphic::Update() {
  if (!_model2DModel || _isStop) return;
  if (_motionManager.IsFinished() && _onMotionFunc) {
    const std::uint64_t generation = _generation;
    _onMotionFunc();
    if (generation != _generation || !_model2DModel) return;  // the script cleared the view
  }
  // Goes back to the values saved before last frame's drag and sway were added; without this the
  // additions would pile up. A saved angle of 5 plus a drag of 15 is shown as 20, and the next
  // frame starts from 5 again.
  _model2DModel->LoadParam();
  if (!_motionManager.UpdateParam(*_model2DModel)) _eyeBlink.UpdateParam(*_model2DModel);
  UpdateParam();
  // The script callback at the end of UpdateParam may have cleared the view.
  if (!_model2DModel) return;
  // Physics follows the parameters it reacts to, and the model's own Update comes last so that it
  // sees all of them and the matrix.
  if (_physics) _physics->UpdateParam(*_model2DModel);
  UpdateMatrix();
  _model2DModel->Update();
}

void Model2DGraphic::UpdateParam() {
  _targetPoint.Update();
  _dragX = _targetPoint.GetX();
  _dragY = _targetPoint.GetY();
  platform::LayeredModel& model = *_model2DModel;
  // Saved after the motion and before the additions below, so that LoadParam restores the pose
  // without them.
  model.SaveParam();
  // Seconds times two pi, so the second argument of wave is a period in seconds: 6.5345 means one
  // full swing in about 6.5 seconds.
  const double t = LayeredModelRuntime::ClockMs() / 1000 * 2 * std::numbers::pi;
  const auto wave = [t](double amplitude, double period) { return static_cast<float>(amplitude * std::sin(t / period)); };
  model.AddParamFloat("PARAM_ANGLE_X", _dragX * AngleDragX, 1);
  model.AddParamFloat("PARAM_ANGLE_Y", _dragY * AngleDragY, 1);
  // A drag of 0.5, 0.5 gives 15 for X and Y at the default factors and 0.5 * 0.5 * -30 = -7.5
  // here; a purely sideways or vertical drag adds no tilt.
  model.AddParamFloat("PARAM_ANGLE_Z", _dragX * _dragY * -30, 1);
  model.AddParamFloat("PARAM_BODY_ANGLE_X", _dragX, BodyDragX);
  model.AddParamFloat("PARAM_ANGLE_X", wave(15, 6.5345), 0.5f);
  model.AddParamFloat("PARAM_ANGLE_Y", wave(8, 3.5345), 0.5f);
  model.AddParamFloat("PARAM_ANGLE_Z", wave(10, 5.5345), 0.5f);
  model.AddParamFloat("PARAM_BODY_ANGLE_X", wave(4, 15.5345), 0.5f);
  model.SetParamFloat("PARAM_BREATH", static_cast<float>(0.5 + 0.5 * std::sin(t / 3.2345)), 1);
  if (_onUpdateParamFunc) _onUpdateParamFunc();
}

void Model2DGraphic::UpdateMatrix() {
  if (!_modelMatrix) return;
  platform::Transform* placement = transform();
  const platform::Vector3 local = placement->localPosition();
  // CameraOffset is applied just long enough to read the matrix; the position is then restored, so
  // the offset does not add up over frames.
  placement->SetLocalPosition(local + CameraOffset);
  const platform::Matrix4x4 l = placement->localToWorldMatrix();
  placement->SetLocalPosition(local);
  const std::array<float, 16> values = _modelMatrix->GetArray();
  platform::Matrix4x4 m;
  for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = values[static_cast<std::size_t>(i)];
  const platform::Matrix4x4 placed = ((l * scale2x2ToPlane) * rotateModelOnToPlane) * m;
  std::array<float, 16> out;
  for (int i = 0; i < 16; ++i) out[static_cast<std::size_t>(i)] = placed.m[i / 4][i % 4];
  _model2DModel->SetMatrix(out);
}

void Model2DGraphic::DrawModel(platform::DrawContext& context) const {
  if (_model2DModel && !_isStop) _model2DModel->Draw(context.frame, context.viewport, context.projector);
}

// ---- pointer ----

platform::Vector2 Model2DGraphic::ConvertWorldToModel2D(const platform::Vector2& screenPoint) const {
  const CTexture* widget = ShowTexture.Get();
  const auto* rect = dynamic_cast<const platform::RectTransform*>(transform());
  if (widget == nullptr || rect == nullptr) return {0, 0};
  const platform::Canvas* canvas = widget->canvas();
  const platform::Camera* camera = canvas != nullptr ? canvas->worldCamera() : nullptr;
  const platform::Vector2 view = platform::RectTransformUtility::WorldToScreenPoint(camera, transform()->position());
  const platform::Vector2 shown =
      platform::RectTransformUtility::WorldToScreenPoint(camera, widget->transform()->position());
  platform::Vector2 local;
  // Only the height is shifted: with the view at 300, the widget at 500 and the pointer at 520 on
  // screen, the y used is 320.
  platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, {screenPoint.x, screenPoint.y + view.y - shown.y},
                                                                     camera, local);
  return local;
}

void Model2DGraphic::OnDrag(platform::PointerEventData& event) {
  const platform::Vector2 point = ConvertWorldToModel2D(event.position());
  _targetPoint.Set(point.x, point.y);
  if (_onDragFunc) _onDragFunc(event);
}

void Model2DGraphic::OnEndDrag(platform::PointerEventData& event) {
  _targetPoint.Set(0, 0);
  if (_onDragEndFunc) _onDragEndFunc(event);
}

void Model2DGraphic::OnPointerDown(platform::PointerEventData& event) {
  if (_onDownFunc) _onDownFunc(event);
}

// ---- camera size, clearing, the release pool ----

float Model2DGraphic::OrthographicSize() const {
  const platform::Camera* camera = ShowCamera.Get();
  return camera ? camera->orthographicSize() : 0;
}

void Model2DGraphic::SetOrthographicSize(float size) {
  if (platform::Camera* camera = ShowCamera.Get()) camera->SetOrthographicSize(size);
}

void Model2DGraphic::ReleaseModel() {
  // Release runs even if a script still shares the pointer from Model2DModel, so that holder keeps
  // an object already released.
  if (_model2DModel) _model2DModel->Release();
  _model2DModel.reset();
}

void Model2DGraphic::Clear() {
  ++_generation;
  _modelMatrix.reset();
  _modelSetting.reset();
  _physics.reset();
  _motionManager.StopAllMotions();
  _motionManager.SetReservePriority(0);
  ReleaseModel();
  // Null entries mark loads whose replies the raised generation now discards; left in place, they
  // would block the same motions from being requested again.
  _motionDic.clear();
  for (auto& [url, vo] : _assetDic) vo->SubRef();
  _assetDic.clear();
  if (CTexture* widget = ShowTexture.Get()) widget->SetRaycastTarget(false);
}

std::vector<ReleaseVO>& Model2DGraphic::releasePool() {
  static std::vector<ReleaseVO> pool;
  return pool;
}

void Model2DGraphic::Release() {
  std::vector<ReleaseVO>& pool = releasePool();
  const double now = platform::Time::time();
  // Walking backwards lets erase shift only entries already visited. At time 40 an entry from 25
  // goes, one from 30 stays.
  for (std::size_t i = pool.size(); i-- > 0;) {
    if (pool[i].time < now - 10) {
      if (pool[i].model) pool[i].model->Release();
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

}  // namespace kova
