#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace kova::platform {
namespace {

using testing::Text;

// A layout element that speaks louder than a text's.
class FixedSize : public UIBehaviour, public ILayoutElement {
 public:
  // The only size this element states; its other answers stay at -1, which layout ignores. Leaving
  // this negative too makes the element silent whatever its priority.
  float width = -1;
  int priority = 1;
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return -1; }
  float preferredWidth() const override { return width; }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return -1; }
  float preferredHeight() const override { return -1; }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return priority; }
};

class TextGraphicTest : public testing::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = MakeCanvas();
  }
  // The class name is qualified because the using-declaration above makes plain Text mean the test
  // formatter.
  kova::platform::Text* MakeText(const std::string& content, Vector2 size = {300, 100}) {
    auto* text = MakeGraphic<kova::platform::Text>("Label", canvas->transform(), size);
    text->SetFontSize(20);
    text->SetText(content);
    return text;
  }
  Canvas* canvas = nullptr;
};

TEST_F(TextGraphicTest, OneQuadPerUnitInLocalUnitsAtAnyScale) {
  kova::platform::Text* text = MakeText("Ab \xE4\xB8\xAD<b>");  // A, b, space, a CJK ideograph, an unclosed tag
  text->Rebuild();
  const std::size_t units = Utf16Length(text->text());
  ASSERT_EQ(units, 7u);
  // Every unit gets a quad, even the space and the characters of a tag, so unit n always starts at
  // vertex 4 * n. The space is unit 2, hence vertices 8 and 9 below.
  EXPECT_EQ(text->mesh().vertices.size(), 4 * units);
  EXPECT_EQ(text->mesh().indices.size(), 6 * units);
  EXPECT_EQ(text->cachedTextGenerator().characterCountVisible(), 7);
  // Quads in the generator's order: top-left, top-right, bottom-right, bottom-left.
  const auto& v = text->mesh().vertices;
  EXPECT_LT(v[0].position.x, v[1].position.x);
  EXPECT_GT(v[0].position.y, v[3].position.y);
  EXPECT_EQ(v[8].position, v[9].position) << "the space is a zero-size quad";
  EXPECT_EQ(text->mesh().indices[6], 4);
  // A copy by value, because the rebuild at scale 2 replaces the text's own mesh.
  const UIMesh atScaleOne = text->mesh();

  canvas->SetScaleFactor(2);
  EXPECT_EQ(text->pixelsPerUnit(), 2);
  text->Rebuild();
  ASSERT_EQ(text->mesh().vertices.size(), atScaleOne.vertices.size());
  for (std::size_t i = 0; i < atScaleOne.vertices.size(); ++i) {
    EXPECT_TRUE(Approximately(text->mesh().vertices[i].position, atScaleOne.vertices[i].position, 1e-3f))
        << i << ": " << Text(text->mesh().vertices[i].position);
  }
  // Character 1 is the b, whose quad starts at vertex 4. Its cursor is twice as far out as the
  // mesh position, so the mesh step must divide by the pixels per unit.
  EXPECT_NEAR(text->cachedTextGenerator().characters()[1].cursorPos.x,
              2 * atScaleOne.vertices[4].position.x, 1e-3f) << "the generator itself works in pixels";
}

