/*
 * Runs the loading screen: it builds the widgets once from a template, then shows, updates and
 * hides them. Progress calls only move the slider, directly or through a tween; the slider's
 * listener, OnProgress, writes the percentage and fires the end callback at 1. Widgets are held as
 * Refs and tested before use, so most calls do nothing until Show has built the screen.
 */
#include "boot/screens/apk_loading.h"

#include <cmath>

#include <fmt/format.h>

#include "boot/main/first_res_manager.h"
#include "foundation/game_object_util_plugin.h"
#include "foundation/glog.h"
#include "foundation/lang_util_first.h"
#include "foundation/simple_load_ab_res.h"
#include "foundation/system_config.h"
#include "platform/ui/rect_transform.h"

namespace kova {
namespace {

using namespace platform;

template <class T>
T* Child(GameObject* root, std::string_view name, std::string_view type) {
  // Null both when the part is missing and when it is not a T, so `type` must name the same
  // component as T.
  return dynamic_cast<T*>(GameObjectUtil_Plugin::GetChildComponent(root->transform(), name, type));
}

}  // namespace

void ApkLoading::CreateApkLoading() {
  if (_loading) return;
  GameObject* loading = Single<FirstResManager>::Instance()->GetInstance("ApkLoading");
  // _loading stays empty when there is no instance, so the next Show tries again.
  if (loading == nullptr) return;
  _loading = loading;
  if (GameObject* uiRoot = GameObject::Find("UIRoot")) loading->transform()->SetParent(uiRoot->transform(), true);
  loading->transform()->SetLocalPosition({0, 0, 0});
  loading->transform()->SetLocalScale({1, 1, 1});
  // The full width of the root, the template's own height, centred vertically.
  if (auto* rect = dynamic_cast<RectTransform*>(loading->transform())) {
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchorMin({0, 0.5f});
    rect->SetAnchorMax({1, 0.5f});
    rect->SetOffsetMin({0, rect->offsetMin().y});
    rect->SetOffsetMax({0, rect->offsetMax().y});
  }
  _objCenter = GameObjectUtil_Plugin::GetChildObjByName(loading->transform(), "Obj_Center");
  _objBottom = GameObjectUtil_Plugin::GetChildObjByName(loading->transform(), "Obj_Bottom");
  _backGround = Child<RawImage>(loading, "Tex_Bg", "RawImage");
  _txtVersion = Child<Text>(loading, "Txt_Version", "Text");
  _loadBar = Child<Slider>(loading, "ProBar", "Slider");
  _txtTip = Child<Text>(loading, "Txt_Tip", "Text");
  _txtProgress = Child<Text>(loading, "Txt_Progress", "Text");
  _txtCenter = Child<Text>(loading, "Txt_Center", "Text");
  if (_txtVersion) _txtVersion->SetText("");
  if (_loadBar) {
    // Zeroed before the listener is attached, so this first value does not reach OnProgress.
    _loadBar->SetValue(0);
    _barListener = _loadBar->onValueChanged().AddListener([this](float value) { OnProgress(value); });
  }
  if (Text* extraTip = Child<Text>(loading, "Txt_ExtraTip", "Text")) {
    extraTip->SetText(LangUtilFirst::GetLang(LangUtilFirst::LANG21));
  }
}

void ApkLoading::Show() {
  CreateApkLoading();
  if (!_loading) return;
  _loading->SetActive(true);
  // Hide clears the picture but keeps _bgPath, so a screen shown again has to load its background
  // anew.
  if (!_bgPath.empty() && _backGround && _backGround->texture() == nullptr) LoadBackground();
  // Runs on every Show, and so also on each ShowProgress, SetProgress and SetProgressImmediate
  // call, not just when the screen appears.
  if (ShowDealFunc) ShowDealFunc();
}

void ApkLoading::Hide() {
  if (!_loading) return;
  _loading->SetActive(false);
  SimpleLoadAbRes::Instance()->UnloadAb(_bgPath);
  if (_backGround) _backGround->SetTexture(nullptr);
  Reset();
}

void ApkLoading::Hide(bool isUseDissolve) {
  if (!isUseDissolve) return Hide();
  // The screen stays active here, so IsLoading remains true until Hide() is called.
  if (_loading && HideDealFunc) HideDealFunc();
}

bool ApkLoading::IsLoading() const { return _loading && _loading->activeSelf(); }

void ApkLoading::ShowProgress(float rate, const std::string& msg, float duration) {
  Show();
  if (!_loading) return;
  _barTween.Kill(false);
  if (Slider* bar = _loadBar.Get()) {
    if (duration > 0) {
      // The tween holds a Ref instead of a raw pointer, so a step that runs after the slider is
      // gone reads 0 and writes nothing.
      Ref<Slider> target = bar;
      _barTween = Tween::To([target] { return target ? target->value() : 0.0f; },
                            [target](float value) {
                              if (target) target->SetValue(value);
                            },
                            rate, duration)
                      .SetTarget(bar);
    } else {
      bar->SetValue(rate);
    }
  }
  // An empty message keeps the tip already on screen, which is how SetProgress moves the bar
  // alone.
  if (!msg.empty()) SetLoadLabel(msg);
}

void ApkLoading::SetProgress(float rate, float duration) { ShowProgress(rate, "", duration); }

void ApkLoading::SetProgressImmediate(float rate) { SetProgress(rate, 0); }

void ApkLoading::SetLoadLabel(const std::string& text) {
  if (!_txtTip) return;
  GLog::Info("ApkLoading tip: " + text);
  _txtTip->SetText(text);
}

void ApkLoading::ShowCenterLabel(const std::string& msg) {
  if (!_loading) return;
  if (_objCenter) _objCenter->SetActive(true);
  if (_txtCenter) _txtCenter->SetText(msg);
  GLog::Info("ApkLoading centre: " + msg);
}

void ApkLoading::HideCenterLabel() {
  if (!_loading) return;
  if (_objCenter) _objCenter->SetActive(false);
  if (_txtCenter) _txtCenter->SetText("");
}

void ApkLoading::SetBgPath(const std::string& path) {
  // Must come before the assignment, since the old path is what names the bundle to release.
  SimpleLoadAbRes::Instance()->UnloadAb(_bgPath);
  _bgPath = path;
  LoadBackground();
}

void ApkLoading::LoadBackground() {
  if (!SystemConfig::IsResFromAB()) return;
  SimpleLoadAbRes::Instance()->LoadUITexture(_bgPath, [this](const std::string&, Texture2D* texture) {
    // Before the first show there is no picture to fill and the texture is ignored; Show then
    // finds the picture empty and loads it again from _bgPath.
    if (_backGround) _backGround->SetTexture(texture);
  });
}

void ApkLoading::SetClientVersion() {
  if (_txtVersion) _txtVersion->SetText(fmt::format("Version 0.{}.{}", SystemConfig::AppVersion(), SystemConfig::ResVersion()));
}

// Only stores the action: with the bar already at 1, nothing runs until the slider next reports a
// change.
void ApkLoading::AddEndCallback(Action action) { _endCallBackAction = std::move(action); }

void ApkLoading::RemoveEndCallback() { _endCallBackAction = nullptr; }

void ApkLoading::OnProgress(float value) {
  if (_loadBar && _txtProgress) {
    // nearbyint rounds an exact half to the even neighbour: 12.5 shows as 12.
    const auto percent = static_cast<long>(std::nearbyint(_loadBar->value() * 100.0f));
    std::string text = std::to_string(percent) + "%";
    // One log line per shown change, so a headless run's log tells how far loading went.
    if (text != _txtProgress->text()) GLog::Info("ApkLoading: " + text);
    _txtProgress->SetText(std::move(text));
  }
  // Tests the raw value, not the rounded text: 0.996 already shows as "100%" but does not end the
  // loading.
  if (value >= 1 && _endCallBackAction) DoCallback();
}

void ApkLoading::DoCallback() {
  // Taken out of the member before the call, so the callback can register a successor without it
  // being cleared afterwards, and cannot be run twice by a nested bar change.
  Action callback = std::move(_endCallBackAction);
  _endCallBackAction = nullptr;
  if (callback) callback();
}

void ApkLoading::OnDestroy() {
  _barTween.Kill(false);
  if (_loadBar) _loadBar->onValueChanged().RemoveListener(_barListener);
}

// The tween is stopped first, or it would move the bar again after the 0; the callback is dropped
// before the bar changes.
void ApkLoading::Reset() {
  _barTween.Kill(false);
  _endCallBackAction = nullptr;
  if (_loadBar) _loadBar->SetValue(0);
}

}  // namespace kova
