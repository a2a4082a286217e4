// The fixture of the toolkit's tests: a fresh engine with an event system, a 1334 x 750 screen,
// the toolkit host installed, and makers of canvases and rects.
#pragma once

#include <memory>
#include <string>

#include "platform/app.h"
#include "platform/testing.h"
#include "platform/ui.h"
#include "tests/uikit/support/toolkit_host.h"

namespace kova::testing {

class ToolkitFixture : public platform::testing::EventSystemFixture {
 protected:
  void SetUp() override {
    EventSystemFixture::SetUp();
    platform::Screen::Reset();
    platform::Screen::SetSize(1334, 750);
    host_ = std::make_unique<ToolkitHost>();
  }
  void TearDown() override {
    host_.reset();
    EventSystemFixture::TearDown();
    platform::Screen::Reset();
  }

  ToolkitHost& host() { return *host_; }

  static platform::RectTransform* MakeRect(const std::string& name, platform::Transform* parent = nullptr,
                                           platform::Vector2 size = {100, 100}) {
    auto* rect = platform::GameObject::Create(name)->AddComponent<platform::RectTransform>();
    if (parent != nullptr) rect->SetParent(parent, false);
    rect->SetSizeDelta(size);
    return rect;
  }
  // An overlay root canvas with a graphic ray caster, covering the screen.
  static platform::Canvas* MakeCanvas(const std::string& name = "Canvas") {
    auto* rect = platform::GameObject::Create(name)->AddComponent<platform::RectTransform>();
    auto* canvas = rect->gameObject()->AddComponent<platform::Canvas>();
    rect->gameObject()->AddComponent<platform::GraphicRaycaster>();
    return canvas;
  }
  // A widget of `size` centred at `position` (from its parent's centre) under `parent`.
  template <class T>
  static T* MakeWidget(const std::string& name, platform::Transform* parent, platform::Vector2 size = {100, 100},
                       platform::Vector2 position = {0, 0}) {
    platform::RectTransform* rect = MakeRect(name, parent, size);
    rect->SetAnchoredPosition(position);
    return rect->gameObject()->AddComponent<T>();
  }

 private:
  std::unique_ptr<ToolkitHost> host_;
};

}  // namespace kova::testing
