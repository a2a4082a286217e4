/*
 * Spreads the glyphs of a text mesh in two steps: it first groups the glyph quads into lines by
 * their x positions, then shifts each recorded quad by its rank on its line. Grouping has to
 * finish first, because shifted quads would blur the jumps that mark a new line.
 */
#include "uikit/texteffects/text_spacing.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/console.h"
#include "uikit/texteffects/line.h"

namespace kova {

using platform::UIVertex;

void TextSpacing::ModifyMesh(platform::VertexHelper& vh) {
  if (!IsActive() || vh.currentVertCount() == 0) return;
  auto* text = GetComponent<platform::Text>();
  if (text == nullptr) {
    platform::Console::Error("Missing Text component");
    return;
  }
  std::vector<UIVertex> stream;
  vh.GetUIVertexStream(stream);
  const int size = static_cast<int>(stream.size());

  // A glyph whose left edge lies more than a third of the font size left of its predecessor's
  // starts a new line; only glyphs wider than 1 unit are recorded.
  std::vector<Line> lines(1);
  if (size > 1 && std::fabs(stream[1].position.x - stream[0].position.x) > 1) lines.back().AddIndex(0, 6);
  const float lineBreak = static_cast<float>(text->fontSize() / 3);
  for (int i = 6; i < size - 1; i += 6) {
    // Entry i - 1 closes the previous quad at its left edge, so two left edges are compared. With
    // font size 30 the threshold is 10 units.
    if (stream[i - 1].position.x - stream[i].position.x > lineBreak) lines.emplace_back();
    if (std::fabs(stream[i + 1].position.x - stream[i].position.x) > 1) lines.back().AddIndex(i, 6);
  }

  // Five glyphs have 20 vertices and 30 stream entries, and 20 * 6 equals 30 * 4. A mesh rebuilt
  // from a stream has 30 vertices for 30 entries and fails the test.
  const bool quadMesh = static_cast<long>(vh.currentVertCount()) * 6 == static_cast<long>(size) * 4;
  for (const Line& line : lines) {
    int before = 0;
    const auto& runs = line.IndexList();
    for (std::size_t j = 0; j < runs.size(); ++j) {
      if (j > 0) before += runs[j - 1].Count() / 6;
      for (int v = runs[j].begIndex; v <= runs[j].endIndex && v < size; ++v) {
        UIVertex& vertex = stream[static_cast<std::size_t>(v)];
        // With textSpacing 2 the third recorded glyph of a line moves by 4.
        vertex.position.x += textSpacing * static_cast<float>(before + (v - runs[j].begIndex) / 6);
        if (!quadMesh) continue;
        const int corner = v % 6;
        // Entries 0, 1, 2 and 4 of a quad map to its vertices 0 to 3; entries 3 and 5 repeat
        // corners already written.
        if (corner <= 2) vh.SetUIVertex(vertex, v / 6 * 4 + corner);
        else if (corner == 4) vh.SetUIVertex(vertex, v / 6 * 4 + 3);
      }
    }
  }
  if (!quadMesh) {
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
  }
}

}  // namespace kova
