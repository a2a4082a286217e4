// Video events from a clip packed in a real bundle, from a missing clip, and a relay without a
// player.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "modules/components/video_callback.h"
#include "platform/bundles.h"
#include "platform/console.h"
#include "platform/media.h"
#include "platform/testing.h"

namespace kova {
namespace {

// Events are collected as text in the order they arrive, so one vector shows both which callbacks
// ran and when.
class VideoEvents : public platform::testing::EngineFixture {
 protected:
  // A player with a relay that notes every event.
  VideoCallback* Relay(platform::VideoClip* clip) {
    platform::GameObject* object = platform::GameObject::Create("Video");
    // The object stays inactive until the clip is set and both components are there, so that
    // neither starts up half configured. The callbacks can follow activation because no event
    // fires inside that call.
    object->SetActive(false);
    auto* player = object->AddComponent<platform::VideoPlayer>();
    player->clip = clip;
    auto* relay = object->AddComponent<VideoCallback>();
    object->SetActive(true);
    relay->AddPrepared([this] { events_.push_back("prepared"); });
    relay->AddEnd([this] { events_.push_back("end"); });
    relay->AddError([this](const std::string& message) { events_.push_back("error: " + message); });
    return relay;
  }
  std::vector<std::string> events_;
};

TEST_F(VideoEvents, AClipFromABundlePreparesAndEndsOnTheEngineClock) {
  platform::testing::TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "in/Video/Intro");
  // Five frames at 10 per second give the length of 0.5 s checked below.
  std::ofstream(folder.Path() / "in/Video/Intro/intro.video.json") << R"({"frameRate": 10, "frameCount": 5})";
  platform::BundlePacker::Pack(folder.Path() / "in", folder.Path() / "out");
  // The packer names the bundle after its folder in lower case, so Video/Intro is found at
  // video/intro.ab.
  platform::AssetBundle* bundle = platform::AssetBundle::LoadFromFile((folder.Path() / "out/video/intro.ab").string());
  ASSERT_NE(bundle, nullptr);
  auto* clip = bundle->LoadAsset<platform::VideoClip>("intro");
  ASSERT_NE(clip, nullptr);
  EXPECT_DOUBLE_EQ(clip->length(), 0.5);

  Relay(clip);
  EXPECT_TRUE(events_.empty());  // nothing inside the call that made it
  StepFrames(1, 0.1);
  EXPECT_EQ(events_, (std::vector<std::string>{"prepared"}));
  // The first step only prepares the clip. Four more steps of 0.1 s bring playback to 0.4 s, short
  // of the end; the next one reaches 0.5.
  StepFrames(4, 0.1);
  EXPECT_EQ(events_.size(), 1u);
  StepFrames(1, 0.1);
  EXPECT_EQ(events_, (std::vector<std::string>{"prepared", "end"}));
  StepFrames(10, 0.1);
  EXPECT_EQ(events_.size(), 2u);  // not looping: it stopped
  // Passing true also destroys the assets loaded from the bundle, so this waits until the clip is
  // no longer needed.
  bundle->Unload(true);
}

TEST_F(VideoEvents, AMissingClipRaisesTheErrorWithAMessageAndRemovedCallbacksHearNothing) {
  VideoCallback* relay = Relay(nullptr);
  StepFrames(1);
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_NE(events_[0].find("error: VideoPlayer on 'Video' has no clip"), std::string::npos) << events_[0];
  relay->RemoveError();
  // Playing again without a clip would report the error again; the unchanged count shows that the
  // removed callback is not called.
  relay->vPlayer->Play();
  StepFrames(1);
  EXPECT_EQ(events_.size(), 1u);
}

TEST_F(VideoEvents, ARelayWithoutAPlayerWarnsAndSubscribesNothing) {
  platform::Console::ClearRecent();
  platform::GameObject::Create("Lonely")->AddComponent<VideoCallback>();
  ASSERT_FALSE(platform::Console::Recent().empty());
  EXPECT_NE(platform::Console::Recent().back().text.find("finds no video player"), std::string::npos);
}

TEST_F(VideoEvents, ABadDescriptorIsRefused) {
  // In turn: a zero frame rate, no frame count, a fractional frame count, and a JSON array in
  // place of an object.
  for (const char* bad : {R"({"frameRate": 0, "frameCount": 5})", R"({"frameRate": 10})", R"({"frameRate": 10, "frameCount": 1.5})", "[]"}) {
    EXPECT_THROW(platform::VideoClip::Parse(bad, "bad.video.json"), platform::FormatException) << bad;
  }
}

}  // namespace
}  // namespace kova
