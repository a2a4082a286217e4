/*
 * Polls once a frame for a changed canvas order or a moved container and passes the change on to
 * the renderers below. FindParentMask only notes which container applies; Update later calls
 * CullMask, which either clips to its rectangle or cancels. The _switched list links the two
 * paths: DoCull records each material in it before changing anything, and CancelCull uses it to
 * undo the change and then empties it.
 */
#include "uikit/graphics/c_effect.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "uikit/agent/kova_ui_agent.h"
#include "uikit/scroll/c_container.h"

namespace kova {

using platform::Material;
using platform::Renderer;
using platform::Shader;

namespace {

constexpr std::string_view kClipPrefix = "UI/";

bool HasClipPrefix(const Shader* shader) { return shader != nullptr && shader->name().starts_with(kClipPrefix); }

}  // namespace

// The list is gathered anew on each call, so no pointer to a destroyed renderer is kept between
// frames.
std::vector<Renderer*> CEffect::Renderers() const { return gameObject()->GetComponentsInChildren<Renderer>(false); }

void CEffect::FindParentMask() {
  auto* container = GetComponentInParent<CContainer>();
  if (container == nullptr) {
    // Losing a container counts as a change only if there was one, so an effect outside every
    // container does not cancel on each frame.
    if (_maskTrans) {
      _maskTrans = nullptr;
      _maskChanged = true;
    }
    return;
  }
  platform::RectTransform* rect = container->SelfTransform();
  if (rect != _maskTrans.Get()) {
    _maskTrans = rect;
    _maskChanged = true;
  }
}

void CEffect::Update() {
  // The stored order doubles as the last one applied: a number set through SetSortingOrder that
  // differs from the canvas is overwritten here.
  if (platform::Canvas* c = canvas(); c != nullptr && (isDirty || c->sortingOrder() != _sortingOrder)) {
    isDirty = false;
    _sortingOrder = c->sortingOrder();
    for (Renderer* renderer : Renderers()) {
      if (Material* material = renderer->material()) material->SetRenderQueue(Shader::kTransparentQueue);
      // On a canvas of order 5 the renderers get 6.
      renderer->SetSortingOrder(_sortingOrder + 1);
    }
  }
  // Scale, position and rect are compared with the values of the last cull, because scrolling or
  // resizing the container does not call this class.
  if (!_maskChanged && _maskTrans) {
    _maskChanged = _maskTrans->lossyScale() != _lossScale || _maskTrans->position() != _pos || _maskTrans->rect() != _rect;
  }
  if (_maskChanged) CullMask();
}

void CEffect::CullMask() {
  if (_maskTrans) {
    // The snapshot is taken with the cull, so the next frame compares against the rectangle the
    // materials really received.
    _lossScale = _maskTrans->lossyScale();
    _pos = _maskTrans->position();
    _rect = _maskTrans->rect();
    const auto corners = _maskTrans->GetWorldCorners();
    DoCull(corners[0].x, corners[0].y, corners[2].x, corners[2].y);
  } else {
    CancelCull();
  }
  _maskChanged = false;
}

void CEffect::DoCull(float minX, float minY, float maxX, float maxY) {
  for (Renderer* renderer : Renderers()) {
    Material* material = renderer->material();
    if (material == nullptr || material->shader() == nullptr) continue;
    Shader* shader = material->shader();
    const std::string& name = shader->name();
    if (HasClipPrefix(shader)) {
      // A material switched by an earlier call also lands here, now that its shader has the
      // prefix. Remember finds its entry and leaves it alone, so the original shader is not lost.
      Remember(material, nullptr, true);
    } else if (name == "Particles/Additive" || name == "Particles/Alpha Blended" || name == "Unlit/Transparent") {
      // "Particles/Additive" is looked up as "UI/Particles/Additive".
      Shader* clipping = KovaUIAgent::LoadShader(std::string(kClipPrefix) + name);
      if (clipping == nullptr) continue;  // the host cannot supply it: the material stays as it is
      Remember(material, shader, false);
      material->SetShader(clipping);
    } else {
      continue;
    }
    material->SetFloat("_MinX", minX);
    material->SetFloat("_MinY", minY);
    material->SetFloat("_MaxX", maxX);
    material->SetFloat("_MaxY", maxY);
  }
}

void CEffect::Remember(Material* material, Shader* before, bool kept) {
  auto it = std::find_if(_switched.begin(), _switched.end(), [material](const Switched& s) { return s.material.Get() == material; });
  // The first record wins; a later one would describe the shader already switched.
  if (it == _switched.end()) _switched.push_back({material, before, kept});
}

void CEffect::CancelCull() {
  for (const Switched& s : _switched) {
    Material* material = s.material.Get();
    if (material == nullptr) continue;
    if (!s.kept) {
      // A shader destroyed in the meantime cannot be put back, so the material keeps the clipping
      // one.
      if (Shader* before = s.shader.Get()) material->SetShader(before);
    } else if (HasClipPrefix(material->shader())) {
      material->SetFloat("_MinX", -platform::kUnboundedClip);
      material->SetFloat("_MinY", -platform::kUnboundedClip);
      material->SetFloat("_MaxX", platform::kUnboundedClip);
      material->SetFloat("_MaxY", platform::kUnboundedClip);
    }
  }
  _switched.clear();
}

void CEffect::OnEnable() {
  // The base keeps the graphic registered with its canvas like any other (its mesh is empty).
  MaskableGraphic::OnEnable();
  FindParentMask();
  // OnDisable cleared the container, so FindParentMask sees no change when there is none now, and
  // Update would not cancel for it.
  if (!_maskTrans) CancelCull();
}

void CEffect::OnDisable() {
  MaskableGraphic::OnDisable();
  // Forgetting the container makes the next enable treat even the same one as new and clip again.
  // The _switched list stays, so the shaders can still be restored.
  _maskTrans = nullptr;
  _maskChanged = false;
  _lossScale = {};
  _pos = {};
  _rect = {};
}

void CEffect::OnTransformParentChanged() {
  MaskableGraphic::OnTransformParentChanged();
  FindParentMask();
}

void CEffect::OnDestroy() {
  MaskableGraphic::OnDestroy();
  KovaUIAgent::Dispose(this);
}

void CEffect::OnPopulateMesh(platform::VertexHelper& vh) { vh.Clear(); }

}  // namespace kova
