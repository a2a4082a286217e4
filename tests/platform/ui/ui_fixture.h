// Test helpers for the UI tests: a fresh engine with a 1334 x 750 screen, makers of rects and
// canvases, and a UI behaviour that counts the UI notifications it hears.
#pragma once

#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/app.h"
#include "platform/render.h"
#include "platform/testing.h"
#include "platform/ui.h"

namespace kova::platform::testing {

inline std::string Text(const Vector2& v) { return fmt::format("({}, {})", v.x, v.y); }
inline std::string Text(const Vector3& v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
inline std::string Text(const Rect& r) { return fmt::format("({}, {}, {}, {})", r.x, r.y, r.width, r.height); }

inline bool Near(const Vector2& a, const Vector2& b, float epsilon = 1e-3f) {
  return Approximately(a.x, b.x, epsilon) && Approximately(a.y, b.y, epsilon);
}
inline Vector2 XY(const Vector3& v) { return {v.x, v.y}; }
inline bool NearRect(const Rect& a, const Rect& b, float epsilon = 1e-3f) {
  return Near(Vector2{a.x, a.y}, Vector2{b.x, b.y}, epsilon) && Near(a.size(), b.size(), epsilon);
}

// Counts what the UI layer tells it.
class NotificationCounter : public UIBehaviour {
 public:
  int dimensions = 0;
  int groups = 0;
  int canvases = 0;

 protected:
  void OnRectTransformDimensionsChange() override { ++dimensions; }
  void OnCanvasGroupChanged() override { ++groups; }
  void OnCanvasHierarchyChanged() override { ++canvases; }
};

class UiFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::Reset();
    Screen::SetSize(1334, 750);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Screen::Reset();
  }

  static RectTransform* MakeRect(const std::string& name, Transform* parent = nullptr) {
    auto* rect = GameObject::Create(name)->AddComponent<RectTransform>();
    if (parent != nullptr) rect->SetParent(parent, false);
    return rect;
  }
  // An overlay root canvas covering the screen.
  static Canvas* MakeCanvas(const std::string& name = "Canvas") {
    RectTransform* rect = MakeRect(name);
    return rect->gameObject()->AddComponent<Canvas>();
  }
  // A graphic of `size` at `position` (anchored at its parent's centre), under `parent`.
  template <class T>
  static T* MakeGraphic(const std::string& name, Transform* parent, Vector2 size = {100, 100},
                        Vector2 position = {0, 0}) {
    RectTransform* rect = MakeRect(name, parent);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect->gameObject()->AddComponent<T>();
  }
  // An overlay root canvas with a graphic ray caster.
  static Canvas* MakeRaycastCanvas(const std::string& name, int sortingOrder = 0) {
    Canvas* canvas = MakeCanvas(name);
    canvas->SetSortingOrder(sortingOrder);
    canvas->gameObject()->AddComponent<GraphicRaycaster>();
    return canvas;
  }
  // Names of the objects hit at the point, nearest first.
  static std::vector<std::string> HitNames(Vector2 screenPoint) {
    std::vector<RaycastResult> results;
    BaseRaycaster::RaycastAll(screenPoint, results);
    std::vector<std::string> names;
    for (const RaycastResult& r : results) names.push_back(r.gameObject ? r.gameObject->name() : "?");
    return names;
  }
  // Console lines of a kind since the last ClearRecent.
  static int CountLines(LogType type) {
    int count = 0;
    for (const auto& entry : Console::Recent()) count += entry.type == type ? 1 : 0;
    return count;
  }
};

}  // namespace kova::platform::testing
