/*
 * Calls DrawTriangles directly on a 16 x 16 frame and reads colours and stencil values back, with
 * no camera or canvas in between. Tests change the fixture's RasterState and then draw, mostly
 * through Quad, which uses whatever state is set at that moment. Drawing adds to what the frame
 * already holds, so a test that draws several times has to clear the frame or cover it with an
 * opaque quad.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render.h"
#include "platform/render/raster/rasterizer.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

class RasterizerTest : public testing::EngineFixture {
 protected:
  FrameBuffer frame{16, 16};
  RasterState state;
  void SetUp() override {
    EngineFixture::SetUp();
    frame.Clear({0, 0, 0, 255}, frame.bounds());
    state.clip = frame.bounds();
  }
  // A quad over [x0, x1] x [y0, y1] in one colour, texture coordinates 0 to 1.
  void Quad(float x0, float y0, float x1, float y1, Color color = Color::White(), float uvScale = 1) {
    // Corners run bottom left, top left, top right, bottom right, and the two triangles share the
    // diagonal from the first to the third. A uvScale of 4 runs the coordinates from 0 to 4, which
    // goes past the texture's edge.
    const RasterVertex v[4] = {{x0, y0, 0, 0, color}, {x0, y1, 0, uvScale, color}, {x1, y1, uvScale, uvScale, color},
                               {x1, y0, uvScale, 0, color}};
    const int indices[6] = {0, 1, 2, 2, 3, 0};
    DrawTriangles(frame, v, indices, state);
  }
};

TEST_F(RasterizerTest, TrianglesOfAQuadBlendEachPixelOnce) {
  // White at half alpha over black gives 128 when blended once and about 192 when blended twice,
  // so a pixel on the shared diagonal that both triangles claimed would stand out.
  Quad(2.3f, 1.7f, 13.6f, 12.2f, {1, 1, 1, 0.5f});
  int inside = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const Color32 p = frame.Pixel(x, y);
      if (p.r == 0) continue;
      EXPECT_EQ(p.r, 128) << "pixel " << x << ", " << y << " was blended twice";
      ++inside;
    }
  }
  EXPECT_EQ(inside, 12 * 10) << "pixel centres 2.5 .. 13.5 across, 2.5 .. 11.5 up";
}

TEST_F(RasterizerTest, ClipRectangleAndFrameBoundTheDrawing) {
  // The last two numbers are the exclusive upper corner, not a size: pixels 4 to 7 are drawn and 8
  // is not.
  state.clip = {4, 4, 8, 8};
  Quad(-100, -100, 100, 100);
  EXPECT_EQ(frame.Pixel(3, 4).r, 0);
  EXPECT_EQ(frame.Pixel(4, 4).r, 255);
  EXPECT_EQ(frame.Pixel(7, 7).r, 255);
  EXPECT_EQ(frame.Pixel(8, 7).r, 0);
}

TEST_F(RasterizerTest, BadInputDrawsNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const RasterVertex v[3] = {{0, 0}, {16, 0}, {0, 16}};
  const RasterVertex bad[3] = {{nan, 0}, {16, 0}, {0, 16}};
  // Only indices 0 to 2 exist here; 7 lies past the vertices and the next array's -1 before them.
  const int outOfRange[3] = {0, 1, 7};
  const int negative[3] = {0, -1, 2};
  // Two indices do not make a triangle.
  const int partial[2] = {0, 1};
  DrawTriangles(frame, v, outOfRange, state);
  DrawTriangles(frame, v, negative, state);
  DrawTriangles(frame, v, partial, state);
  const int whole[3] = {0, 1, 2};
  DrawTriangles(frame, bad, whole, state);
  // All three points lie on one line, so the triangle has no area.
  const RasterVertex degenerate[3] = {{0, 0}, {8, 8}, {16, 16}};
  DrawTriangles(frame, degenerate, whole, state);
  const RasterVertex huge[3] = {{-1e30f, -1e30f}, {1e30f, -1e30f}, {0, 1e30f}};
  // Checks the five draws above together, and has to come before the huge triangle, which does
  // paint the frame.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) ASSERT_EQ(frame.Pixel(x, y).r, 0) << x << ", " << y;
  }
  DrawTriangles(frame, huge, whole, state);
  EXPECT_EQ(frame.Pixel(8, 8).r, 255) << "coordinates far outside are held to a finite range";
}

TEST_F(RasterizerTest, TexelsAreAddressedByTheWrapMode) {
  // Left column red, the rest blue; sampled four times across the quad.
  std::vector<Color32> pixels(4 * 4, Color32{0, 0, 255, 255});
  // Index y * 4 is the first texel of row y, so this paints the left column.
  for (int y = 0; y < 4; ++y) pixels[static_cast<std::size_t>(y) * 4] = {255, 0, 0, 255};
  auto* texture = Object::Create<Texture2D>(4, 4, pixels);
  texture->SetFilterMode(FilterMode::Point);
  state.texture = texture;

  texture->SetWrapMode(TextureWrapMode::Repeat);
  // Four repeats of four texels over 16 pixels make one texel per pixel, so red falls on columns
  // 0, 4, 8 and 12. Pixel 4 has u = 4.5 / 4 = 1.125, which wraps to 0.125, the first column.
  Quad(0, 0, 16, 16, Color::White(), 4);
  EXPECT_EQ(frame.Pixel(4, 8).r, 255) << "the second repeat starts with the red column";
  EXPECT_EQ(frame.Pixel(12, 8).r, 255);
  EXPECT_EQ(frame.Pixel(13, 8).r, 0);

  texture->SetWrapMode(TextureWrapMode::Clamp);
  // The opaque quad covers the whole frame, so the earlier result needs no clearing. Now u = 1.125
  // at pixel 4 is held at the edge and reads the blue last column.
  Quad(0, 0, 16, 16, Color::White(), 4);
  EXPECT_EQ(frame.Pixel(0, 8).r, 255);
  EXPECT_EQ(frame.Pixel(4, 8).r, 0) << "past the texture the last column repeats";
  EXPECT_EQ(frame.Pixel(15, 8).b, 255);

  texture->Unload();
  frame.Clear({0, 0, 0, 255}, frame.bounds());
  // The quad is white, so drawing it without its texture would give 255; 0 shows that the draw was
  // skipped altogether.
  Quad(0, 0, 16, 16);
  EXPECT_EQ(frame.Pixel(8, 8).r, 0) << "an unloaded texture draws nothing";
}

TEST_F(RasterizerTest, StencilTestsAndWritesThroughItsMasks) {
  struct Case {
    const char* name;
    StencilState stencil;
    std::uint8_t stored;
    bool drawn;
    std::uint8_t after;
  };
  using C = CompareFunction;
  using O = StencilOp;
  // The stencil's fields are comparison, operation, reference, read mask and write mask. With read
  // mask 1, a stored 3 and reference 1 compare as 1 == 1. With write mask 4, replacing a stored 1
  // by 4 changes only that bit and gives 5.
  const Case cases[] = {
      {"equal passes", {C::Equal, O::Keep, 3, 255, 255}, 3, true, 3},
      {"equal fails", {C::Equal, O::Keep, 3, 255, 255}, 1, false, 1},
      {"read mask", {C::Equal, O::Keep, 1, 1, 255}, 3, true, 3},
      {"replace through the write mask", {C::Always, O::Replace, 4, 255, 4}, 1, true, 5},
      {"increment saturates", {C::Always, O::IncrementSaturate, 0, 255, 255}, 255, true, 255},
      {"increment wraps", {C::Always, O::IncrementWrap, 0, 255, 255}, 255, true, 0},
      {"invert", {C::Always, O::Invert, 0, 255, 255}, 0x0F, true, 0xF0},
      {"never", {C::Never, O::Replace, 9, 255, 255}, 0, false, 0},
  };
  for (const Case& c : cases) {
    frame.Clear({0, 0, 0, 255}, frame.bounds());
    frame.ClearStencil(frame.bounds());
    // Stencil values set through a replace draw of the stored value first.
    state.stencil = {C::Always, O::Replace, c.stored, 255, 255};
    // With colour writes off the preparing draw changes only the stencil, so a white pixel
    // afterwards must come from the draw under test.
    state.colorMask = ColorWriteMask::None;
    Quad(0, 0, 16, 16);
    state.stencil = c.stencil;
    state.colorMask = ColorWriteMask::All;
    Quad(0, 0, 16, 16);
    EXPECT_EQ(frame.Pixel(8, 8).r == 255, c.drawn) << c.name;
    EXPECT_EQ(frame.Stencil(8, 8), c.after) << c.name;
  }
}

TEST_F(RasterizerTest, TransparentPixelsWriteNoStencilAndGrayTakesTheLuminance) {
  // The comparison passes always, so only the zero alpha can keep the 1 from being written.
  state.stencil = {CompareFunction::Always, StencilOp::Replace, 1, 255, 255};
  Quad(0, 0, 16, 16, {1, 1, 1, 0});
  EXPECT_EQ(frame.Stencil(8, 8), 0);
  // Back to the default stencil, so that the gray check depends on colour alone.
  state.stencil = {};
  state.gray = true;
  Quad(0, 0, 16, 16, {1, 0, 0, 1});
  const Color32 p = frame.Pixel(8, 8);
  EXPECT_EQ(p.r, p.g);
  EXPECT_EQ(p.g, p.b);
  // Red's weight in the luminance is 0.299, and 0.299 * 255 is about 76.
  EXPECT_NEAR(p.r, 76, 1);
}

}  // namespace
}  // namespace kova::platform