TEST_F(TextGraphicTest, RichTextColoursAndUnbalancedTagsAsPlainCharacters) {
  kova::platform::Text* text = MakeText("<color=#ff0000>r</color>g");
  text->SetColor({0, 1, 0, 1});
  text->Rebuild();
  const std::size_t redQuad = 15;  // after the 15 units of the opening tag
  // Tag characters keep their quads, so the r is quad 15 and its first vertex is 60. The last
  // vertex belongs to the g, which is past the closing tag and back to the text's own green.
  EXPECT_EQ(text->mesh().vertices[4 * redQuad].color, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(text->mesh().vertices.back().color, (Color32{0, 255, 0, 255}));

  // Malformed tags must neither throw nor drop units: the vertex count stays at four per unit in
  // each case.
  for (const char* broken : {"<b>bold</i>", "<color=#zzzzzz>x</color>", "<size=>y</size>", "</b>z", "<<i>>"}) {
    text->SetText(broken);
    text->Rebuild();
    EXPECT_EQ(text->mesh().vertices.size(), 4 * Utf16Length(broken)) << broken;
  }
  text->SetText("<b>bold</i>");
  text->Rebuild();
  // These are the top corners of the first character, so differing positions mean that it has a
  // width.
  EXPECT_NE(text->mesh().vertices[0].position, text->mesh().vertices[1].position) << "the stray tag is drawn";
}

TEST_F(TextGraphicTest, PreferredSizesFromTheBuiltInFont) {
  kova::platform::Text* text = MakeText("abcd\n\xE4\xB8\xAD\xE6\x96\x87", {25, 10});
  // The width ignores the rect, while the height depends on it. In 25 units two letters fit (20)
  // but not three (30), and one ideograph fits (20) but not two (40), which gives four lines. At
  // 100 units only the line break remains: 2 * 24 = 48.
  EXPECT_FLOAT_EQ(text->preferredWidth(), 40) << "four half-em letters, or two full-width ideographs";
  EXPECT_FLOAT_EQ(text->preferredHeight(), 4 * 24) << "wrapped to 25 units: ab / cd / one ideograph / the other";
  text->rectTransform()->SetSizeDelta({100, 10});
  EXPECT_FLOAT_EQ(text->preferredHeight(), 48);
  canvas->SetScaleFactor(3);
  EXPECT_NEAR(text->preferredWidth(), 40, 0.5f) << "local units at any scale";

  auto* louder = text->gameObject()->AddComponent<FixedSize>();
  louder->width = 7;
  // The 7 wins over the text's 40 although it is smaller, so priority decides and not the larger
  // size.
  EXPECT_EQ(LayoutUtility::GetPreferredSize(*text->rectTransform(), RectTransform::Axis::Horizontal), 7);
  louder->width = -1;
  EXPECT_NEAR(LayoutUtility::GetPreferredSize(*text->rectTransform(), RectTransform::Axis::Horizontal), 40, 0.5f)
      << "a negative value does not count";
  louder->SetEnabled(false);
  louder->width = 7;
  EXPECT_NEAR(LayoutUtility::GetPreferredSize(*text->rectTransform(), RectTransform::Axis::Horizontal), 40, 0.5f);
}

TEST_F(TextGraphicTest, LayoutRebuildSizesTheRectToItsText) {
  kova::platform::Text* text = MakeText("abcd", {10, 10});
  // Keeps the letters on one line although the rect starts only 10 units wide.
  text->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  auto* fitter = text->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  LayoutRebuilder::ForceRebuildLayoutImmediate(*text->rectTransform());
  EXPECT_EQ(text->rectTransform()->rect().size(), (Vector2{40, 24}));

  int geometryDirty = 0;
  text->RegisterDirtyVerticesCallback([&] { ++geometryDirty; });
  // The dirty callback runs inside SetText, but the rect keeps its old width until the frame step.
  // Eight letters then give 8 * 10 = 80 units and 8 * 4 = 32 vertices.
  text->SetText("abcdefgh");
  EXPECT_EQ(geometryDirty, 1);
  EXPECT_EQ(text->rectTransform()->rect().width, 40) << "queued for the render step";
  StepFrames(1);
  EXPECT_EQ(text->rectTransform()->rect().size(), (Vector2{80, 24}));
  EXPECT_EQ(text->mesh().vertices.size(), 32u) << "the mesh rebuilt for the new size in the same step";
  // Further frames must leave the size alone: fitting the rect to its text may not start another
  // change.
  StepFrames(2);
  EXPECT_EQ(text->rectTransform()->rect().size(), (Vector2{80, 24}));
}

}  // namespace
}  // namespace kova::platform
