// The one operation through which a widget is switched to gray (KovaUIUtil::SetGray finds it on
// every component of a tree).
#pragma once

namespace kova {

class IGray {
 public:
  virtual ~IGray() = default;
  // True shows the widget gray, false shows it as authored.
  virtual void SetGray(bool value) = 0;
};

}  // namespace kova
