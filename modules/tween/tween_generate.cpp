/*
 * Applies each operation to the whole subtree by collecting its behaviours anew on every call, so
 * objects added or removed in between are taken into account. Export and import are handed on to
 * tween_config, which uses ConfigName and TypeKey to find this generator's set.
 */
#include "modules/tween/tween_generate.h"

#include "modules/tween/tween_config.h"

namespace kova {

std::string TweenGenerate::TypeKey() const {
  if (TweenType == kova::TweenType::TweenOut) return "tweenOut";
  if (TweenType == kova::TweenType::TweenIn) return "tweenIn";
  return "defalut";
}

std::string TweenGenerate::ConfigName() const { return generateName.empty() ? gameObject()->name() : generateName; }

std::vector<TweenBehaviour*> TweenGenerate::Behaviours() const {
  return gameObject()->GetComponentsInChildren<TweenBehaviour>(true);
}

void TweenGenerate::PlayAllTween() {
  for (TweenBehaviour* behaviour : Behaviours()) {
    behaviour->InitArgs();
    if (!behaviour->IsCallPlay) behaviour->PlayTween(timeScale);
  }
}

void TweenGenerate::StopAllTween() {
  for (TweenBehaviour* behaviour : Behaviours()) {
    // Stopped first, so that no running tween overwrites what InitArgs sets.
    behaviour->StopTween();
    behaviour->InitArgs();
  }
}

void TweenGenerate::GenerateToLua() { tween_config::Export(*this); }

void TweenGenerate::LoadFromLua() { tween_config::Import(*this); }

}  // namespace kova
