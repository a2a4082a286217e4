#include <gtest/gtest.h>

#include "host/client/client_host.h"
#include "host/client/first_scene.h"
#include "platform/app.h"
#include "platform/reflection/components_by_name.h"
#include "platform/testing.h"
#include "platform/ui.h"

namespace kova::host {
namespace {

using namespace kova::platform;

TEST(ClientOptionsTest, ParsesEveryOptionAndDefaultsAppdata) {
  ClientOptions o = ParseClientOptions({"--shipped", "s", "--data", "d", "--platform", "ios", "--screen", "1920x1080",
                                        "--fps", "30", "--frames", "5", "--fast", "--device", "dev.json"});
  EXPECT_EQ(o.shipped, "s");
  EXPECT_EQ(o.appdata, "d-appdata");
  EXPECT_EQ(o.platform, PlatformKind::IOS);
  EXPECT_EQ(o.screenWidth, 1920);
  EXPECT_EQ(o.screenHeight, 1080);
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(*o.frames, 5);
  EXPECT_TRUE(o.fast);
  EXPECT_EQ(o.device, "dev.json");
}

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
  };
  for (const auto& args : cases) {
    EXPECT_THROW(ParseClientOptions(args), ArgumentException) << ::testing::PrintToString(args);
  }
}

TEST(ClientHostTest, RunsTheFirstSceneForTheGivenFrames) {
  testing::TempFolder temp;
  ResetAppServices();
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
  bool sawLauncher = false;
  for (const auto& entry : Console::Recent()) sawLauncher |= entry.text.rfind("Launcher:", 0) == 0;
  EXPECT_TRUE(sawLauncher);
  ResetAppServices();
}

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
