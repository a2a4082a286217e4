/*
 * Drives scene loads through registered builder functions and checks what is destroyed, kept,
 * built and reported. The fixture keeps two lists: builders and Recorder components write to log,
 * the load listener writes to loaded, so a test reads the order of events from them. Where a test
 * compares log as a whole, it clears it after its preparation, because entries from building the
 * first scene would otherwise be part of the comparison.
 */
#include <gtest/gtest.h>

#include "platform/testing.h"
#include "tests/platform/engine/recorder.h"

namespace kova::platform {
namespace {

using testing::ConsoleCapture;
using testing::EngineFixture;
using testing::Log;
using testing::Recorder;

class SceneTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The builder runs when the scene is loaded, not here, which is why "build Boot" marks the
    // moment of a load.
    SceneManager::RegisterScene("Boot", 0, [this] {
      log.push_back("build Boot");
      Recorder::On(GameObject::Create("Launcher"), log);
    });
    SceneManager::RegisterScene("Game", 1, [this] {
      log.push_back("build Game");
      GameObject::Create("Map");
    });
    SceneManager::AddSceneLoaded([this](Scene scene, LoadSceneMode mode) {
      loaded.push_back(scene.name() + "#" + std::to_string(scene.buildIndex()) +
                       (mode == LoadSceneMode::Single ? " single" : " additive"));
    });
  }
  Log log;
  Log loaded;
};

TEST_F(SceneTest, ObjectsKeptAcrossALoadSurviveAndTheOthersAreDestroyed) {
  SceneManager::LoadScene("Boot");
  GameObject* launcher = GameObject::Find("Launcher");
  ASSERT_NE(launcher, nullptr);
  // Passing a component keeps the whole object it sits on.
  DontDestroyOnLoad(launcher->GetComponent<Recorder>());
  // KeptChild is not marked itself; it survives because it hangs below the launcher.
  GameObject* keptChild = GameObject::Create("KeptChild");
  keptChild->transform()->SetParent(launcher->transform());
  Recorder::On(GameObject::Create("Temporary"), log);
  // A weak handle, so the destroyed object can still be asked about after the load.
  const Ref<GameObject> temporary = GameObject::Find("Temporary");
  log.clear();

  SceneManager::LoadScene(1);
  // Teardown comes before the new builder runs. The launcher has a Recorder too, so its absence
  // here shows it was not even disabled.
  EXPECT_EQ(log, (Log{"Temporary.OnDisable", "Temporary.OnDestroy", "build Game"}));
  EXPECT_FALSE(temporary);
  EXPECT_TRUE(launcher->IsAlive());
  EXPECT_EQ(launcher->scene().name(), "DontDestroyOnLoad");
  EXPECT_EQ(keptChild->scene(), launcher->scene());
  EXPECT_EQ(GameObject::Find("Launcher/KeptChild"), keptChild);
  EXPECT_NE(GameObject::Find("Map"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Game");
  // The scene that holds kept objects is not counted.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(loaded, (Log{"Boot#0 single", "Game#1 single"}));
}

TEST_F(SceneTest, AnAdditiveLoadKeepsTheLoadedScenesAndTheActiveOne) {
  SceneManager::LoadScene("Boot");
  const Scene boot = SceneManager::GetActiveScene();
  SceneManager::LoadScene("Game", LoadSceneMode::Additive);
  EXPECT_NE(GameObject::Find("Launcher"), nullptr);
  EXPECT_EQ(GameObject::Find("Map")->scene().name(), "Game");
  EXPECT_EQ(SceneManager::GetActiveScene(), boot);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetSceneAt(1).name(), "Game");
  EXPECT_EQ(loaded.back(), "Game#1 additive");
  SceneManager::LoadScene("Game");
  EXPECT_FALSE(boot.IsValid());
  EXPECT_EQ(GameObject::Find("Launcher"), nullptr);
}

TEST_F(SceneTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
  SceneManager::LoadScene("Boot");
  Recorder* launcher = GameObject::Find("Launcher")->GetComponent<Recorder>();
  // LoadScene only takes the request here: "asked" and LateUpdate still come before the launcher
  // is torn down.
  launcher->onUpdate = [&] {
    SceneManager::LoadScene("Game");
    log.push_back("asked");
  };
  log.clear();
  StepFrames(1);
  EXPECT_EQ(log, (Log{"Launcher.Start", "Launcher.Update", "asked", "Launcher.LateUpdate", "Launcher.OnDisable",
                      "Launcher.OnDestroy", "build Game"}));
}

TEST_F(SceneTest, UnknownScenesRaiseAndBuilderFailuresAreLogged) {
  EXPECT_THROW(SceneManager::LoadScene("Nowhere"), ArgumentException);
  EXPECT_THROW(SceneManager::LoadScene(7), ArgumentException);
  ConsoleCapture console;
  SceneManager::RegisterScene("Broken", 2, [] {
    GameObject::Create("Half");
    throw DecodingException("bad scene data");
  });
  // The builder's exception does not leave LoadScene: what it had created stays, and the listener
  // still hears of the load.
  SceneManager::LoadScene(2);
  EXPECT_EQ(console.Count(LogType::Exception), 1u);
  EXPECT_NE(GameObject::Find("Half"), nullptr);
  EXPECT_EQ(loaded.back(), "Broken#2 single");
}

TEST_F(SceneTest, FindIncludingInactiveReachesKeptObjects) {
  GameObject* kept = GameObject::Create("Shell");
  DontDestroyOnLoad(kept);
  kept->SetActive(false);
  SceneManager::LoadScene("Game");
  EXPECT_EQ(GameObject::Find("Shell"), nullptr);
  EXPECT_EQ(GameObject::FindIncludingInactive("Shell"), kept);
}

}  // namespace
}  // namespace kova::platform
