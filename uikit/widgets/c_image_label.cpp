/*
 * Layout turns the text into a row of glyph widgets: it returns the current ones to the pool,
 * scans the text with the font's matcher, takes a widget for each match and sums the widths.
 * Reposition then places the row from _totalLength and _firstWidth, so both must be up to date
 * before it runs. Spacing and alignment changes skip the scan and reuse the existing glyphs.
 */
#include "uikit/widgets/c_image_label.h"

#include "platform/app.h"
#include "platform/text.h"
#include "uikit/agent/kova_ui_agent.h"

namespace kova {

void CImageLabel::SetFont(CFont* font) {
  if (font == _font.Get()) return;
  _font = font;
  Layout();
}

void CImageLabel::SetText(const std::string& text) {
  if (text == _text) return;
  _text = text;
  _dataChanged = true;
  // When not playing, the flag stays set and Update does the layout.
  if (!platform::Application::isPlaying()) return;
  Layout();
  _dataChanged = false;
}

void CImageLabel::SetSpace(float space) {
  if (space == _space) return;
  _space = space;
  Measure();
  Reposition();
}

void CImageLabel::SetAlign(AlignType align) {
  if (align == _align) return;
  _align = align;
  Reposition();
}

platform::RectTransform* CImageLabel::SelfTransform() {
  if (!_selfTransform) _selfTransform = GetComponent<platform::RectTransform>();
  return _selfTransform.Get();
}

void CImageLabel::RefreshLabel() {
  // The copy survives the clearing of _text, which makes SetText see a difference.
  const std::string text = _text;
  _text.clear();
  SetText(text);
}

void CImageLabel::Layout() {
  if (!_font) return;
  _totalLength = 0;
  // Pooling in reverse leaves the first glyph at the back, where TakeWidget pops, so widgets keep
  // their order when the row is rebuilt.
  for (auto it = _sprites.rbegin(); it != _sprites.rend(); ++it) {
    if (!*it) continue;
    (*it)->SetEnabled(false);
    _spritePool.push_back(*it);
  }
  _sprites.clear();
  if (_text.empty()) return;

  const std::u16string units = platform::Utf8ToUtf16(_text);
  std::string spriteName;
  for (std::size_t position = 0; position < units.size();) {
    // Control characters such as line breaks are skipped before any key is tried.
    if (units[position] < 32) {
      ++position;
      continue;
    }
    const std::size_t length = _font->MatchKeyAt(units, position, spriteName);
    if (length == 0) {
      ++position;
      continue;
    }
    CSprite* glyph = TakeWidget();
    _sprites.emplace_back(glyph);
    glyph->SetEnabled(true);
    // Switching a widget to a different atlas clears its sprite name, so the atlas must be set
    // before the name.
    glyph->SetAtlas(_font->atlas.Get());
    glyph->SetSpriteName(spriteName);
    // The width read next depends on the sprite, so the native size is applied first.
    glyph->SetNativeSize();
    const float width = glyph->Width();
    _totalLength += width + _space;
    if (_sprites.size() == 1) _firstWidth = width;
    position += length;
  }
  if (!_sprites.empty()) _lastWidth = _sprites.back()->Width();
  // The last glyph has no gap after it: widths 10 and 20 with space 2 add up to 12 + 22 - 2 = 32.
  _totalLength -= _space;
  Reposition();
}

void CImageLabel::Measure() {
  if (_sprites.empty()) return;
  _totalLength = -_space;
  for (const auto& glyph : _sprites) {
    if (glyph) _totalLength += glyph->Width() + _space;
  }
}

void CImageLabel::Reposition() {
  platform::RectTransform* self = SelfTransform();
  const float width = self != nullptr ? self->rect().width : 0;
  // Glyph pivots are central, so a left-aligned row starts half a glyph in.
  float x = _firstWidth / 2;
  // In a label 100 wide, a row of 32 whose first glyph is 10 wide starts at 50 - 16 + 5 = 39.
  if (_align == AlignType::Center) x = width / 2 - _totalLength / 2 + _firstWidth / 2;
  if (_align == AlignType::Right) x = width - _totalLength + _firstWidth / 2;
  CSprite* previous = nullptr;
  for (const auto& ref : _sprites) {
    CSprite* glyph = ref.Get();
    if (glyph == nullptr) continue;
    if (previous != nullptr) {
      // From 39, a glyph 20 wide lands at 39 + 5 + 10 + 2 = 56.
      x = previous->rectTransform()->anchoredPosition().x + previous->Width() / 2 + glyph->Width() / 2 + _space;
    }
    glyph->rectTransform()->SetAnchoredPosition3D({x, 0, 0});
    previous = glyph;
  }
}

CSprite* CImageLabel::TakeWidget() {
  // Pooled widgets destroyed meanwhile are dropped until a live one turns up.
  while (!_spritePool.empty()) {
    platform::Ref<CSprite> glyph = _spritePool.back();
    _spritePool.pop_back();
    if (glyph) return glyph.Get();
  }
  auto* rect = platform::GameObject::Create("Symbol")->AddComponent<platform::RectTransform>();
  rect->SetParent(SelfTransform() != nullptr ? SelfTransform() : transform(), false);
  rect->SetPivot({0.5f, 0.5f});
  // Both anchors sit at the parent's left middle, which is the origin Reposition's x values
  // assume.
  rect->SetAnchorMin({0, 0.5f});
  rect->SetAnchorMax({0, 0.5f});
  auto* glyph = rect->gameObject()->AddComponent<CSprite>();
  glyph->SetRaycastTarget(false);
  return glyph;
}

void CImageLabel::Update() {
  if (!_dataChanged) return;
  Layout();
  _dataChanged = false;
}

void CImageLabel::OnDestroy() {
  _sprites.clear();
  _spritePool.clear();
  KovaUIAgent::Dispose(this);
}

}  // namespace kova
