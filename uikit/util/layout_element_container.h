// A layout placeholder: a component that stands in a layout group for content loaded later
// (goods, head or equipment images) and asks the layout for exactly its rect's current size,
// never to grow. Lives on an object with a rect transform; set its size through Size, Width or
// Height. Main thread.
#pragma once

#include <cstdint>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace kova {

class LayoutElementContainer : public platform::UIBehaviour, public platform::ILayoutElement {
 public:
  // What the placeholder stands for; authored in the template, read by no code.
  enum class Type : std::int32_t { Original = 0, GoodsImage = 1, HeadImage = 2, EquipImage = 3 };

  LayoutElementContainer() = default;

  Type layoutType = Type::Original;

  // Looked up on first use and kept.
  platform::RectTransform* SelfTransform() const;
  float Width() const;
  void SetWidth(float width);
  float Height() const;
  void SetHeight(float height);
  platform::Vector2 Size() const;
  // Only a size that differs changes the rect: the width first, then the height, each with the
  // current anchors.
  void SetSize(platform::Vector2 size);

  // The layout's questions: minimum 0, preferred the rect's current size, not flexible (-1),
  // priority 0; the input calculations have nothing to do.
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  float minWidth() const override { return 0; }
  float preferredWidth() const override { return Width(); }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return 0; }
  float preferredHeight() const override { return Height(); }
  float flexibleHeight() const override { return -1; }
  int layoutPriority() const override { return 0; }

 private:
  mutable platform::Ref<platform::RectTransform> _selfTransform;
};

}  // namespace kova
