/*
 * Checks an emoji table and the sprite animation that plays its frames. The table keeps two
 * parallel lists, and a lookup turns one key and its "prefix#rate" value into an object that later
 * lookups share. The animation collects the atlas sprites whose names start with the prefix and
 * moves through them as engine frames pass time to it.
 */
#include "uikit/richtext/c_emoji.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/uikit/support/toolkit_fixture.h"
#include "tests/uikit/widgets/atlas_samples.h"
#include "uikit/richtext/c_sprite_animation.h"

namespace kova {
namespace {

class CEmojiTest : public testing::ToolkitFixture {};

TEST_F(CEmojiTest, TheTableCachesLookupsAndReadsOnlyWholePairs) {
  auto* table = platform::GameObject::Create("EMoji")->AddComponent<CEmoji>();
  table->keyList = {"smile", "cry", "lonely"};
  table->valueList = {"a#8", "b_"};  // "lonely" has no value; "cry" has no rate
  std::shared_ptr<Emoji> smile = table->GetEmoji("smile");
  ASSERT_NE(smile, nullptr);
  EXPECT_EQ(smile->prefix, "a");
  EXPECT_EQ(smile->fps, 8);
  EXPECT_EQ(table->GetEmoji("cry")->fps, 0);
  EXPECT_EQ(table->GetEmoji("lonely"), nullptr);
  // The edit rewrites the list entry to "z#3", but "smile" was already looked up, so the cached
  // object with prefix "a" is still what GetEmoji returns.
  table->ChangeEmoji("smile", "z", 3);
  EXPECT_EQ(table->GetEmoji("smile"), smile);
  EXPECT_EQ(table->GetEmoji("smile")->prefix, "a");
  table->ChangeEmoji("lonely", "q", 1);  // no pair: nothing
  table->AddEmoji("smile", "x", 1);
  table->AddEmoji("new", "n", 12);
  // Adding the existing "smile" changed nothing. "new" went in at index 2 of both lists, the
  // number of whole pairs, so it lines up with "n#12" and the unpaired "lonely" moves back.
  EXPECT_EQ(table->keyList, (std::vector<std::string>{"smile", "cry", "new", "lonely"}));
  EXPECT_EQ(table->valueList, (std::vector<std::string>{"z#3", "b_", "n#12"}));
  table->RemoveEmoji("lonely");
  table->RemoveEmoji("cry");
  EXPECT_EQ(table->keyList, (std::vector<std::string>{"smile", "new", "lonely"}));
  EXPECT_EQ(table->valueList, (std::vector<std::string>{"z#3", "n#12"}));
}

struct FrameCase {
  bool loop;
  // Sprite shown after each frame of 0.07 s (10 frames a second).
  std::vector<std::string> shown;
  bool playingAtEnd;
};

// At 10 frames a second a sprite lasts 0.1 s. Steps of 0.07 s add up to 0.07 (a_1), 0.14 (a_2,
// 0.04 left), 0.11 (a_3, 0.01 left), 0.08 (a_3) and 0.15, where the loop wraps to a_1 and the
// other case stops.
TEST_F(CEmojiTest, FramesAdvanceWithTimeOnePerEngineFrame) {
  const std::vector<FrameCase> cases = {
      {true, {"a_1", "a_2", "a_3", "a_3", "a_1", "a_2", "a_2", "a_3"}, true},
      {false, {"a_1", "a_2", "a_3", "a_3", "a_3", "a_3", "a_3", "a_3"}, false},
  };
  // The a_ sprites are added out of order, so the Frames() check below proves the names are
  // sorted.
  CAtlas* atlas = testing::AddAtlas(host(), "Emo", {{"a_3", 10, 10}, {"a_1", 10, 10}, {"a_2", 20, 12}, {"b_1", 5, 5}});
  platform::Canvas* canvas = MakeCanvas();
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.loop);
    auto* sprite = MakeWidget<CSprite>("Pic", canvas->transform());
    sprite->SetAtlas(atlas);
    sprite->SetSpriteName("a_1");
    auto* animation = sprite->gameObject()->AddComponent<CSpriteAnimation>();
    animation->SetFramesPerSecond(10);
    animation->SetLoop(c.loop);
    animation->SetNamePrefix("a_");
    EXPECT_EQ(animation->Frames(), (std::vector<std::string>{"a_1", "a_2", "a_3"}));
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      StepFrames(1, 0.07);
      shown.push_back(sprite->SpriteName());
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(animation->IsPlaying(), c.playingAtEnd);
  }
}

TEST_F(CEmojiTest, ALongFrameAdvancesOneFrameAndASingleMatchShowsAtOnce) {
  CAtlas* atlas = testing::AddAtlas(host(), "Emo", {{"a_1", 10, 10}, {"a_2", 10, 10}, {"a_3", 10, 10}, {"b_1", 30, 40}});
  platform::Canvas* canvas = MakeCanvas();
  auto* sprite = MakeWidget<CSprite>("Pic", canvas->transform());
  sprite->SetAtlas(atlas);
  auto* animation = sprite->gameObject()->AddComponent<CSpriteAnimation>();
  animation->SetFramesPerSecond(10);
  animation->SetNamePrefix("a_");
  // 0.35 s is worth three advances, but one engine frame makes one. The unused 0.25 s is kept,
  // which is why 0.01 s more is enough for a_3.
  StepFrames(1, 0.35);
  EXPECT_EQ(sprite->SpriteName(), "a_2");
  StepFrames(1, 0.01);
  EXPECT_EQ(sprite->SpriteName(), "a_3");
  // With one matching sprite there is nothing to play, so it is shown without an engine frame, and
  // the widget takes the sprite's own 30 x 40 size.
  animation->SetNamePrefix("b_");
  EXPECT_EQ(sprite->SpriteName(), "b_1");
  EXPECT_EQ(sprite->Size(), platform::Vector2(30, 40));
  animation->SetNamePrefix("");
  EXPECT_EQ(animation->Frames().size(), 4u);
}

}  // namespace
}  // namespace kova
