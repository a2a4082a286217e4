// The fixture of the scroll container tests: a full-screen canvas and makers of a scroll view
// (vertical only, clamped unless asked) of a given size centred on the screen, its own rect as
// viewport and rectangle mask, with a content rect, built inactive and activated once set up.
#pragma once

#include <string>

#include "platform/ui.h"
#include "tests/uikit/support/toolkit_fixture.h"

namespace kova::testing {

class ScrollFixture : public ToolkitFixture {
 protected:
  void SetUp() override {
    ToolkitFixture::SetUp();
    canvas = MakeCanvas();
  }

  template <class T>
  T* MakeScrollView(platform::Vector2 size = {300, 500},
                    platform::ScrollRect::MovementType movement = platform::ScrollRect::MovementType::Clamped) {
    platform::RectTransform* rect = MakeRect("Scroll", canvas->transform(), size);
    rect->gameObject()->SetActive(false);
    auto* mask = rect->gameObject()->AddComponent<platform::RectMask2D>();
    platform::RectTransform* content = MakeRect("Content", rect, {10, 10});
    auto* view = rect->gameObject()->AddComponent<T>();
    view->SetContent(content);
    view->SetHorizontal(false);
    view->SetMovementType(movement);
    view->mask = mask;
    rect->gameObject()->SetActive(true);
    return view;
  }

  platform::Canvas* canvas = nullptr;
};

}  // namespace kova::testing
