// The text mesh effects on meshes laid out as the text generator lays glyphs (a quad per glyph:
// top left, top right, bottom right, bottom left) and on real labels: letter spacing per line,
// outline passes and their pool, and the gradient over the whole text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/console.h"
#include "tests/uikit/support/toolkit_fixture.h"
#include "uikit/texteffects/c_outline.h"
#include "uikit/texteffects/gradient.h"
#include "uikit/texteffects/line.h"
#include "uikit/texteffects/text_spacing.h"
#include "uikit/widgets/c_label.h"

namespace kova {
namespace {

using platform::Color32;
using platform::UIVertex;
using platform::VertexHelper;

struct Glyph {
  float x;      // left edge
  float width;  // 0 for a space or a tag
  float top = 10;
  float bottom = 0;
};

// Adds four vertices and two triangles per glyph. Glyph {10, 8} becomes the corners (10, 10), (18,
// 10), (18, 0) and (10, 0).
VertexHelper QuadMesh(const std::vector<Glyph>& glyphs) {
  VertexHelper vh;
  for (const Glyph& g : glyphs) {
    const int first = vh.currentVertCount();
    for (const platform::Vector3 p : {platform::Vector3{g.x, g.top, 0}, platform::Vector3{g.x + g.width, g.top, 0},
                                      platform::Vector3{g.x + g.width, g.bottom, 0}, platform::Vector3{g.x, g.bottom, 0}}) {
      vh.AddVert(p, Color32{255, 255, 255, 255}, {});
    }
    // The index order fixes the expanded stream of each glyph: top left, top right, bottom right,
    // bottom right, bottom left, top left. Tests rely on this when they read entry 0 as the top
    // left corner and entry 2 as the bottom right.
    vh.AddTriangle(first, first + 1, first + 2);
    vh.AddTriangle(first + 2, first + 3, first);
  }
  return vh;
}

// The left edge of every glyph quad (its top-left corner) in stream order.
std::vector<float> LeftEdges(const VertexHelper& vh) {
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  std::vector<float> xs;
  // Two triangles give six stream entries per glyph, and the first of them is the top left corner.
  for (std::size_t i = 0; i < stream.size(); i += 6) xs.push_back(stream[i].position.x);
  return xs;
}

// Counts console entries that contain the text, whatever their severity, so it serves for warnings
// too. Counts start from zero in each TextEffectsTest because SetUp clears the console.
int ErrorLines(const std::string& text) {
  int n = 0;
  for (const auto& e : platform::Console::Recent()) {
    if (e.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

class TextEffectsTest : public testing::ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
    // Cleared after the fixture and canvas are built, so messages from the setup cannot enter a
    // test's count.
    platform::Console::ClearRecent();
  }
  // Puts the effect on a new Text object at each call, so loop cases do not share effect state.
  // The text is left unset because callers pass their own mesh straight to ModifyMesh.
  template <class Effect>
  Effect* OnText(int fontSize = 14) {
    auto* text = MakeWidget<platform::Text>("Text", canvas->transform(), {400, 100});
    text->SetFontSize(fontSize);
    return text->gameObject()->AddComponent<Effect>();
  }

  platform::Canvas* canvas = nullptr;
};

TEST(LineTest, RunsCountTheirEntriesInclusively) {
  Line line;
  // The end index is inclusive: 12 + 6 - 1 = 17, and the count is 17 - 12 + 1 = 6.
  Line::VertexIndex& run = line.AddIndex(12, 6);
  EXPECT_EQ(run.begIndex, 12);
  EXPECT_EQ(run.endIndex, 17);
  EXPECT_EQ(run.Count(), 6);
  line.AddIndex(18, 6);
  EXPECT_EQ(line.IndexList().size(), 2u);
}

TEST_F(TextEffectsTest, LetterSpacingRestartsOnEveryLineAndSkipsSpaces) {
  struct Case {
    const char* name;
    std::vector<Glyph> glyphs;
    std::vector<float> left;  // after spacing 2
  };
  // Each visible glyph moves by 2 times its place in its line: the fourth goes from 30 to 36. On
  // the second line the places start again at 0. A glyph of no width stays put and takes no place,
  // so in the third case the glyph at 24 is third in line and moves by 4, to 28.
  const Case cases[] = {
      {"one line", {{0, 8}, {10, 8}, {20, 8}, {30, 8}}, {0, 12, 24, 36}},
      {"two lines", {{0, 8}, {10, 8}, {0, 8, -10, -20}, {10, 8, -10, -20}}, {0, 12, 0, 12}},
      {"a space", {{0, 8}, {10, 8}, {20, 0}, {24, 8}}, {0, 12, 20, 28}},
      {"a tag first", {{0, 0}, {0, 8}, {10, 8}}, {0, 0, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* spacing = OnText<TextSpacing>();
    spacing->textSpacing = 2;
    VertexHelper vh = QuadMesh(c.glyphs);
    spacing->ModifyMesh(vh);
    EXPECT_EQ(LeftEdges(vh), c.left);
    EXPECT_EQ(vh.currentVertCount(), static_cast<int>(c.glyphs.size()) * 4);  // still the quad mesh
  }
}

TEST_F(TextEffectsTest, LetterSpacingMovesARealLabelsGlyphs) {
  auto* label = MakeWidget<CLabel>("Label", canvas->transform(), {400, 100});
  label->SetText("abcd");
  label->Rebuild();
  // The edges are copied out before the effect is added, since the next Rebuild renews the label's
  // mesh.
  const std::vector<float> plain = LeftEdges(VertexHelper(label->mesh()));
  ASSERT_EQ(plain.size(), 4u);
  auto* spacing = label->gameObject()->AddComponent<TextSpacing>();
  spacing->textSpacing = 2;
  label->Rebuild();
  const std::vector<float> spaced = LeftEdges(VertexHelper(label->mesh()));
  ASSERT_EQ(spaced.size(), 4u);
  // Comparing differences of 0, 2, 4 and 6 keeps the test independent of the font's own advance
  // widths.
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(spaced[k] - plain[k], 2.0f * k) << k;
}

TEST_F(TextEffectsTest, LetterSpacingWithoutATextLogsAndLeavesTheMesh) {
  // An Image has a mesh to modify but is not a Text, which is what the effect looks for.
  auto* image = MakeWidget<platform::Image>("Image", canvas->transform());
  auto* spacing = image->gameObject()->AddComponent<TextSpacing>();
  VertexHelper vh = QuadMesh({{0, 8}, {10, 8}});
  spacing->ModifyMesh(vh);
  spacing->ModifyMesh(vh);
  EXPECT_EQ(LeftEdges(vh), (std::vector<float>{0, 10}));
  // One line per ModifyMesh call: the message is repeated, unlike the outline's limit warning.
  EXPECT_EQ(ErrorLines("Missing Text component"), 2);
}

TEST_F(TextEffectsTest, LetterSpacingAfterAnOutlineMovesEachCopyOnItsOwnGlyphs) {
  auto* outline = OnText<COutline>();
  auto* spacing = outline->gameObject()->AddComponent<TextSpacing>();
  spacing->textSpacing = 2;
  VertexHelper vh = QuadMesh({{0, 8}, {10, 8}, {20, 8}});
  outline->ModifyMesh(vh);
  spacing->ModifyMesh(vh);
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  // Three glyphs give 18 entries, and one outline pass gives four moved copies plus the mesh: 90
  // in all. The pass count is left at its default here.
  ASSERT_EQ(stream.size(), 5u * 18);
  // The unchanged mesh comes last; each of its glyphs keeps its shape and moves by 2 per glyph.
  for (int k = 0; k < 3; ++k) {
    // Skips the four copies (72 entries), then steps one quad of six entries per glyph.
    const UIVertex* quad = &stream[4 * 18 + 6 * k];
    EXPECT_FLOAT_EQ(quad[0].position.x, 10.0f * k + 2.0f * k) << k;
    EXPECT_FLOAT_EQ(quad[1].position.x - quad[0].position.x, 8) << k;
    EXPECT_FLOAT_EQ(quad[2].position.x - quad[0].position.x, 8) << k;
    EXPECT_EQ(quad[0].color, (Color32{255, 255, 255, 255}));
  }
}

TEST_F(TextEffectsTest, OutlinePassesMultiplyTheMeshWithTheMeshLast) {
  struct Case {
    int passes;
    std::size_t entries;
  };
  // Two glyphs give 12 entries, and each pass multiplies the stream by five: 12, 60, 300, 1500.
  // Zero or negative pass counts leave the mesh as it is.
  const Case cases[] = {{0, 12}, {-3, 12}, {1, 60}, {2, 300}, {3, 1500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passes);
    auto* outline = OnText<COutline>();
    outline->pxNum = c.passes;
    outline->SetEffectDistance({1, -1});
    VertexHelper vh = QuadMesh({{0, 8}, {10, 8}});
    std::vector<UIVertex> before;
    vh.GetUIVertexStream(before);
    outline->ModifyMesh(vh);
    std::vector<UIVertex> after;
    vh.GetUIVertexStream(after);
    ASSERT_EQ(after.size(), c.entries);
    for (std::size_t i = 0; i < before.size(); ++i) {
      // Reads the last 12 entries. The untouched mesh must come at the end because later triangles
      // are drawn over earlier ones.
      const UIVertex& last = after[after.size() - before.size() + i];
      EXPECT_EQ(last.position, before[i].position);
      EXPECT_EQ(last.color, before[i].color);
    }
    // Without a pass there is no moved copy to look at. With three passes, entry 0 has been moved
    // by (1, -1) three times and lies at x + 3, y - 3.
    if (c.passes >= 1) {
      // The first copy of the last pass lies one distance further out per pass.
      EXPECT_FLOAT_EQ(after[0].position.x, before[0].position.x + static_cast<float>(c.passes));
      EXPECT_FLOAT_EQ(after[0].position.y, before[0].position.y - static_cast<float>(c.passes));
    }
  }
}

// Every entry of a two-pass outline, in order, against the outline step written out one vertex
// at a time: each pass turns the stream into four moved, recoloured copies, then the stream.
TEST_F(TextEffectsTest, OutlinePinsEveryEntryInOrder) {
  auto* outline = OnText<COutline>();
  outline->pxNum = 2;
  outline->SetEffectDistance({2, -3});
  outline->SetEffectColor({1, 0, 0, 0.5f});
  VertexHelper vh = QuadMesh({{0, 8}, {10, 8}});
  for (int i = 0; i < vh.currentVertCount(); ++i) {  // each vertex told apart by its uv and alpha
    UIVertex v;
    vh.PopulateUIVertex(v, i);
    v.uv0 = {static_cast<float>(i), 0.5f};
    v.color.a = static_cast<std::uint8_t>(100 + i);
    // The vertex was read into a local, so the edited values reach the mesh through this call
    // alone.
    vh.SetUIVertex(v, i);
  }
  std::vector<UIVertex> expected;
  vh.GetUIVertexStream(expected);
  // Read back from the component, so the expected bytes start from the colour it actually holds.
  const Color32 color = Color32::FromColor(outline->effectColor());
  // The distance (2, -3) with its signs varied, y flipping before x. The order matters because
  // entries are compared one by one.
  const float offsets[4][2] = {{2, -3}, {2, 3}, {-2, -3}, {-2, 3}};
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<UIVertex> next;
    for (const auto& offset : offsets) {
      // Taken by value: the stream must stay unchanged until all four copies are made and it is
      // appended itself.
      for (UIVertex v : expected) {
        v.position = v.position + platform::Vector3{offset[0], offset[1], 0};
        // Alpha is multiplied in whole numbers and fades again on each pass. With an outline alpha
        // of 128, a vertex alpha of 100 becomes 50, and a copy of that copy 25.
        v.color = {color.r, color.g, color.b, static_cast<std::uint8_t>(color.a * v.color.a / 255)};
        next.push_back(v);
      }
    }
    next.insert(next.end(), expected.begin(), expected.end());
    // The second pass works on the output of the first, so 12 entries become 60 and then 300.
    expected = next;
  }

  outline->ModifyMesh(vh);
  std::vector<UIVertex> after;
  vh.GetUIVertexStream(after);
  ASSERT_EQ(after.size(), expected.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(after[i].position, expected[i].position);
    EXPECT_EQ(after[i].color, expected[i].color);
    EXPECT_EQ(after[i].uv0, expected[i].uv0);
  }
}

TEST_F(TextEffectsTest, OutlineStopsBeforeAPassPastTheVertexLimitAndWarnsOnce) {
  // The limit is static and shared by all outlines, so it is saved here and put back below. The
  // checks in between are non-fatal, so a failed one still reaches the restore.
  const int saved = COutline::VertexLimit;
  COutline::VertexLimit = 1000;
  auto* outline = OnText<COutline>();
  // Far more passes than could ever fit, so it is the limit and not the pass count that ends the
  // loop.
  outline->pxNum = 1000000;
  for (int rebuild = 0; rebuild < 2; ++rebuild) {
    // A fresh mesh for each round, so both rounds hit the limit at the same pass, yet the warning
    // must appear once in total.
    VertexHelper vh = QuadMesh({{0, 8}, {10, 8}});
    outline->ModifyMesh(vh);
    EXPECT_EQ(vh.currentIndexCount(), 300);  // 12, 60, 300; the next pass would make 1,500
  }
  COutline::VertexLimit = saved;
  EXPECT_EQ(ErrorLines("would pass 1000 vertices"), 1);
}

TEST_F(TextEffectsTest, APoolReleasedTwiceLogsAndNeverHandsOneObjectToTwoUsers) {
  int gets = 0, releases = 0;
  // The callbacks count their calls, and the release callback also empties the list, so a reused
  // list carries nothing over.
  COutline::OPool<std::vector<int>> pool([&](std::vector<int>&) { ++gets; }, [&](std::vector<int>& l) {
    ++releases;
    l.clear();
  });
  std::vector<int>* a = pool.Get();
  a->push_back(1);
  pool.Release(a);
  // The repeated release must be refused before the callback runs, which is why the release count
  // stays at 1.
  pool.Release(a);
  EXPECT_EQ(ErrorLines("Internal error. Trying to destroy object that is already released to pool."), 1);
  EXPECT_EQ(releases, 1);
  std::vector<int>* first = pool.Get();
  // The pool holds one free list, so the first Get reuses it and this one has to create another,
  // making two objects and three gets. Had the double release been stored, both calls would return
  // the same pointer.
  std::vector<int>* second = pool.Get();
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->empty());
  EXPECT_EQ(pool.countAll, 2);
  EXPECT_EQ(gets, 3);

  std::vector<float>* list = COutline::LPool<float>::Get();
  list->assign(100, 1.0f);
  COutline::LPool<float>::Release(list);
  COutline::LPool<float>::Release(list);
  // The same message was already logged once by the pool above, so the expected total is 2.
  EXPECT_EQ(ErrorLines("Internal error. Trying to destroy object that is already released to pool."), 2);
  std::vector<float>* again = COutline::LPool<float>::Get();
  EXPECT_EQ(again, list);
  EXPECT_TRUE(again->empty());
  EXPECT_GE(again->capacity(), 100u);  // emptied, capacity kept
  // This pool is static and outlives the test, so the list is handed back.
  COutline::LPool<float>::Release(again);
}

TEST_F(TextEffectsTest, GradientSpansTheWholeTextsHeight) {
  auto* gradient = OnText<Gradient>();
  gradient->SetTopColor({1, 0, 0, 1});
  gradient->SetBottomColor({0, 0, 1, 1});
  // Two lines: glyph tops and bottoms of each line sit at different heights of the whole text.
  VertexHelper vh = QuadMesh({{0, 8, 20, 10}, {0, 8, 10, 0}});
  // The text spans 0 to 20, so vertices at height 10 lie halfway: 127.5 per mixed channel, cut to
  // 127. The first line's bottom and the second line's top share that height and must match.
  gradient->ModifyMesh(vh);
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  EXPECT_EQ(stream[0].color, (Color32{255, 0, 0, 255}));   // top of the first line: the top colour
  EXPECT_EQ(stream[2].color, (Color32{127, 0, 127, 255}));  // its bottom: halfway
  EXPECT_EQ(stream[6].color, (Color32{127, 0, 127, 255}));
  EXPECT_EQ(stream[8].color, (Color32{0, 0, 255, 255}));    // the lowest vertex: the bottom colour

  // All vertices have one height, so there is no span to divide by; the expected result is the
  // bottom colour.
  VertexHelper flat = QuadMesh({{0, 8, 5, 5}});
  gradient->ModifyMesh(flat);
  // The vector is reused, so the call must replace its contents; red entries left from the first
  // mesh would fail the loop.
  flat.GetUIVertexStream(stream);
  for (const UIVertex& v : stream) EXPECT_EQ(v.color, (Color32{0, 0, 255, 255}));
}

TEST_F(TextEffectsTest, GradientColoursARealLabelAndRebuildsItWhenSet) {
  auto* label = MakeWidget<CLabel>("Label", canvas->transform(), {400, 100});
  label->SetText("ab\ncd");
  auto* gradient = label->gameObject()->AddComponent<Gradient>();
  label->Rebuild();
  // The starting values lie far outside the label, so the first vertex replaces both.
  float top = -1e9f, bottom = 1e9f;
  for (const UIVertex& v : label->mesh().vertices) {
    top = std::max(top, v.position.y);
    bottom = std::min(bottom, v.position.y);
  }
  for (const UIVertex& v : label->mesh().vertices) {
    // Exact comparison is sound here because `top` was taken from these same vertices. The
    // gradient's colours are still unset, so white to black is its default.
    if (v.position.y == top) EXPECT_EQ(v.color, (Color32{255, 255, 255, 255}));
    if (v.position.y == bottom) EXPECT_EQ(v.color, (Color32{0, 0, 0, 255}));
  }
  // No Rebuild call follows: the setter itself must mark the label, and the next frame rebuilds
  // it. The earlier `top` still applies because the gradient changes colours, not positions.
  gradient->SetTopColor({0, 1, 0, 1});
  StepFrames(1);
  for (const UIVertex& v : label->mesh().vertices) {
    if (v.position.y == top) EXPECT_EQ(v.color, (Color32{0, 255, 0, 255}));
  }

  auto* loose = platform::GameObject::Create("Loose")->AddComponent<Gradient>();
  loose->SetTopColor({0.5f, 0.5f, 0.5f, 1});  // no graphic: stored, nothing rebuilt
  // Channels are kept as bytes: 0.5 * 255 = 127.5 is stored as 128 and returns as about 0.502.
  EXPECT_NEAR(loose->TopColor().r, 128 / 255.0f, 1e-6);
}

}  // namespace
}  // namespace kova
