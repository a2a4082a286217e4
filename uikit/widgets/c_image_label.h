// The sprite-glyph label: a short text drawn as a row of CSprite glyphs that the symbol font
// maps keys to, spaced, centred on the label's middle line and aligned in its width. Main
// thread. Its glyph widgets are children it makes, reuses and never destroys.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"
#include "uikit/widgets/c_font.h"
#include "uikit/widgets/c_sprite.h"

namespace kova {
namespace uikit {
void RegisterTypes();
}

// Choices where the label is silent or its plain reading goes wrong:
// - After a key of several units matches, the scan goes on after the whole key ("10" with the
//   keys "10" and "0" is one glyph).
// - Space measures the row again with the new spacing before placing it, so a centred or
//   right-aligned row stays where it belongs.
// - While the application is not playing (the editor showing a scene), a new text waits for the
//   per-frame callback.
class CImageLabel : public platform::Behaviour {
 public:
  enum class AlignType { Left = 0, Center = 1, Right = 2 };

  CImageLabel() = default;

  CFont* Font() const { return _font.Get(); }
  // A different font lays the text out again with its glyphs.
  void SetFont(CFont* font);
  const std::string& Text() const { return _text; }
  void SetText(const std::string& text);
  float Space() const { return _space; }
  void SetSpace(float space);
  AlignType Align() const { return _align; }
  void SetAlign(AlignType align);
  platform::RectTransform* SelfTransform();
  float totalLength() const { return _totalLength; }
  // Lays the current text out again, changed or not.
  void RefreshLabel();

  // The glyph widgets in use, in text order.
  const std::vector<platform::Ref<CSprite>>& Glyphs() const { return _sprites; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  friend void uikit::RegisterTypes();

  void Layout();
  void Measure();
  void Reposition();
  CSprite* TakeWidget();

  platform::Ref<CFont> _font;
  float _space = 0;
  AlignType _align = AlignType::Left;
  std::string _text;
  std::vector<platform::Ref<CSprite>> _sprites;
  std::vector<platform::Ref<CSprite>> _spritePool;
  platform::Ref<platform::RectTransform> _selfTransform;
  bool _dataChanged = false;
  float _totalLength = 0;
  float _firstWidth = 0;
  float _lastWidth = 0;
};

}  // namespace kova
