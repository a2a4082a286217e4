// The symbols of a rich-text label, one per toolkit tag of its mark-up: an image or an emoji owns
// one picture object (a CSprite child of the label, made once and reused from the label's pool),
// a link keeps its rectangles in the label's local space. Plain classes owned by their label,
// never handed to another. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/ui.h"
#include "uikit/controls/c_button.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/richtext/c_emoji.h"
#include "uikit/richtext/c_sprite_animation.h"
#include "uikit/widgets/c_sprite.h"

namespace kova {

enum class HtmlType { Image = 0, Link = 1, Emoji = 2 };
enum class AlignType { Bottom = 0, Center = 1, Top = 2 };

class HtmlSymbol {
 public:
  explicit HtmlSymbol(HtmlType kind) : type(kind) {}
  virtual ~HtmlSymbol() = default;
  HtmlSymbol(const HtmlSymbol&) = delete;
  HtmlSymbol& operator=(const HtmlSymbol&) = delete;

  virtual void Show() {}
  virtual void Hide() {}
  virtual void Dispose() {}
  virtual void AdjustPosition(AlignType /*align*/) {}
  virtual std::string ToString() const = 0;

  HtmlType type;
  std::int32_t size = 0;
  std::int32_t startIndex = 0;  // UTF-16 unit of the symbol's first character in the label's text
  float lineHeight = 0;
  float selfHeight = 0;
  platform::Vector3 localPosition;
};

// An image or an emoji: a picture on its placeholder, moved by the alignment.
class PictureSymbol : public HtmlSymbol {
 public:
  // Makes the picture object under `parent`; its size changes re-align it with `align()`.
  PictureSymbol(HtmlType kind, platform::Transform* parent, std::function<AlignType()> align);
  // `localPosition` plus the alignment's offset in the line.
  void AdjustPosition(AlignType align) override;
  void Dispose() override;

  float scale = 1;
  platform::Ref<CSprite> sprite;

 protected:
  // Scales the picture and shows or hides it; a shown picture with a sprite takes its height,
  // and is aligned (its size callback does not run while it is hidden).
  void Place(bool active);

 private:
  std::function<AlignType()> _align;
};

class ImageSymbol : public PictureSymbol {
 public:
  ImageSymbol(platform::Transform* parent, std::function<AlignType()> align) : PictureSymbol(HtmlType::Image, parent, std::move(align)) {}

  // The sprite of `src`; clickable unless `click` is the one-space value.
  void Show() override;
  void Hide() override;
  void Dispose() override;
  std::string ToString() const override;
  CButton* Button() const { return _button.Get(); }
  void AddClick(UIEventListener::StringDelegate onClick) { _onClick = std::move(onClick); }

  std::string src;
  std::string click;

 private:
  UIEventListener::StringDelegate _onClick;
  platform::Ref<CButton> _button;
};

class LinkSymbol : public HtmlSymbol {
 public:
  LinkSymbol() : HtmlSymbol(HtmlType::Link) {}
  void Hide() override;
  void Dispose() override { linkRects.clear(); }
  std::string ToString() const override;

  std::string linkStr;
  std::string content;
  std::int32_t contentUnits = 0;  // UTF-16 units of `content`
  platform::Color color;
  std::vector<platform::Rect> linkRects;
};

class EmojiSymbol : public PictureSymbol {
 public:
  static constexpr const char* EMOJI_PREFAB = "EMoji.CEmoji";

  EmojiSymbol(platform::Transform* parent, std::function<AlignType()> align) : PictureSymbol(HtmlType::Emoji, parent, std::move(align)) {}

  // Asks the host for the emoji table; the picture shows once it arrives.
  void Show() override;
  void Hide() override;
  void Dispose() override;
  std::string ToString() const override;
  CSpriteAnimation* SpriteAnimation() const { return _spriteAnimation.Get(); }

  std::string name;

 private:
  void LoadComplete(const ItemVoPtr& vo);

  std::shared_ptr<Emoji> _emoji;
  platform::Ref<CSpriteAnimation> _spriteAnimation;
  // Watched by table deliveries: a delivery after Dispose is dropped.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace kova
