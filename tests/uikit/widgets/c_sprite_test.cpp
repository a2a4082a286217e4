/*
 * Checks how a sprite widget turns a path such as "common.a" into a shown sprite, and that the
 * host's reference counts come out even afterwards. The fixture registers two atlases with the
 * test host; a path makes the widget request an atlas template, the host answers, and the widget
 * looks the sprite up by name. Tests on SpriteLoadTest run with immediate and with delayed
 * answers, so they call Deliver after setting a path and before checking. The remaining tests
 * cover stale deliveries, directly assigned atlases, drawing, sizes and raycasts.
 */
#include "uikit/widgets/c_sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/reflection.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "tests/uikit/widgets/atlas_samples.h"
#include "uikit/agent/kova_ui_agent.h"

namespace kova {
namespace {

using platform::Vector2;
using testing::AddAtlas;
using testing::AtlasTemplatePath;
using testing::ToolkitHost;

// Gives an empty string when no sprite is shown, so a failed lookup turns up as a name mismatch
// instead of a null dereference.
std::string ShownName(const CSprite* sprite) { return sprite->sprite() != nullptr ? sprite->sprite()->name() : ""; }

// A canvas, the atlases "common" (a 40x20, b 30x30) and "icons" (big.1), and a sprite widget.
class SpriteFixture : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
    common = AddAtlas(host(), "common", {{"a", 40, 20}, {"b", 30, 30}});
    icons = AddAtlas(host(), "icons", {{"big.1", 50, 50}});
    widget = MakeWidget<CSprite>("Icon", canvas->transform());
  }
  // Answers the loads held for later, in LaterFrame mode; nothing is held otherwise.
  void Deliver() { host().DeliverPending(); }
  // The host counts references by template path, so the atlas name is converted first.
  int Refs(const std::string& atlas) { return host().references(AtlasTemplatePath(atlas)); }

  platform::Canvas* canvas = nullptr;
  CAtlas* common = nullptr;
  CAtlas* icons = nullptr;
  CSprite* widget = nullptr;
};

// Every loader rule holds whether the host answers inside the load call or on a later frame.
class SpriteLoadTest : public SpriteFixture, public ::testing::WithParamInterface<ToolkitHost::Answer> {
 protected:
  // The mode is set after the atlases are registered and the widget is built, and before a test
  // requests its first path.
  void SetUp() override {
    SpriteFixture::SetUp();
    host().SetAnswer(GetParam());
  }
};

// Runs each TEST_P of this suite twice, once per answer mode.
INSTANTIATE_TEST_SUITE_P(BothLoaderModes, SpriteLoadTest,
                         ::testing::Values(ToolkitHost::Answer::InsideCall, ToolkitHost::Answer::LaterFrame));

TEST_P(SpriteLoadTest, PathLoadsTheAtlasOnceAndLooksSpritesUpInIt) {
  widget->SetPath("common.a");
  Deliver();
  EXPECT_EQ(ShownName(widget), "a");
  EXPECT_EQ(widget->Atlas(), common);
  EXPECT_EQ(widget->Size(), (Vector2{40, 20}));  // autoSnap
  EXPECT_EQ(Refs("common"), 1);

  widget->SetPath("common.b");
  Deliver();
  EXPECT_EQ(ShownName(widget), "b");
  // Two paths into the same atlas make one request: the second is served from the atlas the widget
  // already holds, and the count stays at 1.
  EXPECT_EQ(host().loads(), std::vector<std::string>{"prefab:UI/common/Prefabs/common"});
  EXPECT_EQ(Refs("common"), 1);
}

TEST_P(SpriteLoadTest, TheSpriteNameMayHoldFurtherDots) {
  // The path is split at its first dot, giving the atlas "icons" and the sprite "big.1". A split
  // at the last dot would ask for an atlas called "icons.big".
  widget->SetPath("icons.big.1");
  Deliver();
  EXPECT_EQ(host().loads(), std::vector<std::string>{"prefab:UI/icons/Prefabs/icons"});
  EXPECT_EQ(ShownName(widget), "big.1");
  EXPECT_EQ(widget->SpriteName(), "big.1");
  EXPECT_EQ(widget->Path(), "icons.big.1");
}

