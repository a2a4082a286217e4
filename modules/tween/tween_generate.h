// The root of a tweened UI subtree: plays and stops every TweenBehaviour of the subtree (the
// root and inactive objects included, each object before its children), and exports the
// subtree's steps into the scripts' tween configuration "CfgTween" and its script file
// (GenerateToLua) or rebuilds them from it (LoadFromLua; tween_config.h has the layout).
// Main thread; no script binding: templates and tools call these by name.
#pragma once

#include <string>
#include <vector>

#include "modules/tween/tween_behaviour.h"
#include "modules/tween/tween_func.h"
#include "platform/engine.h"

namespace kova {

class TweenGenerate : public platform::Behaviour {
 public:
  kova::TweenType TweenType{};  // 0 when not set
  float timeScale = 1;
  std::string generateName;     // the configuration name; the object's name when empty

  // "tweenOut" for TweenOut, "tweenIn" for TweenIn, else "defalut" (TweenDefault and unset
  // share it; the spelling is the stored key).
  std::string TypeKey() const;
  // generateName, or the object's name when that is empty.
  std::string ConfigName() const;

  // Each behaviour's InitArgs, then PlayTween(timeScale) unless it IsCallPlay.
  void PlayAllTween();
  // Each behaviour's StopTween, then InitArgs.
  void StopAllTween();
  void GenerateToLua();
  void LoadFromLua();

  // The subtree's behaviours in tree order, inactive ones included.
  std::vector<TweenBehaviour*> Behaviours() const;
};

}  // namespace kova
