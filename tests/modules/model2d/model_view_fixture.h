// The character-model view's fixture: the sample model (sample/bundles/Model2D) and its demo
// screen (sample/bundles/UI/ModelDemo) packed into
// real bundles, served by the real asset pipeline, and a view on its own object with a camera,
// shown by a CTexture widget on an overlay canvas that takes pointer events.
#pragma once

#include <filesystem>
#include <string>

#include "modules/model2d/model2d_graphic.h"
#include "platform/model2d.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "runtime/assets/res_pool.h"
#include "tests/runtime/support/asset_fixture.h"

namespace kova::testing {

class ModelViewFixture : public AssetFixture {
 protected:
  static constexpr const char* kTexture0 = "model2d/servant/hero01/hero01.1024/texture_00.ab";
  static constexpr const char* kTexture1 = "model2d/servant/hero01/hero01.1024/texture_01.ab";

  void SetUp() override {
    platform::Input::Reset();
    AssetFixture::SetUp();
    platform::LayeredModelRuntime::Init();
    const auto source = std::filesystem::path(Shipped()).parent_path() / "model_src";
    std::filesystem::create_directories(source / "Model2D");
    std::filesystem::copy("sample/bundles/Model2D", source / "Model2D", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(source / "UI/ModelDemo");
    std::filesystem::copy("sample/bundles/UI/ModelDemo", source / "UI/ModelDemo", std::filesystem::copy_options::recursive);
    platform::BundlePacker::Pack(source, Shipped());
    platform::GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
  }
  void TearDown() override {
    platform::LayeredModelRuntime::Dispose();
    AssetFixture::TearDown();
    platform::Input::Reset();
  }

  // A view with a `size` x `size` render texture; `withCamera` false leaves ShowCamera unset.
  Model2DGraphic* MakeView(int size = 48, bool withCamera = true) {
    auto* canvasRect = platform::GameObject::Create("Canvas")->AddComponent<platform::RectTransform>();
    canvasRect->gameObject()->AddComponent<platform::Canvas>();
    canvasRect->gameObject()->AddComponent<platform::GraphicRaycaster>();
    auto* showRect = platform::GameObject::Create("Show")->AddComponent<platform::RectTransform>();
    showRect->SetParent(canvasRect, false);
    widget = showRect->gameObject()->AddComponent<CTexture>();
    platform::GameObject* object = platform::GameObject::Create("ModelView");
    object->AddComponent<platform::RectTransform>();
    object->SetActive(false);
    camera = object->AddComponent<platform::Camera>();
    camera->SetClearFlags(platform::CameraClearFlags::SolidColor);
    camera->SetBackgroundColor({0, 0, 0, 0});
    auto* view = object->AddComponent<Model2DGraphic>();
    view->ShowTexture = widget;
    if (withCamera) view->ShowCamera = camera;
    view->RenderWidth = size;
    view->RenderHeight = size;
    object->SetActive(true);
    return view;
  }

  // Frames until the view holds a model with both textures bound.
  bool LoadSample(Model2DGraphic* view) {
    view->SetPath("hero01");
    return StepUntilDone([&] { return view->Model2DModel() != nullptr && References(kTexture0) == 1 && References(kTexture1) == 1; });
  }
  static int References(const char* bundle) {
    const AssetVOPtr vo = ResPool::GetAssetVO(bundle);
    return vo ? vo->refCount() : 0;
  }
  int Loads(const std::string& bundle) const {
    return static_cast<int>(std::count(loads_.begin(), loads_.end(), bundle));
  }

  CTexture* widget = nullptr;
  platform::Camera* camera = nullptr;
};

}  // namespace kova::testing
