// ApkLoading: the loading screen (background picture, version line, progress bar with its
// percentage, tip line, centre message, bottom panel), built on first show from the start-up
// template "ApkLoading" under "UIRoot" and kept for the run; hiding only deactivates it. The
// boot, the update flow, the game entry and the scripts (C_ApkLoading) drive it. Main thread.
#pragma once

#include <functional>
#include <string>

#include "foundation/single.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphics/raw_image.h"
#include "platform/ui/graphics/text.h"
#include "platform/ui/selectables/slider.h"

namespace kova {

class ApkLoading : public Single<ApkLoading> {
 public:
  using Action = std::function<void()>;

  // Builds the screen when needed, activates it, reloads the background when a name is set and
  // the picture is empty, then runs ShowDealFunc.
  void Show();
  // When built: deactivates it, releases the background's bundle, clears the picture, resets
  // the bar to 0 and drops the end callback.
  void Hide();
  // false: Hide(); true: only runs HideDealFunc (when built and set): the script fades and
  // hides the screen itself.
  void Hide(bool isUseDissolve);
  bool IsLoading() const;  // active; false while not built

  // Show(), then the bar to `rate` (0..1): animated over `duration` seconds when > 0, else at
  // once; a running animation is stopped first without completing. A non-empty `msg` is the tip.
  void ShowProgress(float rate, const std::string& msg, float duration);
  void SetProgress(float rate, float duration);
  void SetProgressImmediate(float rate);
  void SetLoadLabel(const std::string& text);
  void ShowCenterLabel(const std::string& msg);
  void HideCenterLabel();
  // Releases the previous background bundle (with its assets), remembers `path` and, when
  // resources come from bundles, loads its first texture into the background.
  void SetBgPath(const std::string& path);
  // "Version 0.<AppVersion>.<ResVersion>".
  void SetClientVersion();
  // Called once when the bar reaches 1; replaces an earlier one.
  void AddEndCallback(Action action);
  void RemoveEndCallback();

  // Script hooks: the dissolving hide, and what runs after every show.
  Action HideDealFunc;
  Action ShowDealFunc;
  platform::RawImage* BackGround() const { return _backGround.Get(); }
  platform::GameObject* ObjBottom() const { return _objBottom.Get(); }

  // The built screen and its parts (tests and tools read them); null before the first show.
  platform::GameObject* loading() const { return _loading.Get(); }
  platform::Slider* loadBar() const { return _loadBar.Get(); }
  platform::Text* txtProgress() const { return _txtProgress.Get(); }
  platform::Text* txtTip() const { return _txtTip.Get(); }
  platform::Text* txtCenter() const { return _txtCenter.Get(); }
  platform::Text* txtVersion() const { return _txtVersion.Get(); }
  platform::GameObject* objCenter() const { return _objCenter.Get(); }
  const std::string& bgPath() const { return _bgPath; }

  // The bar's value-changed listener: the percentage (half to even) and the end callback.
  void OnProgress(float value);
  // Runs and clears the end callback.
  void DoCallback();
  // Single::DestroyInstance: the built screen outlives this object, so the bar's listener and
  // animation, which call back into it, are removed.
  void OnDestroy();

 private:
  void CreateApkLoading();
  void Reset();
  // The first texture of the _bgPath bundle into the background (bundle mode only).
  void LoadBackground();

  platform::Ref<platform::GameObject> _loading;
  platform::Ref<platform::GameObject> _objCenter;
  platform::Ref<platform::GameObject> _objBottom;
  platform::Ref<platform::RawImage> _backGround;
  platform::Ref<platform::Text> _txtVersion;
  platform::Ref<platform::Slider> _loadBar;
  platform::Ref<platform::Text> _txtTip;
  platform::Ref<platform::Text> _txtProgress;
  platform::Ref<platform::Text> _txtCenter;
  platform::Tween _barTween;
  platform::UIListenerId _barListener = 0;
  Action _endCallBackAction;
  std::string _bgPath;
};

}  // namespace kova