TEST_P(SpriteLoadTest, AnotherAtlasReplacesTheOldOneAndGivesItsReferenceBack) {
  widget->SetPath("common.a");
  Deliver();
  widget->SetPath("icons.big.1");
  // Until the new atlas arrives, nothing is shown: "big.1" is not looked up in "common".
  if (GetParam() == ToolkitHost::Answer::LaterFrame) {
    EXPECT_EQ(widget->sprite(), nullptr);
    // The old atlas keeps its reference until the new one arrives. With an immediate answer the
    // exchange is over before SetPath returns, hence the condition around these checks.
    EXPECT_EQ(Refs("common"), 1);
  }
  Deliver();
  EXPECT_EQ(ShownName(widget), "big.1");
  EXPECT_EQ(Refs("common"), 0);
  EXPECT_EQ(Refs("icons"), 1);
}

TEST_P(SpriteLoadTest, ClearingThePathGivesTheReferenceBackAndTheAtlasIsAskedForAgain) {
  widget->SetPath("common.a");
  Deliver();
  widget->SetPath("");
  EXPECT_EQ(widget->sprite(), nullptr);
  EXPECT_EQ(widget->SpriteName(), "");
  EXPECT_EQ(widget->Atlas(), common);  // kept, but it holds no reference any more
  EXPECT_EQ(Refs("common"), 0);

  widget->SetPath("common.b");
  Deliver();
  // Atlas() still pointed to "common", but the widget no longer held a reference on it, so it has
  // to load again rather than reuse the pointer.
  EXPECT_EQ(host().loads().size(), 2u);
  EXPECT_EQ(ShownName(widget), "b");
  EXPECT_EQ(Refs("common"), 1);
}

TEST_P(SpriteLoadTest, ATemplateWithoutAnAtlasIsGivenBackAndTheAtlasInUseStays) {
  // This prefab loads successfully but carries no CAtlas component, so the failure shows only once
  // the widget inspects what it received.
  host().AddPrefab(AtlasTemplatePath("plain"), ToolkitHost::MakePrefab("plain"));
  widget->SetPath("common.a");
  Deliver();
  widget->SetPath("plain.a");
  Deliver();
  // The reference taken for the useless template is returned, while the one on "common" is
  // untouched.
  EXPECT_EQ(Refs("plain"), 0);
  EXPECT_EQ(Refs("common"), 1);
  EXPECT_EQ(widget->Atlas(), common);
}

TEST_P(SpriteLoadTest, DestroyGivesTheReferenceBackAndDisposesTheWidget) {
  widget->SetPath("common.a");
  Deliver();
  platform::Object::DestroyImmediate(widget->gameObject());
  EXPECT_EQ(Refs("common"), 0);
  EXPECT_EQ(host().disposed, std::vector<platform::Object*>{widget});
}

TEST_P(SpriteLoadTest, ASpriteNameAuthoredInATemplateIsAppliedAtStart) {
  constexpr const char* kPanel = R"({ "name": "Panel", "components": [ { "type": "CAtlas" } ],
    "children": [ { "name": "Icon", "transform": { "type": "RectTransform" },
      "components": [ { "type": "CSprite", "fields": { "_atlas": { "$ref": "Panel" }, "_spriteName": "b" } } ] } ] })";
  platform::GameObject* panel = platform::Instantiate(*platform::Template::Parse(kPanel, "panel.json"));
  auto* atlas = panel->GetComponent<CAtlas>();
  // The atlas gets its sprite after the template has been instantiated. The widget's lookup waits
  // for the first frame, so it still finds "b"; a lookup during instantiation would have met an
  // empty atlas.
  atlas->AddSprite(testing::MakeSprite({"b", 30, 30}));
  auto* icon = panel->transform()->Find("Icon")->gameObject()->GetComponent<CSprite>();
  EXPECT_EQ(icon->Atlas(), atlas);
  EXPECT_EQ(icon->sprite(), nullptr);
  StepFrames(1);
  EXPECT_EQ(ShownName(icon), "b");
}

