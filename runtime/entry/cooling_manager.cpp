/*
 * Shows and hides the overlay and keeps its circle turning. The first Show loads the view, and the
 * load callback stores its root, label and circle. Show then starts a repeating tick, which Hide
 * removes. The view stays behind, inactive, while the tick and its counter start afresh on the
 * next Show.
 */
#include "runtime/entry/cooling_manager.h"

#include "foundation/callback.h"
#include "foundation/loop_manager.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/entry/game_object_util.h"

namespace kova {

using platform::GameObject;

void CoolingManager::Show() {
  if (_isShowing) return;
  if (!_coolingView) CreateView();
  GameObject* view = _coolingView.Get();
  // No view has arrived yet or the load failed: _isShowing stays false, so a later Show can try
  // again.
  if (view == nullptr) return;
  view->SetActive(true);
  view->transform()->SetAsLastSibling();
  view->transform()->SetLocalPosition({0, 0, -10000});
  StartCircleRoTate();
  _isShowing = true;
}

void CoolingManager::Hide() {
  EndCircleRoTate();
  if (GameObject* view = _coolingView.Get()) view->SetActive(false);
  _isShowing = false;
}

std::string CoolingManager::GetPointStr(int num) { return std::string(num > 0 ? static_cast<std::size_t>(num) : 0, '.'); }

void CoolingManager::CreateView() {
  AssetLoader::LoadFist(kViewPath, [this](const AssetVOPtr& vo) { LoadCallback(vo); });
}

void CoolingManager::LoadCallback(const AssetVOPtr& vo) {
  GameObject* instance = vo ? vo->GetInstance() : nullptr;
  if (instance == nullptr) return;
  _coolingView = instance;
  if (GameObject* root = GameObject::Find("UIRoot")) {
    instance->transform()->SetParent(root->transform(), false);
    instance->transform()->SetLocalPosition({0, 0, 0});
    instance->transform()->SetLocalScale({1, 1, 1});
  }
  GameObject* label = GameObjectUtil::GetChildObjByName(instance->transform(), "Text");
  GameObject* circle = GameObjectUtil::GetChildObjByName(instance->transform(), "Image_Circle");
  _showLabel = label != nullptr ? label->GetComponent<platform::Text>() : nullptr;
  _imageCircle = circle != nullptr ? circle->GetComponent<platform::Image>() : nullptr;
}

void CoolingManager::StartCircleRoTate() {
  // Without a circle no tick starts, and the label keeps the template's text.
  if (!_imageCircle) return;
  if (platform::Text* label = _showLabel.Get()) label->SetText(kLabel);
  _frameCount = 0;
  // The tick holds a weak pointer, so the loop does not keep the manager alive and a late tick
  // does nothing.
  std::weak_ptr<CoolingManager> self = Instance();
  const auto tick = std::function<void()>([self] {
    if (auto manager = self.lock()) manager->Tick();
  });
  _rotateKey = LoopManager::AddToInterval(Key(), MakeCallback("CoolingManager", "Tick", tick), 0.1f, {});
  _rotating = true;
}

void CoolingManager::Tick() {
  _frameCount += 1;
  if (platform::Image* circle = _imageCircle.Get()) {
    platform::Transform* t = circle->transform();
    // Seven degrees per 0.1-second tick is 70 degrees a second, so a full turn takes a little over
    // five seconds.
    t->SetLocalRotation(t->localRotation() * platform::Quaternion::Euler(0, 0, -7));
  }
  if (_frameCount % 15 == 0) {
    // At tick 45 the count is 45 / 15 = 3, giving three dots; at tick 60 it is 4 % 4 = 0, giving
    // the bare label.
    if (platform::Text* label = _showLabel.Get()) label->SetText(std::string(kLabel) + GetPointStr((_frameCount / 15) % 4));
  }
}

void CoolingManager::EndCircleRoTate() {
  if (_rotating) LoopManager::RemoveFromInterval(_rotateKey);
  _rotating = false;
  _rotateKey = Key();
  _frameCount = 0;
}

}  // namespace kova
