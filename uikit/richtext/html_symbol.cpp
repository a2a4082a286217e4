/*
 * Drives a label's pictures and links through a show, hide and dispose cycle. The owner fills in a
 * symbol's fields and calls Show; images go straight to Place, while emojis first wait for their
 * table in LoadComplete. Place scales, activates and aligns the picture, and the picture's size
 * callback repeats the alignment. Hide keeps the picture object for another Show. Dispose cuts the
 * callbacks that hold a raw pointer to the symbol, so it must come before destruction.
 */
#include "uikit/richtext/html_symbol.h"

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/controls/c_button_effect.h"
#include "uikit/richtext/html_util.h"

namespace kova {

PictureSymbol::PictureSymbol(HtmlType kind, platform::Transform* parent, std::function<AlignType()> align)
    : HtmlSymbol(kind), _align(std::move(align)) {
  auto* rect = platform::GameObject::Create("CSprite")->AddComponent<platform::RectTransform>();
  rect->SetParent(parent, false);
  rect->SetLocalRotation(platform::Quaternion::Identity());
  rect->SetLocalScale({1, 1, 1});
  // A pivot on the bottom edge lets AdjustPosition count its offset upwards from the picture's
  // foot.
  rect->SetPivot({0.5f, 0});
  CSprite* picture = rect->gameObject()->AddComponent<CSprite>();
  picture->showWhiteSource = false;
  picture->autoSnap = true;
  picture->AddNativeSize([this](const platform::Vector2& size) {
    selfHeight = size.y;
    AdjustPosition(_align());
  });
  sprite = picture;
}

void PictureSymbol::AdjustPosition(AlignType align) {
  float offset = 0;
  if (align != AlignType::Bottom) {
    // Height left over in the line: lineHeight 40 and selfHeight 24 at scale 1 give 16, so Center
    // lifts by 8 and Top by 16. A picture taller than its line gives a negative value and moves
    // down.
    const float d = lineHeight - selfHeight * scale;
    offset = align == AlignType::Center ? d * 0.5f : d;
  }
  if (sprite) sprite->transform()->SetLocalPosition(localPosition + platform::Vector3{0, offset, 0});
}

void PictureSymbol::Place(bool active) {
  sprite->transform()->SetLocalScale({scale, scale, scale});
  sprite->gameObject()->SetActive(active);
  if (!active) return;
  // Without a picture yet (an emoji before its first frame) the rect's size is not its own.
  if (sprite->sprite() != nullptr) selfHeight = sprite->Size().y;
  AdjustPosition(_align());
}

void PictureSymbol::Dispose() {
  // The picture may outlive the symbol by a frame: its size callback must not reach it.
  if (sprite) sprite->RemoveNativeSize();
  sprite = nullptr;
}

void ImageSymbol::Show() {
  if (!sprite) return;
  sprite->SetPath(src);
  sprite->SetNativeSize();
  const bool clickable = click != HtmlUtil::EMPTY_CLICK;
  sprite->SetRaycastTarget(clickable);
  if (clickable) {
    if (!_button) {
      _button = sprite->gameObject()->AddComponent<CButton>();
      // Added once, with the button; it reads click at the moment of the press, so a reused symbol
      // reports its current value.
      _button->AddClick([this](platform::PointerEventData&) {
        if (_onClick) _onClick(click);
      });
    }
    _button->SetEnabled(true);
    _button->SetOpenButtonEffect(true);
    if (auto* effect = sprite->GetComponent<CButtonEffect>()) effect->orginScale = {scale, scale, scale};
  }
  Place(true);
}

void ImageSymbol::Hide() {
  src.clear();
  scale = 1;
  if (sprite) sprite->gameObject()->SetActive(false);
  if (_button) _button->SetEnabled(false);
}

void ImageSymbol::Dispose() {
  PictureSymbol::Dispose();
  _onClick = nullptr;
  // The click handler captures this symbol, so it has to go before the button reference does.
  if (_button) _button->RemoveClick();
  _button = nullptr;
}

std::string ImageSymbol::ToString() const {
  return "[ImageSymbol]:src:" + src + "   scale:" + HtmlUtil::FormatScale(scale) + "   Size:" + std::to_string(size);
}

void LinkSymbol::Hide() {
  linkStr.clear();
  content.clear();
  contentUnits = 0;
  linkRects.clear();
}

std::string LinkSymbol::ToString() const {
  return "[LinkSymbol]:linkStr:" + linkStr + "   content:" + content + "   Size:" + std::to_string(size);
}

void EmojiSymbol::Show() {
  if (!sprite) return;
  // Tested before the captured this is touched, as the table may arrive after Dispose.
  std::weak_ptr<int> alive = _alive;
  KovaUIAgent::LoadUIPrefab(EMOJI_PREFAB, [this, alive](const ItemVoPtr& vo) {
    if (!alive.expired()) LoadComplete(vo);
  });
}

void EmojiSymbol::LoadComplete(const ItemVoPtr& vo) {
  // Hidden meanwhile (back in the pool): the picture stays hidden.
  if (!sprite || name.empty() || !vo || !vo->getObject) return;
  auto* object = dynamic_cast<platform::GameObject*>(vo->getObject());
  if (object == nullptr) return;
  CEmoji* table = object->GetComponent<CEmoji>();
  // Uses the name held now, not the one at Show. A prefab without a CEmoji also ends in the
  // not-found message.
  _emoji = table != nullptr ? table->GetEmoji(name) : nullptr;
  if (!_emoji) {
    KovaUIAgent::Info(platform::Value("找不到表情：" + name), false);
    return;
  }
  sprite->SetAtlas(table->atlas.Get());
  sprite->SetNativeSize();
  Place(true);
  if (!_spriteAnimation) _spriteAnimation = sprite->gameObject()->AddComponent<CSpriteAnimation>();
  _spriteAnimation->SetLoop(true);
  _spriteAnimation->SetFramesPerSecond(_emoji->fps);
  // Comes last: a new prefix rebuilds the frame list from the sprite's atlas, which must be set by
  // then.
  _spriteAnimation->SetNamePrefix(_emoji->prefix);
}

void EmojiSymbol::Hide() {
  // The empty name makes LoadComplete ignore a table that arrives while hidden.
  name.clear();
  scale = 1;
  if (sprite) sprite->gameObject()->SetActive(false);
}

void EmojiSymbol::Dispose() {
  PictureSymbol::Dispose();
  _emoji = nullptr;
  _spriteAnimation = nullptr;
  _alive.reset();
}

std::string EmojiSymbol::ToString() const {
  return "[EmojiSymbol]:name:" + name + "   scale:" + HtmlUtil::FormatScale(scale) + "   Size:" + std::to_string(size);
}

}  // namespace kova