TEST_F(SpriteFixture, ALateDeliveryOfAnOlderPathIsDroppedUntouched) {
  struct Case {
    const char* name;
    const char* firstAnswered;  // the atlas whose delivery comes first
  };
  const Case cases[] = {{"newer answer first", "icons"}, {"older answer first", "common"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host().SetAnswer(ToolkitHost::Answer::LaterFrame);
    CSprite* sprite = MakeWidget<CSprite>(c.name, canvas->transform());
    // Two requests are now outstanding, and the second path is the current one. Whichever answer
    // comes first, "icons" must end with one reference and "common" with none.
    sprite->SetPath("common.a");
    sprite->SetPath("icons.big.1");
    // Answers the request for this one template; the call without an argument then answers what is
    // left.
    host().DeliverPending(AtlasTemplatePath(c.firstAnswered));
    host().DeliverPending();
    EXPECT_EQ(sprite->Atlas(), icons);
    EXPECT_EQ(ShownName(sprite), "big.1");
    EXPECT_EQ(Refs("common"), 0);
    EXPECT_EQ(Refs("icons"), 1);
    // Returns this case's reference, since the next case again expects a count of exactly 1.
    platform::Object::DestroyImmediate(sprite->gameObject());
    EXPECT_EQ(Refs("icons"), 0);
  }
}

TEST_F(SpriteFixture, ADeliveryAfterDestroyIsDroppedWithoutAReference) {
  host().SetAnswer(ToolkitHost::Answer::LaterFrame);
  widget->SetPath("common.a");
  platform::Object::DestroyImmediate(widget->gameObject());
  // The request outlives the widget, so its callback has to notice that the widget is gone before
  // it takes a reference.
  host().DeliverPending();
  EXPECT_EQ(Refs("common"), 0);
}

TEST_F(SpriteFixture, AnAtlasSetDirectlyIsUsedWithoutARequest) {
  // The holder's name matters: "direct" is the atlas part of the paths set below, which is how
  // they match the assigned atlas.
  platform::GameObject* holder = platform::GameObject::Create("direct");
  auto* direct = holder->AddComponent<CAtlas>();
  direct->AddSprite(testing::MakeSprite({"a", 10, 10}));
  direct->AddSprite(testing::MakeSprite({"b", 12, 12}));

  widget->SetSpriteName("a");  // no atlas yet: the name changes, nothing is shown
  EXPECT_EQ(widget->SpriteName(), "a");
  EXPECT_EQ(widget->sprite(), nullptr);

  widget->SetAtlas(direct);  // clears the name and the path
  EXPECT_EQ(widget->SpriteName(), "");
  widget->SetPath("direct.b");
  EXPECT_EQ(ShownName(widget), "b");
  // Clearing the path of an atlas from the host forces a new load. This one was assigned by hand,
  // so there is nothing to load again and it stays usable.
  widget->SetPath("");
  widget->SetPath("direct.a");  // no reference was ever held: still used as it is
  EXPECT_EQ(ShownName(widget), "a");
  EXPECT_TRUE(host().loads().empty());
}

TEST_F(SpriteFixture, SettingAnAtlasDirectlyGivesBackTheOneFromTheHost) {
  widget->SetPath("common.a");
  auto* direct = platform::GameObject::Create("direct")->AddComponent<CAtlas>();
  widget->SetAtlas(direct);
  EXPECT_EQ(Refs("common"), 0);
  EXPECT_EQ(widget->Path(), "");
  EXPECT_EQ(widget->sprite(), nullptr);
}

TEST_F(SpriteFixture, BadNamesShowNothingAndLogNothing) {
  // In turn: an unknown sprite in a known atlas, an unknown atlas, an empty sprite name, no dot at
  // all, and both parts empty.
  const char* paths[] = {"common.missing", "nosuch.a", "common.", "common", "."};
  platform::Console::ClearRecent();
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    CSprite* sprite = MakeWidget<CSprite>(path, canvas->transform());
    sprite->SetPath(path);
    sprite->Rebuild();
    EXPECT_EQ(sprite->sprite(), nullptr);
    EXPECT_TRUE(sprite->mesh().vertices.empty());
  }
  // The same rule without a path: the atlas is there, but the name is not in it.
  widget->SetAtlas(common);
  widget->SetSpriteName("missing");
  EXPECT_EQ(widget->sprite(), nullptr);
  EXPECT_TRUE(platform::Console::Recent().empty());
}

