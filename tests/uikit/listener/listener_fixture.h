// The fixture of the pointer listeners' tests: the toolkit fixture with a full-screen canvas and
// one 100 x 100 image "button" in the middle of the 1334 x 750 screen.
#pragma once

#include "platform/ui.h"
#include "tests/uikit/support/toolkit_fixture.h"

namespace kova::testing {

class ListenerFixture : public ToolkitFixture {
 protected:
  // Screen points on the button and on the empty canvas.
  static constexpr platform::Vector2 kOn{667, 375};
  static constexpr platform::Vector2 kOff{50, 50};

  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
    button = MakeWidget<platform::Image>("button", canvas->transform())->gameObject();
  }

  platform::Canvas* canvas = nullptr;
  platform::GameObject* button = nullptr;
};

}  // namespace kova::testing
