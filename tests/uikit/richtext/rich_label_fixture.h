// A rich-text label on a screen canvas: 200 x 100, centred (local (0, 0) is screen (667, 375)),
// the built-in fixed-metric font at size 20 (Latin advances 10, full-width 20, lines 24 high),
// an atlas "A" with the 20 x 20 sprite "x", and the emoji table "EMoji.CEmoji" with "&1;" playing
// frames e_1 to e_3 at 10 a second.
#pragma once

#include "platform/ui.h"
#include "tests/uikit/support/toolkit_lua_fixture.h"
#include "tests/uikit/widgets/atlas_samples.h"
#include "uikit/richtext/c_emoji.h"
#include "uikit/richtext/c_rich_label.h"

namespace kova::testing {

class RichLabelFixture : public ToolkitLuaFixture {
 protected:
  void SetUp() override {
    ToolkitLuaFixture::SetUp();
    canvas = MakeCanvas();
    label = MakeWidget<CRichLabel>("Chat", canvas->transform(), {200, 100});
    label->SetFontSize(20);
    AddAtlas(host(), "A", {{"x", 20, 20}});
    platform::GameObject* table = ToolkitHost::MakePrefab("EMoji");
    auto* emoji = table->AddComponent<CEmoji>();
    emoji->atlas = AddAtlas(host(), "Emo", {{"e_1", 16, 16}, {"e_2", 16, 16}, {"e_3", 16, 16}});
    emoji->AddEmoji("&1;", "e_", 10);
    host().AddPrefab("EMoji.CEmoji", table);
    StepFrames(1);  // the label's start: the underline samples its glyph
  }
  // Lays the label out now and gives its mesh.
  const platform::UIMesh& Mesh() {
    label->Rebuild();
    return label->mesh();
  }

  platform::Canvas* canvas = nullptr;
  CRichLabel* label = nullptr;
};

}  // namespace kova::testing
