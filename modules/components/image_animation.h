// A sprite flip-book on the image of its object: every 1 / speed seconds the image shows the
// built-in sprite "FirstRes/UI/CoolingView/" + sourceName + "_" + index at its native size, the
// index running from startIndex to endIndex and round again. At most one frame advances per
// rendered frame; speed 0 never advances. A missing sprite shows none. Main thread.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace kova {

class ImageAnimation : public platform::Behaviour {
 public:
  std::string sourceName;
  int startIndex = 0;
  int endIndex = 0;
  int speed = 0;  // frames per second

  int currentIndex() const { return _curIndex; }

 protected:
  void Start() override;
  void Update() override;

 private:
  platform::Ref<platform::Image> _img;
  std::string _pathStr = "FirstRes/UI/CoolingView/";
  int _curIndex = 0;
  float _delta = 0;
};

}  // namespace kova
