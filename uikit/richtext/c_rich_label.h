// A label for texts with inline images, clickable links and animated emoji. HtmlText takes the
// toolkit's mark-up (HtmlUtil): the toolkit tags are cut out, each leaves one symbol, links keep
// their text and images and emoji leave one placeholder (U+3000, sized to the picture's room);
// the engine's own tags pass to the text. Each mesh rebuild places the pictures on their
// placeholders, measures one rectangle per line of every link and underlines it with the font's
// full-block glyph. A click on a link calls the link handler with its target; a click on a
// clickable image calls the image handler with its click value. Main thread.
//
// Bad mark-up never throws: a tag the patterns do not read, or whose size or scale the text
// engine cannot take (a size of more than nine digits, a scale that is not finite), stays plain
// text; a mark-up the pattern engine refuses (invalid UTF-8, a search past the match limit) is
// shown as plain text; nil acts as empty. Indexes are UTF-16 units of the text the label holds.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/regex.h"
#include "platform/ui.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/richtext/html_symbol.h"
#include "uikit/widgets/c_label.h"

namespace kova {

namespace uikit {
void RegisterTypes();
}

class CRichLabel : public CLabel,
                   public platform::IPointerDownHandler,
                   public platform::IPointerUpHandler,
                   public platform::IPointerClickHandler {
 public:
  using HtmlType = kova::HtmlType;
  using AlignType = kova::AlignType;

  CRichLabel() = default;
  ~CRichLabel() override;

  const std::string& HtmlText() const;
  // A different text (exact comparison) is parsed at once; the same text does nothing.
  void SetHtmlText(const std::string& value);
  void AddLink(UIEventListener::StringDelegate callback) { _onLink = std::move(callback); }
  void RemoveLink() { _onLink = nullptr; }
  void AddImageClick(UIEventListener::StringDelegate callback) { _onImageClick = std::move(callback); }
  void RemoveImageClick() { _onImageClick = nullptr; }
  // Samples the font's full-block glyph again (after a font or font size change).
  void UpdateFontRelated();

  void OnPointerDown(platform::PointerEventData& /*eventData*/) override {}
  void OnPointerUp(platform::PointerEventData& /*eventData*/) override {}
  // The first link rectangle under the pointer calls the link handler with its target.
  void OnPointerClick(platform::PointerEventData& eventData) override;

  const std::vector<std::unique_ptr<HtmlSymbol>>& Symbols() const { return _htmlSymbols; }
  bool HasLink() const { return _hasLink; }
  AlignType Align() const { return _align; }
  void SetAlign(AlignType align) { _align = align; }
  // Hidden pictures kept for reuse, per kind.
  std::size_t PooledImages() const { return _imagePool.size(); }
  std::size_t PooledEmoji() const { return _emojiPool.size(); }

  float underLineOffY = 0;  // for the scripts; the drawing does not read it

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnPopulateMesh(platform::VertexHelper& vh) override;

 private:
  friend void uikit::RegisterTypes();

  void Parse(const std::string& markup);
  // Appends the placeholder of a picture of `size`; its start index is that of the blank.
  void AppendPlaceholder(HtmlSymbol& symbol);
  void Append(std::string_view text);
  void OnImageClick(const std::string& click);
  void ReleaseSymbols();
  template <class T>
  std::unique_ptr<T> Take(std::vector<std::unique_ptr<T>>& pool);
  // A picture whose name is group `group` of the match (its scale and size follow); null when
  // the size or scale is out of range, so the tag stays plain text.
  template <class T>
  std::unique_ptr<T> TakePicture(std::vector<std::unique_ptr<T>>& pool, const platform::RegexMatch& match,
                                 std::size_t group);
  void AppendPicture(std::unique_ptr<HtmlSymbol> symbol);
  void AppendLink(const platform::RegexMatch& match);

  // The layout pass, after the text's own mesh fill.
  void LayoutSymbols(platform::VertexHelper& vh);
  void AddUnderline(platform::VertexHelper& vh, const platform::Rect& rect, float top, const platform::Color& color);

  AlignType _align = AlignType::Bottom;
  std::vector<std::unique_ptr<HtmlSymbol>> _htmlSymbols;
  std::vector<std::unique_ptr<ImageSymbol>> _imagePool;
  std::vector<std::unique_ptr<EmojiSymbol>> _emojiPool;
  std::vector<std::unique_ptr<LinkSymbol>> _linkPool;
  std::array<platform::UIVertex, 4> m_TempVerts{};
  std::array<platform::UIVertex, 4> underLineVerts{};
  std::string _builder;
  std::int32_t _builderUnits = 0;
  std::optional<std::string> _htmlText;
  bool _hasLink = false;
  UIEventListener::StringDelegate _onLink;
  UIEventListener::StringDelegate _onImageClick;
};

}  // namespace kova
