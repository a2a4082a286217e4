// What the toolkit's benchmarks build their scenes from: the layers' types registered once, a
// 1334 x 750 screen with one root canvas, rects, and an inactive item template of a given size.
// Needs a live Engine; main thread.
#pragma once

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/platform.h"
#include "platform/ui.h"
#include "uikit/uikit.h"

namespace kova::bench {

inline void RegisterLayerTypes() {
  static const bool registered = [] {
    platform::RegisterTypes();
    uikit::RegisterTypes();
    return true;
  }();
  (void)registered;
}

inline platform::RectTransform* MakeRect(const char* name, platform::Transform* parent, platform::Vector2 size) {
  auto* rect = platform::GameObject::Create(name)->AddComponent<platform::RectTransform>();
  if (parent != nullptr) rect->SetParent(parent, false);
  rect->SetSizeDelta(size);
  return rect;
}

// The screen's root canvas.
inline platform::RectTransform* MakeRoot() {
  platform::Screen::SetSize(1334, 750);
  platform::RectTransform* root = MakeRect("Canvas", nullptr, {1334, 750});
  root->gameObject()->AddComponent<platform::Canvas>();
  return root;
}

// An inactive item template (a CBaseRender) of `size`.
inline CBaseRender* MakeItemTemplate(const char* name, platform::Vector2 size) {
  platform::GameObject* prefab = platform::GameObject::Create(name);
  prefab->SetActive(false);
  prefab->AddComponent<platform::RectTransform>()->SetSizeDelta(size);
  return prefab->AddComponent<CBaseRender>();
}

}  // namespace kova::bench
