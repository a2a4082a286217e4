// Renderers: the drawables besides canvases. A renderer sorts with the canvases a camera draws
// by sorting layer, then order (a canvas first on a tie), and draws with its shared material.
// Cameras draw the enabled renderers on active objects whose layer their culling mask holds.
// Main thread. Materials are not kept alive by the renderer, except the copy `material` makes.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render/material.h"

namespace kova::platform {

class Camera;
struct DrawContext;
struct DrawItem;

class Renderer : public Behaviour {
 public:
  // Enabled renderers on active objects, in the order they were enabled.
  static std::vector<Renderer*> allRenderers();

  int sortingLayerID() const { return sortingLayerID_; }
  void SetSortingLayerID(int id) { sortingLayerID_ = id; }
  std::string sortingLayerName() const;
  // An unknown name is refused with an engine-console warning.
  void SetSortingLayerName(const std::string& name);
  // Clamped to -32768 to 32767, as canvases' orders.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

  Material* sharedMaterial() const { return shared_.Get(); }
  void SetSharedMaterial(Material* material);
  // This renderer's own material: at the first read a copy of the shared one (named
  // "<name> (Instance)"), which becomes its shared material; null without one.
  Material* material();
  void SetMaterial(Material* material) { SetSharedMaterial(material); }

  // Draws into the camera's target; nothing when there is nothing to draw.
  virtual void Draw(DrawContext& context) = 0;

  // The frame renderer's draw source of renderers: what `camera` sees (nothing in the overlay).
  static void CollectItems(const Camera* camera, std::vector<DrawItem>& items);

 protected:
  Renderer() = default;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int sortingLayerID_ = 0;
  int sortingOrder_ = 0;
  Ref<Material> shared_;
  bool ownMaterial_ = false;
};

}  // namespace kova::platform
