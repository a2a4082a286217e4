/*
 * Turns changes to a UI element into queued work and later into a mesh. Setters store a value and
 * mark the graphic dirty, which queues it with the UiRuntime and runs the matching callbacks;
 * RebuildDirty or Rebuild then calls UpdateGeometry, where one vertex buffer goes through
 * OnPopulateMesh and the mesh modifiers into mesh_. FindCanvas keeps the runtime's registration in
 * step with the hierarchy and has to run before work that relies on canvas(). Hit tests and colour
 * fades are separate paths that do not touch the mesh.
 */
#include "platform/ui/graphics/graphic.h"

#include "platform/console.h"
#include "platform/engine/time.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphics/material_modifier.h"
#include "platform/ui/graphics/mesh_effect.h"
#include "platform/ui/graphics/raycast_filter_chain.h"
#include "platform/ui/layout/layout_rebuilder.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_runtime.h"

namespace kova::platform {
namespace {

// Walks from the given transform to the root. A canvas that is inactive or being destroyed is
// passed over, so its graphics fall to the next usable canvas further up, or to none.
Canvas* NearestCanvas(const Transform* from) {
  for (const Transform* t = from; t != nullptr; t = t->parent()) {
    for (Component* c : t->gameObject()->components()) {
      auto* canvas = dynamic_cast<Canvas*>(c);
      if (canvas != nullptr && canvas->IsActive() && !canvas->IsDestroying()) return canvas;
    }
  }
  return nullptr;
}

// Returns a copy, so the caller's loop stays valid when a component it calls adds or removes
// components on the object.
std::vector<Ref<Component>> ComponentsOf(const GameObject& object) {
  return {object.components().begin(), object.components().end()};
}

// A rebuild's working buffers, kept between rebuilds so that a graphic whose mesh keeps its size
// allocates nothing after its first rebuild. A rebuild started inside another (a modifier that
// rebuilds some other graphic) gets buffers of its own. They keep the largest size seen.
struct GeometryScratch {
  VertexHelper vh;
  std::vector<Ref<Component>> components;  // copied: a modifier may add or remove components
  // Set for the lifetime of a ScratchLease; this is how a nested rebuild learns that the shared
  // buffers are taken.
  bool inUse = false;
};

class ScratchLease {
 public:
  ScratchLease() : scratch_(shared().inUse ? nested_ : shared()) {
    scratch_.inUse = true;
    // The previous rebuild's vertices are still in the buffer. Clearing here also gives a graphic
    // without a RectTransform an empty mesh.
    scratch_.vh.Clear();
  }
  ~ScratchLease() {
    // Drops the component references at once, while the vector keeps its capacity for the next
    // rebuild.
    scratch_.components.clear();
    scratch_.inUse = false;
  }
  // A copy would release the same buffers a second time, and could refer to the nested_ of a lease
  // already gone.
  ScratchLease(const ScratchLease&) = delete;
  ScratchLease& operator=(const ScratchLease&) = delete;
  GeometryScratch* operator->() { return &scratch_; }

