/*
 * Checks how a texture widget loads a picture by path, holds one host reference while it uses it,
 * and gives that back when the path changes or the widget is disabled or destroyed. The fixture
 * registers two textures with the test host; SetPath sends the request, the host's answer runs the
 * widget's callback, and the counts are read from the host. As with the sprites, the load tests
 * run in both answer modes and call Deliver before checking. Further tests cover name matching,
 * drawing and the pixel-exact hit test.
 */
#include "uikit/widgets/c_texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/render.h"
#include "tests/uikit/support/toolkit_fixture.h"

namespace kova {
namespace {

using platform::Color32;
using platform::Texture2D;
using platform::Vector2;
using testing::ToolkitHost;

// A delivery is matched to a request by name, so this comparison decides whether an answer is
// accepted. Case is ignored, and one ".ab" at the very end of the bundle name may be left out of
// account.
TEST(CTextureNames, ABNameEqualAllowsCaseAndOneTrailingAb) {
  struct Case {
    const char* url;
    const char* abName;
    bool equal;
  };
  // For "ui/x.ab", both "ui/x.ab.ab" (one ending removed) and "ui/x.ab" (taken as it is) match.
  // The name ".ab" alone leaves nothing after the removal, so it does not match a real path.
  const Case cases[] = {
      {"ui/bg/login", "UI/BG/Login.ab", true},
      {"ui/bg/login", "ui/bg/login", true},           // a host that loads without bundles
      {"ui/x.abc/y", "ui/x.abc/y.ab", true},          // ".ab" inside a folder name stays
      {"ui/x.ab", "ui/x.ab.ab", true},
      {"ui/x.ab", "ui/x.ab", true},
      {"ui/bg/login", "ui/bg/logon.ab", false},
      {"ui/bg/login", "ui/bg/login.abx", false},
      {"ui/bg/log", "ui/bg/login.ab", false},
      {"ui/bg/login", ".ab", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CTexture::ABNameEqual(c.url, c.abName), c.equal) << c.url << " vs " << c.abName;
  }
}

// A canvas, a texture widget and two textures the host knows: "ui/bg" (4 x 2) and "ui/icon" (8 x 8).
class TextureFixture : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
    // The two textures differ in size, so a snapped widget also shows which of them it took.
    bg = platform::Object::Create<Texture2D>(4, 2);
    icon = platform::Object::Create<Texture2D>(8, 8);
    host().AddTexture("ui/bg", bg);
    host().AddTexture("ui/icon", icon);
    widget = MakeWidget<CTexture>("Picture", canvas->transform());
  }
  // Answers the requests the host is holding; in the immediate mode there are none, so the tests
  // can call it in both modes.
  void Deliver() { host().DeliverPending(); }

  platform::Canvas* canvas = nullptr;
  Texture2D* bg = nullptr;
  Texture2D* icon = nullptr;
  CTexture* widget = nullptr;
};

class TextureLoadTest : public TextureFixture, public ::testing::WithParamInterface<ToolkitHost::Answer> {
 protected:
  void SetUp() override {
    TextureFixture::SetUp();
    host().SetAnswer(GetParam());
  }
};

INSTANTIATE_TEST_SUITE_P(BothLoaderModes, TextureLoadTest,
                         ::testing::Values(ToolkitHost::Answer::InsideCall, ToolkitHost::Answer::LaterFrame));

TEST_P(TextureLoadTest, APathShowsItsTextureAndHoldsOneReference) {
  std::vector<ItemVoPtr> completed;
  widget->SetLoadCompleteBack([&](const ItemVoPtr& vo) { completed.push_back(vo); });
  // Set before the path, because the size is taken when the texture arrives, which may be inside
  // SetPath.
  widget->autoSnap = true;
  widget->SetPath("ui/bg");
  Deliver();
  EXPECT_EQ(widget->texture(), bg);
  EXPECT_EQ(widget->Size(), (Vector2{4, 2}));
  EXPECT_EQ(host().references("ui/bg"), 1);
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_EQ(completed[0]->abName, "ui/bg.ab");

  widget->SetPath("ui/icon");
  Deliver();
  EXPECT_EQ(widget->texture(), icon);
  // The exchange leaves one reference in total: the old texture's is returned and the new one's is
  // held.
  EXPECT_EQ(host().references("ui/bg"), 0);
  EXPECT_EQ(host().references("ui/icon"), 1);

  widget->SetPath("");
  EXPECT_EQ(widget->texture(), nullptr);
  EXPECT_EQ(host().references("ui/icon"), 0);
}

