// The host of 3D effects inside a screen: an empty UI graphic on an effect's root that keeps
// every renderer below it drawn just above its canvas, and, inside a scroll container, switches
// their materials to clipping shaders fed with the container's world rectangle. Script-facing;
// main thread, per frame. Call SetDirty after adding renderers below it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/render.h"
#include "platform/ui.h"

namespace kova {
namespace uikit {
void RegisterTypes();
}

// Choices where the effect is silent or its plain reading goes wrong: the effect records each
// material it switched, with its shader, and CancelCull puts back exactly those shaders (a
// shader that was "UI/" from the start is left as it is) and makes the clip rectangle of the
// "UI/" materials it kept unbounded again. An enable that finds no container cancels the
// clipping too, so a pooled effect enabled outside every container is never left clipped.
class CEffect : public platform::MaskableGraphic {
 public:
  CEffect() = default;

  std::int32_t sortingOrder() const { return _sortingOrder; }
  // Only stores the number.
  void SetSortingOrder(std::int32_t order) { _sortingOrder = order; }
  bool asParticleGraphic() const { return _asParticleGraphic; }
  void Show(bool /*asParticleGraphic*/) {}
  // The next frame applies the sorting to every renderer again.
  void SetDirty() { isDirty = true; }

  // The nearest CContainer at or above; a change marks the clip rectangle for the next frame.
  void FindParentMask();
  // The container's world rectangle to the renderers, or the clipping cancelled without one.
  void CullMask();
  // World coordinates.
  void DoCull(float minX, float minY, float maxX, float maxY);
  void CancelCull();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
  void OnTransformParentChanged() override;
  // Always empty: the effect draws nothing itself.
  void OnPopulateMesh(platform::VertexHelper& vh) override;

 private:
  friend void uikit::RegisterTypes();

  struct Switched {
    platform::Ref<platform::Material> material;
    platform::Ref<platform::Shader> shader;  // what it had before switching
    bool kept = false;                       // a "UI/" shader left in place, only clipped
  };

  std::vector<platform::Renderer*> Renderers() const;
  void Remember(platform::Material* material, platform::Shader* before, bool kept);

  std::int32_t _sortingOrder = -1;
  bool _asParticleGraphic = false;
  platform::Ref<platform::RectTransform> _maskTrans;
  bool _maskChanged = false;
  platform::Vector3 _lossScale;
  platform::Vector3 _pos;
  platform::Rect _rect;
  bool isDirty = false;
  std::vector<Switched> _switched;
};

}  // namespace kova
