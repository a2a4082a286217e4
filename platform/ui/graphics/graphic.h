// The base of everything the UI draws: a colour, a material, a mesh built into its rect, and
// the ray-cast target flag. Changes mark the graphic dirty; the engine's render step rebuilds
// every dirty graphic once (Rebuild does it at once). Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/ui/graphics/vertex_helper.h"
#include "platform/ui/raycast/raycast_filter.h"
#include "platform/ui/ui_behaviour.h"

namespace kova::platform {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Texture;

namespace detail {
class UiRuntime;
}

// A graphic belongs to the nearest enabled canvas at or above its object and is drawn, and
// hit, only there. It needs a RectTransform: when it wakes on an object without one, it gives
// it one.
class Graphic : public UIBehaviour, public ICanvasRaycastFilter {
 public:
  using CallbackId = std::uint64_t;

  Graphic() = default;

  // Shared by every graphic without a material of its own: "UI/Default", flagged never to be
  // saved or unloaded (made once per engine).
  static Material* defaultGraphicMaterial();

  // Multiplies the mesh's vertex colours.
  const Color& color() const { return color_; }
  void SetColor(const Color& color);
  // The graphic's own material, or defaultMaterial() while it has none.
  Material* material() const;
  // Null goes back to the default material.
  void SetMaterial(Material* material);
  // The material set on this graphic; null while it uses the default.
  Material* ownMaterial() const;
  virtual Material* defaultMaterial() const;
  // material() through every IMaterialModifier on this object, in component order.
  Material* materialForRendering();
  // The texture the mesh samples: a white one by default.
  virtual Texture* mainTexture() const;

  // False: the UI's ray casts pass through this graphic.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }
  // The nearest enabled canvas at or above this object; null when there is none.
  Canvas* canvas() const;
  RectTransform* rectTransform() const;
  // The graphic's place in the drawing order of every graphic under a canvas, in hierarchy
  // order (root canvases in scene order); -1 while it is not drawn (disabled, no canvas). The
  // order is worked out again after graphics, canvases or the children of a RectTransform
  // change; children reordered under a plain Transform count from the next such change.
  int depth() const;
  // Clipped away whole by a rect mask: not drawn and not hit.
  bool culled() const { return culled_; }

  // Marks what must be rebuilt in the render step (the layout: LayoutRebuilder's queue) and
  // tells the registered callbacks (in the order registered). A graphic that is not active is
  // not marked.
  virtual void SetAllDirty();
  virtual void SetVerticesDirty();
  virtual void SetMaterialDirty();
  virtual void SetLayoutDirty();
  CallbackId RegisterDirtyVerticesCallback(std::function<void()> callback);
  void UnregisterDirtyVerticesCallback(CallbackId id);
  CallbackId RegisterDirtyMaterialCallback(std::function<void()> callback);
  void UnregisterDirtyMaterialCallback(CallbackId id);
  CallbackId RegisterDirtyLayoutCallback(std::function<void()> callback);
  void UnregisterDirtyLayoutCallback(CallbackId id);
  // Builds the mesh now (dirty or not) and clears the marks.
  void Rebuild();
  // The mesh the last rebuild made, in the rect's local space.
  const UIMesh& mesh() const { return mesh_; }

  // Whether a ray cast at the screen point hits this graphic once it is known to lie under it:
  // false when it is not active, when a canvas group at or above it blocks ray casts (up to a
  // group that ignores its parents), when its own IsRaycastLocationValid says no, or when a
  // ray-cast filter that is not a graphic (a mask) at or above it says no. Masks above a
  // canvas that overrides sorting do not count (it is drawn apart from them); groups do.
  virtual bool Raycast(const Vector2& screenPoint, Camera* eventCamera);
  // The graphic's own hit area within its rect: all of it here.
  bool IsRaycastLocationValid(const Vector2& screenPoint, Camera* eventCamera) override { return true; }

  // The rect the mesh fills (no pixel snapping here).
  Rect GetPixelAdjustedRect() const;
  // Sizes the rect to the graphic's content; nothing for a plain graphic.
  virtual void SetNativeSize() {}

  // The renderer's colour, which multiplies the mesh when drawn (selectables tint with it):
  // fades from where it is to `target` over `duration` seconds of the engine clock (unscaled
  // with `ignoreTimeScale`), stepped in the render step; 0 seconds sets it at once. Channels
  // left out by `useAlpha` / `useRGB` keep their value.
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  const Color& rendererColor() const { return rendererColor_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;
  void OnTransformParentChanged() override;
  void OnCanvasHierarchyChanged() override;

  // Fills the mesh: a quad over the rect in the graphic's colour here.
  virtual void OnPopulateMesh(VertexHelper& vh);
  // Makes mesh() from OnPopulateMesh and then every mesh modifier on this object, in component
  // order; a modifier's failure is written to the engine console and the next one runs.
  virtual void UpdateGeometry();

 private:
  friend class detail::UiRuntime;
  struct Callback {
    CallbackId id;
    std::function<void()> action;
  };
  struct Fade {
    Color from, to;
    double start = 0;
    float duration = 0;
    bool unscaled = false;
  };

  void FindCanvas();
  static void Run(const std::vector<Callback>& callbacks);
  CallbackId Add(std::vector<Callback>& callbacks, std::function<void()> callback);
  // The render step: what is marked dirty, then the fade.
  void RebuildDirty();
  // False once the fade has reached its target.
  bool StepFade(double now);

  Color color_ = Color::White();
  Ref<Material> material_;
  bool raycastTarget_ = true;
  bool culled_ = false;
  bool verticesDirty_ = false;
  bool materialDirty_ = false;
  UIMesh mesh_;
  std::vector<Callback> onDirtyVertices_;
  std::vector<Callback> onDirtyMaterial_;
  std::vector<Callback> onDirtyLayout_;
  CallbackId nextCallbackId_ = 1;
  Color rendererColor_ = Color::White();
  Fade fade_;

  mutable Ref<RectTransform> rect_;  // the object's transform, looked up again once it is replaced

  // Kept by the runtime.
  Ref<Canvas> canvas_;  // registered with this canvas while enabled
  int registryIndex_ = -1;
  int depth_ = -1;
  bool queued_ = false;
  bool fading_ = false;
};

}  // namespace kova::platform