TEST_F(SpriteFixture, WithoutASpriteOnlyTheWhiteSourceIsDrawn) {
  widget->Rebuild();
  EXPECT_TRUE(widget->mesh().vertices.empty());
  widget->showWhiteSource = true;
  widget->Rebuild();
  // One plain quad, drawn although there is no sprite.
  EXPECT_EQ(widget->mesh().vertices.size(), 4u);
}

TEST_F(SpriteFixture, SizeChangesAreReportedWithTheNewSize) {
  std::vector<Vector2> reported;
  widget->AddNativeSize([&](Vector2 size) { reported.push_back(size); });
  widget->SetSize({100, 100});  // unchanged: nothing moves
  EXPECT_TRUE(reported.empty());
  widget->SetSize({50, 60});
  ASSERT_FALSE(reported.empty());
  EXPECT_EQ(reported.back(), (Vector2{50, 60}));
  widget->SetPath("common.a");  // autoSnap takes the sprite's size
  // No Deliver is needed: the host answers inside the call here, so the widget has already snapped
  // when SetPath returns.
  EXPECT_EQ(reported.back(), (Vector2{40, 20}));
  widget->RemoveNativeSize();
  reported.clear();
  widget->SetWidth(70);
  EXPECT_TRUE(reported.empty());
  // The width changed without a report, and the height is still the 20 taken from the sprite.
  EXPECT_EQ(widget->Size(), (Vector2{70, 20}));
}

TEST_F(SpriteFixture, InvisibleWidgetsAreHitOnlyWithoutAlphaConsideration) {
  struct Case {
    bool considerAlpha;
    float groupAlpha;
    float colorAlpha;
    bool hit;
  };
  const Case cases[] = {
      {false, 1, 1, true}, {true, 1, 1, true}, {true, 0, 1, false}, {true, 1, 0, false}, {false, 0, 0, true},
  };
  // The group sits on the canvas, above the widget, so its alpha reaches the widget from a parent.
  auto* group = canvas->gameObject()->AddComponent<platform::CanvasGroup>();
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.considerAlpha << " group " << c.groupAlpha << " colour " << c.colorAlpha);
    widget->raycastConsiderAlpha = c.considerAlpha;
    group->SetAlpha(c.groupAlpha);
    widget->SetAlpha(c.colorAlpha);
    std::vector<platform::RaycastResult> hits;
    // Goes through the whole raycast system instead of asking the widget directly, so it also
    // covers how the widget's answer is used. A refused widget may leave the list empty, which is
    // why front() is guarded below.
    platform::BaseRaycaster::RaycastAll({667, 375}, hits);
    const bool hit = !hits.empty() && hits.front().gameObject.Get() == widget->gameObject();
    EXPECT_EQ(hit, c.hit);
    group->SetAlpha(1);  // the next case starts from a visible group
  }
}

TEST_F(SpriteFixture, MarkAsChangedLooksTheSpritesOfItsWidgetsUpAgain) {
  widget->SetAtlas(common);
  widget->SetSpriteName("a");
  platform::Sprite* replacement = testing::MakeSprite({"a", 8, 8});
  // The list now holds two sprites named "a", and the one in front has to win the lookup.
  common->spriteList.insert(common->spriteList.begin(), replacement);
  KovaUIAgent::IsEditorMode = true;
  common->MarkAsChanged();
  EXPECT_EQ(widget->sprite(), replacement);
  // The order counts in this comparison: the atlas object is reported first, then the widget that
  // uses it.
  EXPECT_EQ(host().dirtied, (std::vector<platform::Object*>{common->gameObject(), widget}));
}

}  // namespace
}  // namespace kova
