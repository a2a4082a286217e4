// Clones of the emoji table, a frame animation and a rich-text label keep what their templates
// author (the table's lists and atlas, the animation's rate, prefix and loop, the label's
// alignment).
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/uikit/richtext/rich_label_fixture.h"
#include "uikit/richtext/c_sprite_animation.h"

namespace kova {
namespace {

class RichTextTemplateTest : public testing::RichLabelFixture {};

TEST_F(RichTextTemplateTest, ClonesKeepTheAuthoredFields) {
  platform::GameObject* object = MakeRect("Authored", canvas->transform())->gameObject();
  auto* table = object->AddComponent<CEmoji>();
  CAtlas* atlas = testing::AddAtlas(host(), "T", {{"t_1", 4, 4}});
  table->atlas = atlas;
  table->AddEmoji("&9;", "t_", 12);
  auto* animation = object->AddComponent<CSpriteAnimation>();
  animation->SetFramesPerSecond(7);
  animation->SetNamePrefix("t_");
  animation->SetLoop(false);
  label->SetAlign(AlignType::Top);
  label->underLineOffY = 3;

  auto* tableClone = platform::Instantiate(*object)->GetComponent<CEmoji>();
  EXPECT_EQ(tableClone->keyList, table->keyList);
  EXPECT_EQ(tableClone->valueList, table->valueList);
  EXPECT_EQ(tableClone->atlas.Get(), atlas);
  auto* animationClone = tableClone->GetComponent<CSpriteAnimation>();
  EXPECT_EQ(animationClone->FramesPerSecond(), 7);
  EXPECT_EQ(animationClone->NamePrefix(), "t_");
  EXPECT_FALSE(animationClone->Loop());
  auto* labelClone = platform::Instantiate(*label->gameObject())->GetComponent<CRichLabel>();
  EXPECT_EQ(labelClone->Align(), AlignType::Top);
  EXPECT_EQ(labelClone->underLineOffY, 3);
}

}  // namespace
}  // namespace kova