TEST_P(TextureLoadTest, DisablingGivesTheReferenceBackAndEnablingAsksAgain) {
  widget->SetPath("ui/bg");
  Deliver();
  widget->gameObject()->SetActive(false);
  EXPECT_EQ(host().references("ui/bg"), 0);
  // The widget keeps the pointer but no longer a reference, so enabling it has to load the same
  // path again, as the two entries in loads() show.
  EXPECT_EQ(widget->texture(), bg);  // still assigned
  widget->gameObject()->SetActive(true);
  Deliver();
  EXPECT_EQ(host().loads(), (std::vector<std::string>{"texture:ui/bg", "texture:ui/bg"}));
  EXPECT_EQ(host().references("ui/bg"), 1);
  platform::Object::DestroyImmediate(widget->gameObject());
  EXPECT_EQ(host().references("ui/bg"), 0);
  EXPECT_EQ(host().disposed, std::vector<platform::Object*>{widget});
}

TEST_P(TextureLoadTest, AnInactiveWidgetAsksOnlyOnceEnabledUnlessItLoadsWhenDisabled) {
  widget->gameObject()->SetActive(false);
  widget->SetPath("ui/bg");
  Deliver();
  // The path is remembered without a request, and enabling the widget sends it.
  EXPECT_TRUE(host().loads().empty());
  widget->gameObject()->SetActive(true);
  Deliver();
  EXPECT_EQ(widget->texture(), bg);

  CTexture* hidden = MakeWidget<CTexture>("Hidden", canvas->transform());
  hidden->gameObject()->SetActive(false);
  // Has to be set before the path, since SetPath decides at once whether an inactive widget may
  // load.
  hidden->loadWhenDisable = true;
  hidden->SetPath("ui/icon");
  Deliver();
  EXPECT_EQ(hidden->texture(), icon);
  EXPECT_EQ(host().references("ui/icon"), 1);
  // Destroyed while inactive: no disabling came first, the destroy gives the reference back.
  platform::Object::DestroyImmediate(hidden->gameObject());
  EXPECT_EQ(host().references("ui/icon"), 0);
}

TEST_P(TextureLoadTest, AWidgetWhoseObjectNeverWokeGivesItsReferenceBackWhenItGoes) {
  platform::GameObject* asleep = platform::GameObject::Create("Asleep");
  // The object is made inactive before the component is added, so the component never wakes. The
  // reference must come back even though the widget went through no enabling or disabling.
  asleep->SetActive(false);
  auto* texture = asleep->AddComponent<CTexture>();
  texture->loadWhenDisable = true;
  texture->SetPath("ui/icon");
  Deliver();
  EXPECT_EQ(host().references("ui/icon"), 1);
  platform::Object::Destroy(asleep);
  // Destroy does not act at once as DestroyImmediate does, so frames have to pass before the count
  // is read.
  StepFrames(2);
  EXPECT_EQ(host().references("ui/icon"), 0);
}

TEST_P(TextureLoadTest, AnAssetThatIsNoTextureIsGivenBackAndTheCallbackStillRuns) {
  // Registers a prefab under a texture path: the load succeeds, but the asset is of the wrong
  // type.
  host().AddTexture("ui/odd", ToolkitHost::MakePrefab("odd"));
  int completed = 0;
  widget->SetLoadCompleteBack([&](const ItemVoPtr&) { ++completed; });
  widget->SetPath("ui/odd");
  Deliver();
  // The callback reports that the load has ended, not that a texture is shown, so a handler cannot
  // take its call as proof of a picture.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(widget->texture(), nullptr);
  EXPECT_EQ(host().references("ui/odd"), 0);
}

TEST_P(TextureLoadTest, AnUnresolvedPathNeverCallsBackAndShowsNothing) {
  platform::Console::ClearRecent();
  int completed = 0;
  widget->SetLoadCompleteBack([&](const ItemVoPtr&) { ++completed; });
  widget->SetPath("ui/nowhere");
  Deliver();
  // Leaves time for a late answer, so that a count of 0 means no call came, not that it was still
  // on its way.
  StepFrames(2);
  widget->Rebuild();
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(widget->texture(), nullptr);
  EXPECT_TRUE(widget->mesh().vertices.empty());
  EXPECT_TRUE(platform::Console::Recent().empty());
}

TEST_F(TextureFixture, OnlyTheDeliveryOfTheCurrentPathIsAccepted) {
  struct Case {
    const char* name;
    const char* firstAnswered;
  };
  const Case cases[] = {{"older answer first", "ui/bg"}, {"newer answer first", "ui/icon"}};
  host().SetAnswer(ToolkitHost::Answer::LaterFrame);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTexture* texture = MakeWidget<CTexture>(c.name, canvas->transform());
    int completed = 0;
    texture->SetLoadCompleteBack([&](const ItemVoPtr&) { ++completed; });
    texture->SetPath("ui/bg");
    texture->SetPath("ui/icon");
    // Answers one of the two open requests first, and the next call answers the other. The widget
    // must end with "ui/icon" in both orders.
    host().DeliverPending(c.firstAnswered);
    host().DeliverPending();
    EXPECT_EQ(texture->texture(), icon);
    // The stale answer is dropped before the callback, so two requests give one call.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(host().references("ui/bg"), 0);
    EXPECT_EQ(host().references("ui/icon"), 1);
    // Returns the reference on "ui/icon", which the next case expects to count from zero.
    platform::Object::DestroyImmediate(texture->gameObject());
  }
}

