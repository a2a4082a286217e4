// The console window's fixture: the console's fixture with the sample's console template packed
// into a shipped resource folder and read through the real asset pipeline (bundle mode), an
// overlay canvas "UIRoot", an event system for real clicks, and lookups of the window's parts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "debugtools/console/debug_console.h"
#include "debugtools/console/debug_console_view.h"
#include "foundation/system_config.h"
#include "platform/bundles.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/assets/load_data_pool.h"
#include "runtime/assets/loader_config_manager.h"
#include "runtime/assets/loader_util.h"
#include "runtime/assets/mass_loader.h"
#include "runtime/entry/game_object_util.h"
#include "tests/debugtools/console/console_fixture.h"
#include "uikit/uikit.h"

namespace kova::testing {

class ConsoleWindowFixture : public ConsoleFixture {
 protected:
  static constexpr const char* kTemplateFolder = "UI/Login/Prefabs/DebugConsole";

  static void SetUpTestSuite() {
    packed_ = new platform::testing::TempFolder();
    platform::testing::TempFolder source;
    const std::filesystem::path into = source.Path() / kTemplateFolder;
    std::filesystem::create_directories(into);
    std::filesystem::copy(std::filesystem::path("sample/bundles") / kTemplateFolder, into);
    platform::BundlePacker::Pack(source.Path(), packed_->Path());
  }
  static void TearDownTestSuite() {
    delete packed_;
    packed_ = nullptr;
  }

  void SetUp() override {
    ConsoleFixture::SetUp();
    platform::Input::Reset();
    ResetAssetTables();
    savedFromAB_ = SystemConfig::IsResFromAB();
    savedPackIn_ = SystemConfig::ResPathPackIn();
    savedPackOut_ = SystemConfig::ResPathPackOut();
    SystemConfig::SetIsResFromAB(true);
    SystemConfig::SetResPathPackIn(packed_->Path().string());
    SystemConfig::SetResPathPackOut(downloaded_.Path().string());
    platform::GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
    auto* root = platform::GameObject::Create("UIRoot")->AddComponent<platform::RectTransform>();
    root->gameObject()->AddComponent<platform::Canvas>();
    root->gameObject()->AddComponent<platform::GraphicRaycaster>();
    uiRoot_ = root->gameObject();
  }
  void TearDown() override {
    LoopManager::RemoveFromSecond(Key(std::string("ShowServerTime")));
    ResetAssetTables();
    SystemConfig::SetIsResFromAB(savedFromAB_);
    SystemConfig::SetResPathPackIn(savedPackIn_);
    SystemConfig::SetResPathPackOut(savedPackOut_);
    ConsoleFixture::TearDown();
    platform::Input::Reset();
  }

  console::DebugConsoleView& Window() { return *console::DebugConsoleView::Instance(); }

  // Show, then frames until the template has arrived and the console is built.
  void ShowBuilt() {
    Window().Show();
    ASSERT_TRUE(StepUntil([this] { return Window().HasInit(); })) << "the console template never arrived";
    StepFrames(2);
  }
  // Built, with the store initialised, and the window part opened by its enter button.
  void OpenWindow() {
    ShowBuilt();
    Click(Button("Btn_Enter"));
    ASSERT_TRUE(Window().IsShow());
  }

  template <class T>
  T* Part(const char* name, const char* type) {
    return dynamic_cast<T*>(GameObjectUtil::GetChildComponent(Window().debugConsole()->transform(), name, type));
  }
  CButton* Button(const char* name) { return Part<CButton>(name, "CButton"); }
  CList* List(const char* name) { return Part<CList>(name, "CList"); }
  CTextInput* Input(const char* name) { return Part<CTextInput>(name, "CTextInput"); }
  platform::GameObject* Object(const char* name) {
    return GameObjectUtil::GetChildObjByName(Window().debugConsole()->transform(), name);
  }

  // A real click (down, then up a frame later) at the centre of the widget on screen.
  void Click(platform::Component* widget) {
    ASSERT_NE(widget, nullptr);
    const auto* rect = dynamic_cast<platform::RectTransform*>(widget->transform());
    ASSERT_NE(rect, nullptr);
    const auto corners = rect->GetWorldCorners();
    const platform::Vector2 at =
        platform::RectTransformUtility::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    platform::testing::PointerDown(0, at);
    StepFrames(1);
    platform::testing::PointerUp(0);
    StepFrames(1);
  }

  // The texts of the messages the list holds, in order.
  static std::vector<std::string> Rows(const CList& list) {
    std::vector<std::string> rows;
    for (const platform::Value& row : list.DataProvider()) {
      const auto* msg = row.AsObject<console::DebugConsoleMsg>();
      rows.push_back(msg != nullptr ? msg->msg : "?");
    }
    return rows;
  }
  // The texts the drawn rows of a list show in their "Txt" labels, in data order (a parked row,
  // which the list keeps far outside its view, is not drawn).
  static std::vector<std::string> Drawn(const CList& list) {
    std::vector<std::pair<int, std::string>> drawn;
    for (const auto& render : list.DrawingRenders()) {
      CBaseRender* view = render->Render();
      if (view == nullptr || !view->gameObject()->activeSelf() || view->rectTransform()->anchoredPosition().x >= 10000)
        continue;
      auto* txt = dynamic_cast<CLabel*>(GameObjectUtil::GetChildComponent(view->transform(), "Txt", "CLabel"));
      drawn.emplace_back(view->Index, txt != nullptr ? txt->text() : "?");
    }
    std::sort(drawn.begin(), drawn.end());
    std::vector<std::string> texts;
    for (auto& [index, text] : drawn) texts.push_back(text);
    return texts;
  }
  // Logs warnings "m0".."m<n-1>" into the store.
  void LogWarnings(int n, const std::string& stem = "m") {
    for (int i = 0; i < n; ++i) Console().HandleLog(stem + std::to_string(i), "", platform::LogType::Warning);
  }

  platform::GameObject* uiRoot_ = nullptr;

 private:
  static void ResetAssetTables() {
    MassLoader::Reset();
    LoadDataPool::Dispose();
    ResPool::Destroy();
    LoaderConfigManager::Reset();
    LoaderUtil::Reset();
    AssetLoader::Reset();
  }

  static inline platform::testing::TempFolder* packed_ = nullptr;
  platform::testing::TempFolder downloaded_;
  bool savedFromAB_ = false;
  std::string savedPackIn_;
  std::string savedPackOut_;
};

}  // namespace kova::testing
