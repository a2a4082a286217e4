/*
 * Checks the static KovaUIAgent calls, which pass textures, prefabs, shaders, sounds and open
 * checks on to hooks installed from outside. Some tests run with no hook or with one of their own;
 * the others create a ToolkitHost, which answers the calls and records them in lists the test then
 * compares. Hooks are shared static state, so a test that installs one by hand takes it off again
 * with an empty function. The last test turns to the host itself, its reference counts and its
 * delayed answers.
 */
#include "uikit/agent/kova_ui_agent.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/testing.h"
#include "tests/uikit/support/toolkit_host.h"

namespace kova {
namespace {

using platform::HideFlags;
using testing::ToolkitHost;

// Adds nothing to the engine fixture: each test creates its own ToolkitHost, which leaves room for
// tests that run without one.
class KovaUIAgentTest : public platform::testing::EngineFixture {};

TEST_F(KovaUIAgentTest, WithoutHooksEveryInvokerGivesItsInertAnswer) {
  int called = 0;
  KovaUIAgent::LoadUITexture("ui/bg", [&](const ItemVoPtr&) { ++called; });
  KovaUIAgent::LoadUIPrefab("ui/atlas", [&](const ItemVoPtr&) { ++called; });
  // Two frames give a delayed answer time to arrive, so a count of 0 means the callbacks were
  // dropped, not postponed.
  StepFrames(2);
  EXPECT_EQ(called, 0);
  EXPECT_EQ(KovaUIAgent::LoadShader("UI/Gray"), nullptr);
  // Without a hook the answer is true, so opening is allowed unless somebody installs a check that
  // says no.
  EXPECT_TRUE(KovaUIAgent::CheckOpen("bag", nullptr));
  KovaUIAgent::Dispose(nullptr);
  KovaUIAgent::PlaySound("click");
  KovaUIAgent::Info(platform::Value("line"), true);
  KovaUIAgent::EditorSetDirty(nullptr);
  EXPECT_FALSE(KovaUIAgent::IsEditorMode);
}

TEST_F(KovaUIAgentTest, InvokersPassArgumentsAndAnswersThrough) {
  ToolkitHost host;
  auto* object = platform::GameObject::Create("w");
  KovaUIAgent::Dispose(object);
  // The repeat is deliberate: both calls must show up in host.disposed, which proves the agent
  // does not filter duplicates. The host merely records the object, so it can still be used below.
  KovaUIAgent::Dispose(object);
  KovaUIAgent::PlaySound("ui_click");
  KovaUIAgent::Info(platform::Value(42), false);
  KovaUIAgent::EditorSetDirty(object);
  host.checkOpenAnswer = false;
  EXPECT_FALSE(KovaUIAgent::CheckOpen("shop", nullptr));
  EXPECT_EQ(KovaUIAgent::LoadShader("UI/Gray")->name(), "UI/Gray");

  EXPECT_EQ(host.disposed, (std::vector<platform::Object*>{object, object}));
  EXPECT_EQ(host.sounds, std::vector<std::string>{"ui_click"});
  EXPECT_EQ(host.infoLines, std::vector<std::string>{"42"});
  EXPECT_EQ(host.dirtied, std::vector<platform::Object*>{object});
  EXPECT_EQ(host.checkOpenKeys, std::vector<std::string>{"shop"});
}

// Setting a hook replaces the one before instead of adding to it: "a" reaches the first list, "b"
// the second, and "c" neither.
TEST_F(KovaUIAgentTest, AnEmptyHookUninstallsAndAReplacementTakesOver) {
  std::vector<std::string> first, second;
  KovaUIAgent::SetPlaySoundFun([&](const std::string& key) { first.push_back(key); });
  KovaUIAgent::PlaySound("a");
  KovaUIAgent::SetPlaySoundFun([&](const std::string& key) { second.push_back(key); });
  KovaUIAgent::PlaySound("b");
  // Besides being the case under test, this removes a lambda that refers to the local vectors
  // before they go out of scope.
  KovaUIAgent::SetPlaySoundFun({});
  KovaUIAgent::PlaySound("c");
  EXPECT_EQ(first, std::vector<std::string>{"a"});
  EXPECT_EQ(second, std::vector<std::string>{"b"});
}

TEST_F(KovaUIAgentTest, AHookFailureReachesTheCaller) {
  KovaUIAgent::SetCheckOpenFun([](const std::string&, CTabNavigation*) -> bool { throw std::runtime_error("no"); });
  EXPECT_THROW(KovaUIAgent::CheckOpen("x", nullptr), std::runtime_error);
  // Takes the throwing hook off, or it would stay in the static state after this test.
  KovaUIAgent::SetCheckOpenFun({});
}

TEST_F(KovaUIAgentTest, SharedMaterialsAreMadeOnceOverTheirShaders) {
  ToolkitHost host;
  platform::Material* gray = KovaUIAgent::grayMaterial();
  EXPECT_EQ(KovaUIAgent::grayMaterial(), gray);
  EXPECT_EQ(gray->shader()->name(), "UI/Gray");
  EXPECT_EQ(gray->hideFlags(), HideFlags::DontSave | HideFlags::NotEditable);
  // One lookup after two calls of grayMaterial() shows that the second call returned the kept
  // material without asking for the shader again.
  EXPECT_EQ(host.shaderLookups, std::vector<std::string>{"UI/Gray"});

  platform::Material* normal = KovaUIAgent::defalutMaterial();
  EXPECT_NE(normal, gray);
  EXPECT_EQ(normal->shader()->name(), "UI/Default");
  EXPECT_EQ(KovaUIAgent::defalutMaterial(), normal);
  EXPECT_EQ(host.shaderLookups, (std::vector<std::string>{"UI/Gray", "UI/Default"}));
}

TEST_F(KovaUIAgentTest, AMissingShaderGivesAMaterialWithoutOne) {
  ToolkitHost host;
  host.missingShaders = {"UI/Gray"};
  // The material itself must still be made, since the test reads shader() through it; just its
  // shader is null.
  EXPECT_EQ(KovaUIAgent::grayMaterial()->shader(), nullptr);
}

// The test host's own contract, which every widget test leans on.
TEST_F(KovaUIAgentTest, TestHostCountsReferencesAndAnswersOnALaterFrame) {
  ToolkitHost host(ToolkitHost::Answer::LaterFrame);
  platform::GameObject* prefab = ToolkitHost::MakePrefab("Atlas");
  host.AddPrefab("UI/Atlas", prefab);
  ItemVoPtr delivered;
  KovaUIAgent::LoadUIPrefab("UI/Atlas", [&](const ItemVoPtr& item) { delivered = item; });
  KovaUIAgent::LoadUIPrefab("UI/Missing", [&](const ItemVoPtr&) { FAIL() << "a missing path answered"; });
  // With LaterFrame nothing may arrive inside the call; the answer is due after the StepFrames(1)
  // below.
  EXPECT_EQ(delivered, nullptr);
  StepFrames(1);
  ASSERT_NE(delivered, nullptr);
  // The bundle name is the path in lower case with ".ab" added: "UI/Atlas" gives "ui/atlas.ab".
  EXPECT_EQ(delivered->abName, "ui/atlas.ab");
  EXPECT_EQ(host.references("UI/Atlas"), 0);  // a rejected handle takes nothing

  // getObject() and getInstance() together raise the count from 0 to 2. The two releases further
  // down, onRelease() and ReleaseInstance(), bring it back to 0.
  EXPECT_EQ(delivered->getObject(), prefab);
  auto* instance = dynamic_cast<platform::GameObject*>(delivered->getInstance());
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->activeSelf());
  EXPECT_EQ(host.references("UI/Atlas"), 2);
  delivered->onRelease();
  host.ReleaseInstance(instance);
  EXPECT_EQ(host.references("UI/Atlas"), 0);
  // The missing path is logged too, though its callback is never called.
  EXPECT_EQ(host.loads(), (std::vector<std::string>{"prefab:UI/Atlas", "prefab:UI/Missing"}));
}

}  // namespace
}  // namespace kova
