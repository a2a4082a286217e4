/*
 * Turns the active objects under each root canvas into draw items, and draws them when the frame
 * calls those items. Collecting walks a root's tree once and sorts its graphics into groups, one
 * per sorting canvas. Each item shares ownership of its root's whole group list and remembers its
 * own index, so the list lives as long as an item's draw function does. Membership and group alpha
 * are fixed at collection; the root, the graphics, their meshes and materials are looked up again
 * at draw time, and an object that is gone by then is skipped.
 */
#include "platform/ui/rendering/canvas_drawing.h"

#include <memory>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/raster/rasterizer.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphics/graphic.h"
#include "platform/ui/graphics/maskable_graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sorting_layer.h"
#include "platform/ui/ui_runtime.h"

namespace kova::platform::detail {
namespace {

struct Entry {
  Ref<Graphic> graphic;
  float groupAlpha = 1;
};

struct SortingGroup {
  Ref<Canvas> canvas;  // the sorting canvas
  std::vector<Entry> entries;
};

bool DrawsIn(const Canvas& root, const Camera* camera) {
  const RenderMode mode = root.renderMode();
  const Camera* own = root.worldCamera();
  if (camera == nullptr) return mode == RenderMode::ScreenSpaceOverlay || (mode == RenderMode::ScreenSpaceCamera && own == nullptr);
  const bool mine = (mode == RenderMode::ScreenSpaceCamera && own == camera) || mode == RenderMode::WorldSpace;
  // The range is tested before the shift, as shifting an int by a negative count or by 32 and more
  // is undefined. Layer 5 tests the mask against 1 << 5 = 32.
  const int layer = root.gameObject()->layer();
  return mine && layer >= 0 && layer < 32 && (camera->cullingMask() & (1 << layer)) != 0;
}

// Depth-first, as the graphics' depths count: each object's canvas groups and sorting canvas
// apply to the graphics on the same object.
void Gather(Transform& node, const Canvas& root, std::vector<SortingGroup>& groups, std::size_t group, float alpha) {
  GameObject* object = node.gameObject();
  if (!object->activeInHierarchy()) return;
  // Canvas groups and canvases get a full pass before the graphics, so a graphic listed ahead of
  // the canvas group on its object still takes that group's alpha.
  for (Component* c : object->components()) {
    if (auto* canvasGroup = dynamic_cast<CanvasGroup*>(c); canvasGroup != nullptr && canvasGroup->IsActive()) {
      // Alpha and group index are by-value parameters: a change reaches this object and its
      // descendants, not its siblings. Alphas 0.5 and 0.4 nested give 0.2; if the inner one
      // ignores its parents it starts again from 1 and gives 0.4.
      alpha = (canvasGroup->ignoreParentGroups() ? 1 : alpha) * canvasGroup->alpha();
    } else if (auto* canvas = dynamic_cast<Canvas*>(c);
               canvas != nullptr && canvas != &root && canvas->IsActive() && canvas->overrideSorting()) {
      // The group is handed down as an index because this push may reallocate the vector, which
      // would invalidate a reference.
      groups.push_back({canvas, {}});
      group = groups.size() - 1;
    }
  }
  for (Component* c : object->components()) {
    auto* graphic = dynamic_cast<Graphic*>(c);
    if (graphic != nullptr && graphic->IsActive() && graphic->depth() >= 0) groups[group].entries.push_back({graphic, alpha});
  }
  // Children follow their parent's own graphics, so within a group parents are drawn first and
  // later siblings cover earlier ones.
  for (int i = 0; i < node.childCount(); ++i) Gather(*node.GetChild(i), root, groups, group, alpha);
}

// Without the _StencilComp property the default state stands. The clamps keep each cast in range:
// a reference of 300 becomes 255 instead of wrapping to 44.
StencilState StencilOf(const Material& material) {
  StencilState s;
  if (!material.HasProperty("_StencilComp")) return s;
  s.compare = static_cast<CompareFunction>(std::clamp(material.GetInt("_StencilComp"), 0, 8));
  s.pass = static_cast<StencilOp>(std::clamp(material.GetInt("_StencilOp"), 0, 7));
  s.reference = static_cast<std::uint8_t>(std::clamp(material.GetInt("_Stencil"), 0, 255));
  s.readMask = static_cast<std::uint8_t>(std::clamp(material.GetInt("_StencilReadMask"), 0, 255));
  s.writeMask = static_cast<std::uint8_t>(std::clamp(material.GetInt("_StencilWriteMask"), 0, 255));
  return s;
}

bool DrawsGray(const Material& material) {
  const Shader* shader = material.shader();
  return shader != nullptr && shader->name() == "UI/Gray" && material.GetFloat("_GraySwitch") >= 0.5f;
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The rect masks' rectangle (root canvas space) as the pixels it covers in the target.
PixelRect ProjectedClip(const Rect& clip, const Canvas& root, const ScreenProjector& projector) {
  // The canvas may be rotated or seen in perspective, so each corner can be an extreme. The result
  // is the upright box around the four points, which is larger than a tilted rectangle itself.
  const Matrix4x4 toWorld = root.transform()->localToWorldMatrix();
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  const Vector3 corners[4] = {{clip.xMin(), clip.yMin(), 0}, {clip.xMax(), clip.yMin(), 0},
                              {clip.xMax(), clip.yMax(), 0}, {clip.xMin(), clip.yMax(), 0}};
  for (int i = 0; i < 4; ++i) {
    const Vector3 p = projector.Project(toWorld.MultiplyPoint3x4(corners[i]));
    // The first corner seeds the box; otherwise the initial zeros would stretch it to the origin.
    x0 = i == 0 ? p.x : std::min(x0, p.x);
    y0 = i == 0 ? p.y : std::min(y0, p.y);
    x1 = i == 0 ? p.x : std::max(x1, p.x);
    y1 = i == 0 ? p.y : std::max(y1, p.y);
  }
  return PixelRect::Covering({x0, y0, x1 - x0, y1 - y0});
}

void DrawGraphic(Graphic& graphic, float groupAlpha, const Canvas& root, DrawContext& context,
                 std::vector<RasterVertex>& scratch) {
  if (graphic.culled()) return;
  const UIMesh& mesh = graphic.mesh();
  if (mesh.vertices.empty() || mesh.indices.size() < 3) return;
  Material* material = graphic.materialForRendering();
  if (material == nullptr) return;

  RasterState state;
  state.clip = context.viewport;
  const auto* maskable = dynamic_cast<const MaskableGraphic*>(&graphic);
  if (maskable != nullptr && maskable->hasClipRect()) {
    // The mask can only narrow the viewport. An empty overlap ends the draw before a vertex is
    // transformed.
    state.clip = state.clip.Intersect(ProjectedClip(maskable->clipRect(), root, context.projector));
    if (state.clip.empty()) return;
  }
  const Texture* texture = graphic.mainTexture();
  if (texture == nullptr) return;
  // The white texture is handed on as null, unlike a graphic with no texture, which was left out
  // just above.
  state.texture = texture == Texture2D::whiteTexture() ? nullptr : texture;
  state.gray = DrawsGray(*material);
  state.stencil = StencilOf(*material);
  state.blend = material->blendMode();
  state.colorMask = material->HasProperty("_ColorMask") ? std::clamp(material->GetInt("_ColorMask"), 0, 15)
                                                        : ColorWriteMask::All;

  // Group alpha scales only the alpha channel; red, green and blue keep their strength.
  Color tint = Multiply(graphic.rendererColor(), material->tint());
  tint.a *= groupAlpha;
  const Matrix4x4 toWorld = graphic.transform()->localToWorldMatrix();
  scratch.clear();
  scratch.reserve(mesh.vertices.size());
  // Vertex channels run from 0 to 255: a red of 128 with a tint of 0.5 gives about 0.25.
  constexpr float k = 1.0f / 255;
  for (const UIVertex& v : mesh.vertices) {
    const Vector3 p = context.projector.Project(toWorld.MultiplyPoint3x4(v.position));
    const Color c = {v.color.r * k * tint.r, v.color.g * k * tint.g, v.color.b * k * tint.b, v.color.a * k * tint.a};
    scratch.push_back({p.x, p.y, v.uv0.x, v.uv0.y, c});
  }
  DrawTriangles(context.frame, scratch, mesh.indices, state);
}

}  // namespace

void CollectCanvasItems(const Camera* camera, std::vector<DrawItem>& items) {
  UiRuntime& runtime = UiRuntime::Get();
  for (Canvas* root : runtime.RootCanvasesInHierarchyOrder()) {
    if (!DrawsIn(*root, camera)) continue;
    // Shared, since the draw functions made below outlive this loop and each needs the list.
    auto groups = std::make_shared<std::vector<SortingGroup>>();
    // Group 0 has to exist before the walk, which starts with that index.
    groups->push_back({root, {}});
    Gather(*root->transform(), *root, *groups, 0, 1);
    const Ref<Canvas> rootRef = root;
    for (std::size_t i = 0; i < groups->size(); ++i) {
      const Canvas* canvas = (*groups)[i].canvas.Get();
      DrawItem item;
      item.layerValue = SortingLayer::GetLayerValueFromID(canvas->sortingLayerID());
      item.order = canvas->sortingOrder();
      item.draw = [groups, i, rootRef](DrawContext& context) {
        const Canvas* liveRoot = rootRef.Get();
        if (liveRoot == nullptr) return;
        // One buffer serves the whole item: it is cleared for each graphic but keeps its capacity.
        std::vector<RasterVertex> scratch;
        for (const Entry& entry : (*groups)[i].entries) {
          if (Graphic* graphic = entry.graphic.Get()) DrawGraphic(*graphic, entry.groupAlpha, *liveRoot, context, scratch);
        }
      };
      items.push_back(std::move(item));
    }
  }
}

}  // namespace kova::platform::detail
