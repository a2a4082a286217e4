/*
 * Turns mark-up into plain text plus a list of symbols. SetHtmlText hands a changed text to Parse,
 * which returns the old symbols to their pools, walks the pattern matches and builds the new text
 * in _builder, while _builderUnits counts along to give the symbols their start indexes. Marking
 * the label dirty then leads to the mesh rebuild that places them. The list stays in text order,
 * which the layout pass relies on.
 */
#include "uikit/richtext/c_rich_label.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/console.h"
#include "platform/text.h"
#include "uikit/richtext/html_util.h"

namespace kova {

namespace {

// A size the text engine reads in a size tag: at most nine decimal digits.
std::optional<std::int32_t> ReadSize(const std::string& digits) {
  // Nine digits give 999999999 at most, which fits an int32, so from_chars cannot overflow.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  std::int32_t value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

std::optional<float> ReadScale(const std::string& text) {
  const float value = std::strtof(text.c_str(), nullptr);
  // strtof gives infinity for a number too large for a float, such as 1e39, which is refused here;
  // a text without a number gives 0, which passes.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Changes ASCII letters only, so the bytes of longer UTF-8 characters stay intact.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

CRichLabel::~CRichLabel() { ReleaseSymbols(); }

const std::string& CRichLabel::HtmlText() const {
  static const std::string none;
  return _htmlText ? *_htmlText : none;
}

void CRichLabel::SetHtmlText(const std::string& value) {
  // The optional tells a text never set from an empty one, so a first empty text is still parsed.
  if (_htmlText && *_htmlText == value) return;
  _htmlText = value;
  Parse(value);
}

void CRichLabel::Append(std::string_view text) {
  _builder.append(text);
  // Bytes and units differ: U+3000 adds three bytes to _builder but one to _builderUnits.
  _builderUnits += static_cast<std::int32_t>(platform::Utf16Length(text));
}

void CRichLabel::AppendPlaceholder(HtmlSymbol& symbol) {
  if (symbol.size == fontSize()) {
    symbol.startIndex = _builderUnits;
    Append(HtmlUtil::BLANK);
    return;
  }
  const std::string digits = std::to_string(symbol.size);
  // Counted before Append moves _builderUnits. The blank stands behind an opening tag as long as
  // the digits plus 7: with 10 units built and a size of 24, its index is 10 + 2 + 7 = 19.
  symbol.startIndex = _builderUnits + static_cast<std::int32_t>(digits.size()) + 7;
  Append(HtmlUtil::Size(HtmlUtil::BLANK, digits));
}

template <class T>
std::unique_ptr<T> CRichLabel::Take(std::vector<std::unique_ptr<T>>& pool) {
  if (!pool.empty()) {
    std::unique_ptr<T> symbol = std::move(pool.back());
    pool.pop_back();
    return symbol;
  }
  if constexpr (std::is_same_v<T, LinkSymbol>) {
    return std::make_unique<LinkSymbol>();
  } else {
    platform::Ref<CRichLabel> self(this);
    // Reads _align when called, so a later SetAlign also reaches symbols made before it. The
    // reference self is tested because a symbol's callbacks may run when the label is gone.
    auto align = [self] { return self ? self->_align : AlignType::Bottom; };
    auto symbol = std::make_unique<T>(transform(), align);
    if constexpr (std::is_same_v<T, ImageSymbol>) {
      symbol->AddClick([self](const std::string& click) {
        if (self) self->OnImageClick(click);
      });
    }
    return symbol;
  }
}

template <class T>
std::unique_ptr<T> CRichLabel::TakePicture(std::vector<std::unique_ptr<T>>& pool, const platform::RegexMatch& match,
                                           std::size_t group) {
  // Checked before Take, so a refused tag pulls no symbol out of the pool. An image has its name,
  // scale and size in groups 1, 2 and 3, an emoji in 7, 8 and 9.
  const auto scale = ReadScale(match.Group(group + 1));
  const auto size = ReadSize(match.Group(group + 2));
  if (!size || !scale) return nullptr;
  std::unique_ptr<T> symbol = Take(pool);
  symbol->scale = *scale;
  symbol->size = *size;
  return symbol;
}

void CRichLabel::AppendPicture(std::unique_ptr<HtmlSymbol> symbol) {
  symbol->Show();
  AppendPlaceholder(*symbol);
  _htmlSymbols.push_back(std::move(symbol));
}

void CRichLabel::AppendLink(const platform::RegexMatch& match) {
  _hasLink = true;
  std::unique_ptr<LinkSymbol> link = Take(_linkPool);
  link->size = fontSize();
  link->linkStr = match.Group(5);
  link->content = match.Group(6);
  link->color = color();
  try {
    // Matched on a lowercase copy, so the tag's case does not matter while the shown text keeps
    // its own spelling.
    const platform::RegexMatch tag = HtmlUtil::COLOR_REX->Match(Lower(link->content));
    if (tag.success) link->color = HtmlUtil::StringToColor(tag.Group(1));
  } catch (const platform::ArgumentException&) {
    // An unreadable colour keeps the label's colour for the underline.
  }
  link->startIndex = _builderUnits;
  Append(link->content);
  link->contentUnits = _builderUnits - link->startIndex;
  _htmlSymbols.push_back(std::move(link));
}

void CRichLabel::Parse(const std::string& markup) {
  _builder.clear();
  _builderUnits = 0;
  _hasLink = false;
  for (auto& symbol : _htmlSymbols) {
    symbol->Hide();
    // The type decides the cast, and release hands ownership to the pool; the null pointers left
    // behind go with the clear below.
    switch (symbol->type) {
      case HtmlType::Image:
        _imagePool.emplace_back(static_cast<ImageSymbol*>(symbol.release()));
        break;
      case HtmlType::Emoji:
        _emojiPool.emplace_back(static_cast<EmojiSymbol*>(symbol.release()));
        break;
      case HtmlType::Link:
        _linkPool.emplace_back(static_cast<LinkSymbol*>(symbol.release()));
        break;
    }
  }
  _htmlSymbols.clear();

  std::vector<platform::RegexMatch> matches;
  try {
    matches = HtmlUtil::allReg->Matches(markup);
  } catch (const platform::ArgumentException&) {
    matches.clear();  // invalid UTF-8 or past the match limit: all plain text
  }
  std::size_t read = 0;
  for (const platform::RegexMatch& match : matches) {
    Append(std::string_view(markup).substr(read, match.index - read));
    // The byte offset behind the last match: a first match at byte 2 with length 5 copies bytes 0
    // and 1 and sets read to 7.
    read = match.index + match.length;
    const std::string_view whole = std::string_view(markup).substr(match.index, match.length);
    if (match.groups.size() > 1 && match.groups[1]) {
      std::unique_ptr<ImageSymbol> image = TakePicture(_imagePool, match, 1);
      if (!image) {
        Append(whole);
        continue;
      }
      image->src = match.Group(1);
      image->click = match.Group(4);
      AppendPicture(std::move(image));
    } else if (match.groups.size() > 5 && match.groups[5]) {
      AppendLink(match);
    } else {
      // Neither group 1 nor group 5 took part in the match, so it is an emoji.
      std::unique_ptr<EmojiSymbol> emoji = TakePicture(_emojiPool, match, 7);
      if (!emoji) {
        Append(whole);
        continue;
      }
      emoji->name = match.Group(7);
      AppendPicture(std::move(emoji));
    }
  }
  Append(std::string_view(markup).substr(std::min(read, markup.size())));
  text_ = _builder;
  SetVerticesDirty();
  SetLayoutDirty();
}

void CRichLabel::OnImageClick(const std::string& click) {
  platform::Console::Log(click);
  if (_onImageClick) _onImageClick(click);
}

void CRichLabel::Start() {
  CLabel::Start();
  UpdateFontRelated();
}

void CRichLabel::ReleaseSymbols() {
  // Pooled symbols are disposed like those in use. With the lists emptied, the destructor's call
  // after OnDestroy finds nothing left.
  for (auto& symbol : _htmlSymbols) symbol->Dispose();
  for (auto& symbol : _imagePool) symbol->Dispose();
  for (auto& symbol : _emojiPool) symbol->Dispose();
  for (auto& symbol : _linkPool) symbol->Dispose();
  _htmlSymbols.clear();
  _imagePool.clear();
  _emojiPool.clear();
  _linkPool.clear();
}

void CRichLabel::OnDestroy() {
  CLabel::OnDestroy();
  _onLink = nullptr;
  _onImageClick = nullptr;
  ReleaseSymbols();
}

}  // namespace kova
