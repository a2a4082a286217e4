// The rich-text label's layout pass, underline quads and link hits, on the text generator's
// records of the label's last mesh fill.
#include <algorithm>

#include "platform/console.h"
#include "uikit/richtext/c_rich_label.h"

namespace kova {

namespace {

// Its glyph supplies the texture patch that underlines are drawn with.
constexpr const char* kFullBlock = "\u2587";

// The line of character `start`, searched from line `from` on; -1 when none holds it.
int FindLine(const std::vector<platform::LineInfo>& lines, int from, int start) {
  const int count = static_cast<int>(lines.size());
  for (int i = from; i < count; ++i) {
    const bool last = i == count - 1;
    if (start >= lines[i].startCharIdx && (last || start < lines[i + 1].startCharIdx)) return i;
  }
  return -1;
}

}  // namespace

// Uses a generator of its own, so the label's cached records stay those of its last mesh fill.
// With fewer than four vertices the earlier texture coordinates are kept.
void CRichLabel::UpdateFontRelated() {
  platform::TextGenerator generator;
  generator.Populate(kFullBlock, GetGenerationSettings(rectTransform()->rect().size()));
  const auto& verts = generator.verts();
  if (verts.size() < 4) return;
  float minU = verts[0].uv0.x, maxU = minU, minV = verts[0].uv0.y, maxV = minV;
  for (int i = 1; i < 4; ++i) {
    minU = std::min(minU, verts[i].uv0.x);
    maxU = std::max(maxU, verts[i].uv0.x);
    minV = std::min(minV, verts[i].uv0.y);
    maxV = std::max(maxV, verts[i].uv0.y);
  }
  // Corners are told apart by their coordinates, not by their order in the glyph. The exact
  // comparisons work because the limits are copies of these same values.
  platform::Vector2 bl, br, tl, tr;
  for (int i = 0; i < 4; ++i) {
    const platform::Vector2 uv = verts[i].uv0;
    if (uv.x == minU && uv.y == minV) {
      bl = uv;
    } else if (uv.x == maxU && uv.y == minV) {
      br = uv;
    } else if (uv.x == minU && uv.y == maxV) {
      tl = uv;
    } else {
      tr = uv;
    }
  }
  // Insets the patch by a quarter on each side, away from the glyph's edges: u from 0.2 to 0.6
  // gives w = 0.1 and a patch from 0.3 to 0.5.
  const float w = (tr.x - tl.x) / 4;
  const float h = (tl.y - bl.y) / 4;
  underLineVerts[0].uv0 = {tl.x + w, tl.y - h};
  underLineVerts[1].uv0 = {tr.x - w, tr.y - h};
  underLineVerts[2].uv0 = {br.x - w, br.y + h};
  underLineVerts[3].uv0 = {bl.x + w, bl.y + h};
}

void CRichLabel::OnPopulateMesh(platform::VertexHelper& vh) {
  // The base fill comes first, as the layout reads the generator records it leaves.
  CLabel::OnPopulateMesh(vh);
  LayoutSymbols(vh);
}

void CRichLabel::AddUnderline(platform::VertexHelper& vh, const platform::Rect& rect, float top,
                              const platform::Color& color) {
  // Font size and line top in one unit system: the label's local units.
  const float fontUnits = static_cast<float>(fontSize()) / pixelsPerUnit();
  // With a font size of 20, 2 pixels per unit and a top of 50, fontUnits is 10 and the underline
  // spans y 40 to 41.
  const platform::Vector3 start{rect.x, top - fontUnits, 0};
  const platform::Vector3 end = start + platform::Vector3{rect.width, 0, 0};
  const platform::Vector3 raise{0, 0.1f * fontUnits, 0};
  // Top left, top right, bottom right, bottom left: the order in which UpdateFontRelated stores
  // the texture coordinates.
  const platform::Vector3 corners[4] = {start + raise, end + raise, end, start};
  const platform::Color32 color32 = platform::Color32::FromColor(color);
  for (int i = 0; i < 4; ++i) {
    m_TempVerts[i] = underLineVerts[i];
    m_TempVerts[i].color = color32;
    m_TempVerts[i].position = corners[i];
  }
  vh.AddUIVertexQuad(m_TempVerts);
}

// Walks the symbols in text order, so the line search can go on from the previous symbol's line.
// Generator values are divided by ppu to give the label's local units.
void CRichLabel::LayoutSymbols(platform::VertexHelper& vh) {
  platform::TextGenerator& generator = cachedTextGenerator();
  const auto& chars = generator.characters();
  const auto& lines = generator.lines();
  if (chars.empty() || lines.empty()) return;
  const float ppu = pixelsPerUnit();
  const int charCount = static_cast<int>(chars.size());
  const int lineCount = static_cast<int>(lines.size());
  // The last character of line `l` within a link ending at `linkLast`.
  auto lineLast = [&](int l, int linkLast) { return l + 1 < lineCount ? lines[l + 1].startCharIdx - 1 : linkLast; };
  int current = 0;
  for (std::size_t s = 0; s < _htmlSymbols.size(); ++s) {
    HtmlSymbol& symbol = *_htmlSymbols[s];
    const int found = FindLine(lines, current, symbol.startIndex);
    if (found >= 0) current = found;
    const platform::LineInfo& line = lines[found >= 0 ? found : 0];
    // Has to stay ahead of the chars access below. Start indexes do not decrease along the list,
    // so the later symbols are cut off too.
    if (symbol.startIndex >= charCount) {
      // Cut off: this symbol and every later one keep their placement, and links no longer
      // drawn lose their hit rectangles.
      for (std::size_t rest = s; rest < _htmlSymbols.size(); ++rest) {
        if (_htmlSymbols[rest]->type == HtmlType::Link) static_cast<LinkSymbol&>(*_htmlSymbols[rest]).linkRects.clear();
      }
      return;
    }
    symbol.lineHeight = static_cast<float>(line.height) / ppu;
    const platform::CharacterInfo& c = chars[symbol.startIndex];
    const float x = c.cursorPos.x / ppu;
    const float bottom = (line.topY - static_cast<float>(line.height)) / ppu;
    if (symbol.type != HtmlType::Link) {
      // Centres the picture on its placeholder: an x of 10 and a width of 20 units give 20.
      symbol.localPosition = {x + c.charWidth / ppu * 0.5f, bottom, 0};
      symbol.AdjustPosition(_align);
      continue;
    }
    auto& link = static_cast<LinkSymbol&>(symbol);
    link.linkRects.clear();
    const int linkLast = link.startIndex + link.contentUnits - 1;
    int linkLine = found >= 0 ? found : 0;
    int last = lineLast(linkLine, linkLast);
    float top = line.topY / ppu;
    platform::Rect rect{x, bottom, c.charWidth / ppu, static_cast<float>(line.height) / ppu};
    // The first character is already in rect. With lines starting at 0 and 10 and a link over 8 to
    // 12, characters 8 and 9 fill one rectangle; at 10 it is stored and a new one covers 10 to 12.
    for (int j = link.startIndex + 1; j <= linkLast && j < charCount; ++j) {
      if (j <= last || linkLine + 1 >= lineCount) {
        rect.width += chars[j].charWidth / ppu;
        continue;
      }
      link.linkRects.push_back(rect);
      AddUnderline(vh, rect, top, link.color);
      ++linkLine;
      last = lineLast(linkLine, linkLast);
      const platform::LineInfo& next = lines[linkLine];
      top = next.topY / ppu;
      rect = {chars[j].cursorPos.x / ppu, (next.topY - static_cast<float>(next.height)) / ppu, chars[j].charWidth / ppu,
              static_cast<float>(next.height) / ppu};
    }
    // The loop stores a rectangle only at a line change, so the last one is stored here.
    link.linkRects.push_back(rect);
    AddUnderline(vh, rect, top, link.color);
  }
}

void CRichLabel::OnPointerClick(platform::PointerEventData& eventData) {
  if (!_hasLink) return;
  platform::Vector2 point;
  // Brings the pointer into the label's local units, in which linkRects are kept.
  platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rectTransform(), eventData.position(),
                                                                     eventData.pressEventCamera(), point);
  for (const auto& symbol : _htmlSymbols) {
    if (symbol->type != HtmlType::Link) continue;
    const auto& link = static_cast<const LinkSymbol&>(*symbol);
    for (const platform::Rect& rect : link.linkRects) {
      // The xMax and yMax edges are excluded, so a point on an edge shared by two rectangles hits
      // only one.
      if (point.x >= rect.x && point.x < rect.xMax() && point.y >= rect.y && point.y < rect.yMax()) {
        platform::Console::Log(link.linkStr);
        if (_onLink) _onLink(link.linkStr);
        // Leaves both loops at once, since a handler that sets a new text changes _htmlSymbols
        // under them.
        return;
      }
    }
  }
}

}  // namespace kova
