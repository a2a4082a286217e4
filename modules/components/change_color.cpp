/*
 * Keeps references to the materials found, so repeated colour changes need no new search of the
 * children.
 */
#include "modules/components/change_color.h"

namespace kova {

void ChangeColor::Start() { Collect(); }

void ChangeColor::Collect() {
  std::vector<platform::Ref<platform::Material>> materials;
  for (platform::MeshRenderer* renderer : gameObject()->GetComponentsInChildren<platform::MeshRenderer>(true)) {
    if (platform::Material* material = renderer->material()) materials.emplace_back(material);
  }
  allMats = std::move(materials);
}

void ChangeColor::SetColor(const platform::Color& value) {
  // A colour set before Start collects here. A search that found nothing still counts as
  // collected, so it is not repeated until UpdateColor or Start.
  if (!allMats) Collect();
  _color = value;
  for (const auto& ref : *allMats) {
    platform::Material* material = ref.Get();
    if (material != nullptr && material->HasProperty(kColorProperty)) material->SetColor(kColorProperty, value);
  }
}

void ChangeColor::UpdateColor() {
  Collect();
  SetColor(_color);
}

}  // namespace kova
