// CoolingManager: the connecting overlay, a turning circle and the label "正在连接中" with dots
// that run 1, 2, 3, 0 every 1.5 seconds. The view is made once, on the first Show, from the
// first-package template; Hide keeps it (and its reference) for the next Show. A running flag,
// not the tick's key, tells whether the tick runs. Main thread; nothing in the client shows it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/key.h"
#include "foundation/single.h"
#include "platform/engine.h"
#include "platform/ui/graphics/image.h"
#include "platform/ui/graphics/text.h"
#include "runtime/assets/asset_vo.h"

namespace kova {

class CoolingManager : public Single<CoolingManager> {
 public:
  static constexpr const char* kViewPath = "UI/1FirstRes/Prefabs/CoolingView";
  static constexpr const char* kLabel = "正在连接中";

  void Show();
  void Hide();
  bool isShowing() const { return _isShowing; }
  platform::GameObject* view() const { return _coolingView.Get(); }
  int frameCount() const { return _frameCount; }

  static std::string GetPointStr(int num);

 private:
  void CreateView();
  void LoadCallback(const AssetVOPtr& vo);
  void StartCircleRoTate();
  void EndCircleRoTate();
  void Tick();

  platform::Ref<platform::GameObject> _coolingView;
  platform::Ref<platform::Text> _showLabel;
  platform::Ref<platform::Image> _imageCircle;
  bool _isShowing = false;
  Key _rotateKey;
  bool _rotating = false;
  int _frameCount = 0;
};

}  // namespace kova