TEST_F(TextureFixture, ADeliveryToAnInactiveOrDestroyedWidgetIsDropped) {
  host().SetAnswer(ToolkitHost::Answer::LaterFrame);
  widget->SetPath("ui/bg");
  widget->gameObject()->SetActive(false);
  host().DeliverPending("ui/bg");  // the request from before the disable
  EXPECT_EQ(widget->texture(), nullptr);
  // The late answer is refused because the widget is inactive, even though its path still matches.
  EXPECT_EQ(host().references("ui/bg"), 0);

  CTexture* gone = MakeWidget<CTexture>("Gone", canvas->transform());
  gone->SetPath("ui/icon");
  platform::Object::DestroyImmediate(gone->gameObject());
  host().DeliverPending();
  EXPECT_EQ(host().references("ui/icon"), 0);
}

TEST_F(TextureFixture, WithoutATextureOnlyTheWhiteSourceIsDrawn) {
  widget->Rebuild();
  EXPECT_TRUE(widget->mesh().vertices.empty());
  widget->showWhiteSource = true;
  widget->Rebuild();
  EXPECT_EQ(widget->mesh().vertices.size(), 4u);
}

TEST_F(TextureFixture, ThePixelTestHitsWhereTheTextureIsOpaqueEnough) {
  // Left half transparent, right half opaque; the widget is 100 x 100 at the screen's centre.
  auto* halves = platform::Object::Create<Texture2D>(
      2, 1, std::vector<Color32>{{255, 255, 255, 0}, {255, 255, 255, 255}});
  widget->SetTexture(halves);
  struct Case {
    float threshold;
    float x;  // screen x; the widget spans 617 to 717
    bool hit;
  };
  // At x = 627 the point lies 10 of 100 pixels into the widget, in the transparent half; at 707 it
  // lies 90 pixels in, in the opaque half. A threshold of 0 accepts even the transparent half, and
  // a threshold of 1 refuses even the opaque one.
  const Case cases[] = {
      {0.5f, 627, false}, {0.5f, 707, true}, {0, 627, true}, {1, 707, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "threshold " << c.threshold << " x " << c.x);
    widget->alphaHitTestMinimumThreshold = c.threshold;
    EXPECT_EQ(widget->IsRaycastLocationValid({c.x, 375}, nullptr), c.hit);
  }
}

TEST_F(TextureFixture, AnUnreadableTextureLogsAndCountsAsHit) {
  // The last argument makes the texture unreadable, so its pixels cannot be sampled for the hit
  // test.
  auto* locked = platform::Object::Create<Texture2D>(2, 2, false);
  widget->SetTexture(locked);
  widget->alphaHitTestMinimumThreshold = 0.5f;
  platform::Console::ClearRecent();
  EXPECT_TRUE(widget->IsRaycastLocationValid({667, 375}, nullptr));
  EXPECT_TRUE(widget->IsRaycastLocationValid({667, 375}, nullptr));
  const auto lines = platform::Console::Recent();
  // Two queries give two lines: the error is logged on every query, not once per widget.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].type, platform::LogType::Error);
  EXPECT_NE(lines[0].text.find("readable texture"), std::string::npos);
  EXPECT_NE(lines[0].text.find("Picture"), std::string::npos);
}

TEST_F(TextureFixture, AnInvisibleWidgetIsNotHitWhenAlphaCounts) {
  auto* group = canvas->gameObject()->AddComponent<platform::CanvasGroup>();
  widget->raycastConsiderAlpha = true;
  group->SetAlpha(0);
  EXPECT_FALSE(widget->IsRaycastLocationValid({667, 375}, nullptr));
  // The group is made visible again, so the next refusal can come from the widget's own alpha
  // alone.
  group->SetAlpha(1);
  widget->SetAlpha(0);
  EXPECT_FALSE(widget->IsRaycastLocationValid({667, 375}, nullptr));
  widget->raycastConsiderAlpha = false;
  // The widget's alpha is still 0, so this hit is due to the switch alone.
  EXPECT_TRUE(widget->IsRaycastLocationValid({667, 375}, nullptr));
}

}  // namespace
}  // namespace kova