 private:
  static GeometryScratch& shared() {
    static GeometryScratch scratch;
    return scratch;
  }
  GeometryScratch nested_;
  GeometryScratch& scratch_;
};

}  // namespace

Material* Graphic::defaultGraphicMaterial() {
  static Ref<Material> shared;
  // Tested on each call rather than set once in the initialiser, so an empty reference leads to a
  // new material.
  if (!shared) {
    Material* material = Object::Create<Material>(Shader::Find("UI/Default"));
    material->SetName("Default UI Material");
    material->SetHideFlags(HideFlags::DontSave | HideFlags::NotEditable);
    shared = material;
  }
  return shared.Get();
}

void Graphic::SetColor(const Color& color) {
  if (color == color_) return;
  color_ = color;
  SetVerticesDirty();
}

Material* Graphic::material() const {
  Material* own = material_.Get();
  return own != nullptr ? own : defaultMaterial();
}

Material* Graphic::ownMaterial() const { return material_.Get(); }

void Graphic::SetMaterial(Material* material) {
  // Compares with the material set here, not with the effective one: passing the default material
  // explicitly to a graphic that has none still stores it and marks it dirty.
  if (material_.Get() == material) return;
  material_ = material;
  SetMaterialDirty();
}

Material* Graphic::defaultMaterial() const { return defaultGraphicMaterial(); }

// Each modifier receives the result of the one before it: with modifiers A then B the result is
// B(A(material())).
Material* Graphic::materialForRendering() {
  Material* result = material();
  for (const Ref<Component>& ref : ComponentsOf(*gameObject())) {
    if (auto* modifier = dynamic_cast<IMaterialModifier*>(ref.Get())) result = modifier->GetModifiedMaterial(result);
  }
  return result;
}

Texture* Graphic::mainTexture() const { return Texture2D::whiteTexture(); }

// The registered canvas spares the walk up the hierarchy. The walk serves a graphic that is not
// registered, such as a disabled one.
Canvas* Graphic::canvas() const {
  if (Canvas* registered = canvas_.Get()) return registered;
  return NearestCanvas(transform());
}

RectTransform* Graphic::rectTransform() const {
  RectTransform* rect = rect_.Get();
  // The cached pointer counts only while it is still the object's transform, so a replaced
  // transform is looked up again on the next call.
  if (rect != nullptr && rect == transform()) return rect;
  rect = dynamic_cast<RectTransform*>(transform());
  rect_ = rect;
  return rect;
}

int Graphic::depth() const {
  // Depths are worked out lazily, so they are refreshed before the read. Without a runtime the
  // stored value is returned as it stands.
  if (detail::UiRuntime* runtime = detail::UiRuntime::Find()) runtime->RefreshDepths();
  return depth_;
}

void Graphic::SetAllDirty() {
  SetLayoutDirty();
  SetVerticesDirty();
  SetMaterialDirty();
}

void Graphic::SetVerticesDirty() {
  // A change made while inactive leaves no mark; OnEnable marks everything, which picks it up.
  if (!IsActive()) return;
  verticesDirty_ = true;
  detail::UiRuntime::Get().QueueRebuild(*this);
  Run(onDirtyVertices_);
}

void Graphic::SetMaterialDirty() {
  if (!IsActive()) return;
  materialDirty_ = true;
  detail::UiRuntime::Get().QueueRebuild(*this);
  Run(onDirtyMaterial_);
}

void Graphic::SetLayoutDirty() {
  if (!IsActive()) return;
  // Without a RectTransform nothing is queued for layout, but the callbacks still run.
  if (RectTransform* rect = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
  Run(onDirtyLayout_);
}

Graphic::CallbackId Graphic::RegisterDirtyVerticesCallback(std::function<void()> callback) {
  return Add(onDirtyVertices_, std::move(callback));
}

void Graphic::UnregisterDirtyVerticesCallback(CallbackId id) {
  std::erase_if(onDirtyVertices_, [id](const Callback& c) { return c.id == id; });
}

Graphic::CallbackId Graphic::RegisterDirtyMaterialCallback(std::function<void()> callback) {
  return Add(onDirtyMaterial_, std::move(callback));
}

void Graphic::UnregisterDirtyMaterialCallback(CallbackId id) {
  std::erase_if(onDirtyMaterial_, [id](const Callback& c) { return c.id == id; });
}

Graphic::CallbackId Graphic::RegisterDirtyLayoutCallback(std::function<void()> callback) {
  return Add(onDirtyLayout_, std::move(callback));
}

void Graphic::UnregisterDirtyLayoutCallback(CallbackId id) {
  std::erase_if(onDirtyLayout_, [id](const Callback& c) { return c.id == id; });
}

void Graphic::Rebuild() {
  // The marks are cleared before the mesh is built, so one set during the build survives for the
  // render step. If the graphic is still queued, RebuildDirty finds no vertex mark and leaves the
  // mesh alone.
  verticesDirty_ = false;
  materialDirty_ = false;
  UpdateGeometry();
}

// Walks the links level by level, from this object upwards, and stops at the first one that
// refuses the hit. groupsCount and masksCount are switched off separately as the walk passes a
// group that ignores its parents or a canvas that overrides sorting.
bool Graphic::Raycast(const Vector2& screenPoint, Camera* eventCamera) {
  if (!IsActive()) return false;
  bool groupsCount = true;
  bool masksCount = true;
  bool sortingCanvas = false;
  using Kind = detail::RaycastLink::Kind;
  const detail::RaycastChain chain = detail::RaycastChainOf(*this);
  for (const detail::RaycastLink& link : *chain) {
    if (link.kind == Kind::LevelEnd) {
      // Applied only once the level ends, so a mask on the same object as the sorting canvas still
      // counts while one on its parent does not, whatever the component order.
      if (sortingCanvas) masksCount = false;
      sortingCanvas = false;
      continue;
    }
    Component* c = link.component.Get();
    // The chain may still list a component that is gone; the link's raw pointers are read only
    // after this check.
    if (c == nullptr || c->IsDestroying()) continue;
    switch (link.kind) {
      case Kind::Canvas:
        sortingCanvas = sortingCanvas || (link.canvas->IsActive() && link.canvas->overrideSorting());
        break;
      case Kind::Group:
        if (!groupsCount || !link.group->IsActive()) break;
        // A group whose blocksRaycasts() is false makes the graphic a miss. This comes before the
        // ignoreParentGroups test, so the group that ends the search is itself still asked.
        if (!link.group->blocksRaycasts()) return false;
        if (link.group->ignoreParentGroups()) groupsCount = false;
        break;
      case Kind::Own:
        if (!IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        break;
      case Kind::Filter:
        if (!masksCount) break;
        // A filter without a behaviour has no enabled state to check and is asked regardless.
        if (link.behaviour != nullptr && !link.behaviour->isActiveAndEnabled()) break;
        if (!link.filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
        break;
      case Kind::LevelEnd:
        break;
    }
  }
  return true;
}

Rect Graphic::GetPixelAdjustedRect() const {
  const RectTransform* rect = rectTransform();
  return rect != nullptr ? rect->rect() : Rect{};
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
  if (!useRGB && !useAlpha) return;
  // Starts from the colour shown now, so a new fade replaces a running one without a jump.
  // Channels left out stay at their present value, even in the middle of a fade.
  Color to = rendererColor_;
  if (useRGB) {
    to.r = target.r;
    to.g = target.g;
    to.b = target.b;
  }
  if (useAlpha) to.a = target.a;
  const double now = ignoreTimeScale ? Time::unscaledTime() : Time::time();
  fade_ = {rendererColor_, to, now, duration > 0 ? duration : 0, ignoreTimeScale};
  if (!(duration > 0)) rendererColor_ = to;  // a fade still running ends here too
  if (Engine::HasCurrent()) detail::UiRuntime::Get().StartFade(*this);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  CrossFadeColor({0, 0, 0, alpha}, duration, ignoreTimeScale, true, false);
}

void Graphic::Awake() {
  if (rectTransform() == nullptr) gameObject()->AddComponent<RectTransform>();
}

void Graphic::OnEnable() {
  // Registers first, so callbacks run by SetAllDirty already find the canvas.
  FindCanvas();
  SetAllDirty();
}

void Graphic::OnDisable() {
  if (detail::UiRuntime* runtime = detail::UiRuntime::Find()) runtime->UnregisterGraphic(*this);
  // A layout group above no longer counts this graphic.
  if (RectTransform* rect = rectTransform(); rect != nullptr && !IsDestroying()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void Graphic::OnRectTransformDimensionsChange() {
  SetVerticesDirty();
  // A size set by a layout pass is the layout's result, not a reason for another pass.
  if (!LayoutRebuilder::IsRebuildingLayout()) SetLayoutDirty();
}

void Graphic::OnTransformParentChanged() {
  if (!IsActive()) return;
  FindCanvas();
  // Needed even when the canvas stays the same: FindCanvas returns early then, but the place in
  // the drawing order may have changed.
  detail::UiRuntime::Get().MarkDepthDirty();
  SetAllDirty();
}

void Graphic::OnCanvasHierarchyChanged() { FindCanvas(); }

void Graphic::OnPopulateMesh(VertexHelper& vh) {
  const Rect r = GetPixelAdjustedRect();
  const Color32 c = Color32::FromColor(color_);
  vh.Clear();
  // Corners run bottom-left, top-left, top-right, bottom-right, and the two triangles share the
  // diagonal from 0 to 2. A rect from (-50, -10) to (50, 10) gives (-50, -10), (-50, 10), (50,
  // 10), (50, -10).
  vh.AddVert({r.xMin(), r.yMin(), 0}, c, {0, 0});
  vh.AddVert({r.xMin(), r.yMax(), 0}, c, {0, 1});
  vh.AddVert({r.xMax(), r.yMax(), 0}, c, {1, 1});
  vh.AddVert({r.xMax(), r.yMin(), 0}, c, {1, 0});
  vh.AddTriangle(0, 1, 2);
  vh.AddTriangle(2, 3, 0);
}

void Graphic::UpdateGeometry() {
  ScratchLease scratch;
  VertexHelper& vh = scratch->vh;
  if (rectTransform() != nullptr) OnPopulateMesh(vh);
  const auto& components = gameObject()->components();
  scratch->components.assign(components.begin(), components.end());
  for (const Ref<Component>& ref : scratch->components) {
    auto* modifier = dynamic_cast<IMeshModifier*>(ref.Get());
    if (modifier == nullptr) continue;
    // A modifier that throws does not undo its edits; the next one continues from the vertices as
    // they were left.
    try {
      modifier->ModifyMesh(vh);
    } catch (...) {
      Console::ReportCurrentException();
    }
  }
  // Not reached when OnPopulateMesh throws, so mesh_ then keeps its previous content.
  vh.FillMesh(mesh_);
}

void Graphic::FindCanvas() {
  if (!IsActive()) return;
  detail::UiRuntime& runtime = detail::UiRuntime::Get();
  Canvas* found = NearestCanvas(transform());
  // The index test matters: a matching canvas with a negative index means the graphic is not in
  // the registry yet.
  if (found == canvas_.Get() && registryIndex_ >= 0) return;
  if (found != nullptr) {
    runtime.RegisterGraphic(*this, *found);
  } else {
    runtime.UnregisterGraphic(*this);
  }
}

void Graphic::Run(const std::vector<Callback>& callbacks) {
  // Consequently a callback removed during the run is still called this time, and one added waits
  // for the next run.
  const std::vector<Callback> copy = callbacks;  // a callback may (un)register others
  for (const Callback& callback : copy) {
    try {
      callback.action();
    } catch (...) {
      Console::ReportCurrentException();
    }
  }
}

Graphic::CallbackId Graphic::Add(std::vector<Callback>& callbacks, std::function<void()> callback) {
  // An empty function uses up an id too, so the caller can unregister it like any other, with no
  // effect.
  const CallbackId id = nextCallbackId_++;
  if (callback) callbacks.push_back({id, std::move(callback)});
  return id;
}

void Graphic::RebuildDirty() {
  materialDirty_ = false;
  // A graphic marked only for its material keeps its mesh.
  if (!verticesDirty_) return;
  verticesDirty_ = false;
  UpdateGeometry();
}

bool Graphic::StepFade(double now) {
  // Handled apart to avoid dividing by zero below.
  if (fade_.duration <= 0) {
    rendererColor_ = fade_.to;
    return false;
  }
  // With start 10, duration 2 and now 10.5, t is 0.25, so an alpha fading from 1 to 0 stands at
  // 0.75. From t = 1 on, the target is assigned directly, so the fade ends exactly on it.
  const double t = (now - fade_.start) / fade_.duration;
  if (t >= 1) {
    rendererColor_ = fade_.to;
    return false;
  }
  rendererColor_ = Color::Lerp(fade_.from, fade_.to, static_cast<float>(t < 0 ? 0 : t));
  return true;
}

}  // namespace kova::platform
