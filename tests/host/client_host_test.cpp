/*
 * Checks how command-line words become client options, and how a client built from those options
 * runs the first scene. The option tests call only the parser; the host tests parse options, build
 * a ClientHost and then either call Run or load the scene themselves. Application services are
 * process-wide, so the host tests reset them at the start and at the end. State that exists only
 * during a run is read by a hook on the Update step into locals, which are checked once Run has
 * returned.
 */
#include <gtest/gtest.h>

#include "host/client/client_host.h"
#include "host/client/first_scene.h"
#include "platform/app.h"
#include "platform/reflection/components_by_name.h"
#include "platform/testing.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "uikit/root/ui_root.h"
#include "uikit/util/kova_ui_util.h"

namespace kova::host {
namespace {

using namespace kova::platform;

TEST(ClientOptionsTest, ParsesEveryOptionAndDefaultsAppdata) {
  ClientOptions o = ParseClientOptions({"--shipped", "s", "--data", "d", "--platform", "ios", "--screen", "1920x1080",
                                        "--fps", "30", "--frames", "5", "--fast", "--device", "dev.json", "--offline",
                                        "--answer-alerts-after", "4"});
  EXPECT_EQ(o.shipped, "s");
  // No option sets this one: it is derived from the data folder, so "d" gives "d-appdata".
  EXPECT_EQ(o.appdata, "d-appdata");
  EXPECT_EQ(o.platform, PlatformKind::IOS);
  EXPECT_EQ(o.screenWidth, 1920);
  EXPECT_EQ(o.screenHeight, 1080);
  EXPECT_EQ(o.fps, 30);
  // The frame count is optional, and dereferencing it relies on --frames having been given.
  EXPECT_EQ(*o.frames, 5);
  EXPECT_TRUE(o.fast);
  EXPECT_EQ(o.device, "dev.json");
  EXPECT_TRUE(o.offline);
  // Three outcomes are told apart: an explicit count is kept, the bare --answer-alerts means 30,
  // and leaving both out gives 0.
  EXPECT_EQ(o.answerAlertsAfter, 4);
  EXPECT_EQ(ParseClientOptions({"--shipped", "s", "--data", "d", "--answer-alerts"}).answerAlertsAfter, 30);
  EXPECT_EQ(ParseClientOptions({"--shipped", "s", "--data", "d"}).answerAlertsAfter, 0);
}

// Each list is meant to have one fault, so the exception can be traced to it: a required folder
// left out, a value out of range or unreadable, --frames together with --seconds, an unknown
// option, or an option with no value after it. Zero is refused for --answer-alerts-after, as it is
// the value that stands for the option's absence.
TEST(ClientOptionsTest, RejectsWhatItCannotUse) {
  const std::vector<std::vector<std::string>> cases = {
      {"--data", "d"},
      {"--shipped", "s"},
      {"--shipped", "s", "--data", "d", "--platform", "windows"},
      {"--shipped", "s", "--data", "d", "--screen", "big"},
      {"--shipped", "s", "--data", "d", "--fps", "0"},
      {"--shipped", "s", "--data", "d", "--frames", "3", "--seconds", "1"},
      {"--shipped", "s", "--data", "d", "--verbose"},
      {"--shipped", "s", "--data"},
      {"--shipped", "s", "--data", "d", "--answer-alerts-after", "0"},
      // Numbers that never end a run: from_chars reads these, a finite check refuses them.
      {"--shipped", "s", "--data", "d", "--seconds", "nan"},
      {"--shipped", "s", "--data", "d", "--seconds", "inf"},
      {"--shipped", "s", "--data", "d", "--seconds", "-nan"},
      {"--shipped", "s", "--data", "d", "--seconds", "1e999"},
  };
  for (const auto& args : cases) {
    // The arguments are printed on failure because the loop would otherwise not show which list
    // was accepted.
    EXPECT_THROW(ParseClientOptions(args), ArgumentException) << ::testing::PrintToString(args);
  }
}

TEST(ClientHostTest, RunsTheFirstSceneForTheGivenFrames) {
  testing::TempFolder temp;
  ResetAppServices();
  // The console's entries outlast a single test, so they are cleared here; a banner found below
  // must come from this run.
  Console::Reset();
  ClientOptions options = ParseClientOptions(
      {"--shipped", "sample", "--data", (temp / "data").string(), "--builtin", "sample/builtin", "--fast", "--frames", "3",
       "--platform", "editor"});
  ClientHost client(options);
  EXPECT_EQ(client.Run(), 0);
  EXPECT_EQ(Time::frameCount(), 3);
  EXPECT_TRUE(client.engine().HasQuit());
  EXPECT_EQ(Application::Platform(), PlatformKind::Editor);
  EXPECT_EQ(Resources::builtinFolder(), "sample/builtin");
  // The real Launcher added Main, which wrote the start banner to the editor's console.
  bool sawBanner = false;
  // The result is accumulated with |=, so one matching entry is enough, wherever it stands.
  for (const auto& entry : Console::Recent()) sawBanner |= entry.text.find("game_start") != std::string::npos;
  EXPECT_TRUE(sawBanner);
  ResetAppServices();
}

// Run is never called here. The objects must exist as soon as LoadScene returns, without a frame
// having been stepped.
TEST(ClientHostTest, FirstSceneHoldsTheBootObjectAndUIRoot) {
  testing::TempFolder temp;
  ResetAppServices();
  ClientOptions options = ParseClientOptions({"--shipped", "sample", "--data", (temp / "data").string(), "--fast",
                                              "--frames", "0"});
  ClientHost client(options);
  SceneManager::LoadScene(kFirstSceneName);
  GameObject* boot = GameObject::Find(kBootObjectName);
  ASSERT_NE(boot, nullptr);
  EXPECT_NE(GetComponent(*boot, "Launcher"), nullptr);
  EXPECT_NE(GameObject::Find("UIRoot"), nullptr);
  EXPECT_EQ(EventSystem::current(), GameObject::Find("EventSystem")->GetComponent<EventSystem>());
  ResetAppServices();
}

TEST(ClientHostTest, TheFirstScenesUIRootRegistersAndFitsTheGivenScreen) {
  struct Case {
    const char* screen;
    float match;
    Vector2 offset;
  };
  // The design size is 1334x750. At 2048x1536, matching the width makes the canvas 1536 * 1334 /
  // 2048 = 1000.5 units high, and half of the 250.5 beyond 750 is 125.25. At 2340x1080, matching
  // the height makes it 2340 * 750 / 1080 = 1625 units wide. The expected 62.5 is half of what
  // exceeds 1500, not half of what exceeds 1334.
  const Case cases[] = {
      {"1334x750", 0, {0, 0}},
      {"2340x1080", 1, {62.49994f, 0}},
      {"2048x1536", 0, {0, 125.25f}},
  };
  for (const Case& c : cases) {
    testing::TempFolder temp;
    ResetAppServices();
    // The offset is static and would otherwise carry over from the previous screen.
    kova::UIRoot::offset = {};
    ClientOptions options = ParseClientOptions(
        {"--shipped", "sample", "--data", (temp / "data").string(), "--fast", "--frames", "2", "--screen", c.screen});
    ClientHost client(options);
    // What the running client's first frame sees.
    bool registered = false, cameraIsTheChilds = false, onUILayer = false;
    // Minus one is no expected result, so if the hook never runs or finds no scaler, the
    // comparisons after the run fail.
    float match = -1;
    Vector2 offset{-1, -1};
    // The hook writes to locals of this loop pass by reference, so it may run only while they are
    // alive, which is during Run below.
    client.engine().AddFrameHook(FrameStep::Update, [&] {
      // The second frame of the run would only repeat the measurement.
      if (Time::frameCount() != 1) return;
      GameObject* uiRoot = GameObject::Find("UIRoot");
      Transform* cameraObject = uiRoot != nullptr ? uiRoot->transform()->Find("Camera") : nullptr;
      registered = uiRoot != nullptr && kova::UIRoot::_instance && kova::UIRoot::root.Get() == uiRoot &&
                   kova::UIRoot::rootTransform.Get() == uiRoot->transform();
      cameraIsTheChilds = cameraObject != nullptr && kova::UIRoot::rootCamera &&
                          kova::UIRoot::rootCamera.Get() == cameraObject->GetComponent<Camera>();
      onUILayer = cameraObject != nullptr && uiRoot->layer() == 5 && cameraObject->gameObject()->layer() == 5;
      // A missing scaler is not dereferenced; match then keeps its -1 and fails the check below.
      if (CanvasScaler* scaler = kova::UIRoot::rootScaler.Get()) {
        match = scaler->matchWidthOrHeight();
        EXPECT_EQ(scaler->uiScaleMode(), CanvasScaler::ScaleMode::ScaleWithScreenSize) << c.screen;
        EXPECT_EQ(scaler->referenceResolution(), Vector2(1334, 750)) << c.screen;
      }
      offset = kova::UIRoot::offset;
      // The UI camera sees the root canvas: a point 100 pixels right of the screen's centre
      // lies 100 pixels' worth of design units right of the root's centre.
      Canvas::ForceUpdateCanvases();
      if (RectTransform* rootRect = kova::UIRoot::rootTransform.Get()) {
        const Vector2 local = kova::KovaUIUtil::ScreenToLocal(
            rootRect, Vector2(Screen::Width() / 2.0f + 100, Screen::Height() / 2.0f));
        // Scales 100 pixels by canvas units per pixel: 100 * 1334 / 1334 = 100 on the first screen
        // and 100 * 1334 / 2048, about 65.1, on the third.
        const float unitsPer100Pixels = 100 * rootRect->rect().width / Screen::Width();
        EXPECT_NEAR(local.x, unitsPer100Pixels, 0.1) << c.screen;
        EXPECT_NEAR(local.y, 0, 0.1) << c.screen;
      }
    });
    EXPECT_EQ(client.Run(), 0) << c.screen;
    EXPECT_TRUE(registered) << c.screen;
    EXPECT_TRUE(cameraIsTheChilds) << c.screen;
    EXPECT_TRUE(onUILayer) << c.screen;
    EXPECT_EQ(match, c.match) << c.screen;
    EXPECT_FLOAT_EQ(offset.x, c.offset.x) << c.screen;
    EXPECT_FLOAT_EQ(offset.y, c.offset.y) << c.screen;
    EXPECT_FALSE(kova::UIRoot::_instance) << c.screen;  // released when the run tore the scene down
  }
  // Leaves the static offset at zero for whichever test runs next in this process.
  kova::UIRoot::offset = {};
  ResetAppServices();
}

// The limit of 1000 frames only bounds the run if the request is ignored. Ending with a frame
// count of exactly 4 shows that the frame making the request is finished and no further one is
// started.
TEST(ClientHostTest, AStopRequestQuitsAfterTheCurrentFrame) {
  testing::TempFolder temp;
  ResetAppServices();
  ClientOptions options =
      ParseClientOptions({"--shipped", "sample", "--data", (temp / "data").string(), "--fast", "--frames", "1000"});
  ClientHost client(options);
  client.engine().AddFrameHook(FrameStep::Update, [] {
    if (Time::frameCount() == 4) ClientHost::RequestStop();
  });
  EXPECT_EQ(client.Run(), 0);
  EXPECT_EQ(Time::frameCount(), 4);
  EXPECT_TRUE(Application::QuitRequested());
  ResetAppServices();
}

}  // namespace
}  // namespace kova::host
