/*
 * Makes the tween records and components known to the type registry under fixed text names, tying
 * each name to a C++ member or method. Templates refer to these names, so renaming a member here
 * means keeping its text. A new field that templates should carry needs its own entry in this
 * function.
 */
#include "modules/tween/tween_registration.h"

#include <memory>

#include "modules/tween/tween_generate.h"
#include "platform/reflection.h"

namespace kova::modules {

void RegisterTweenTypes() {
  using platform::Types;
  // Str can be set by templates only: the configuration's export and import handle Vec3, Fval and
  // Color.
  Types::Register<TweenArguments>("Assets.Script.TweenArguments")
      .Field("Vec3", &TweenArguments::Vec3)
      .Field("Fval", &TweenArguments::Fval)
      .Field("Color", &TweenArguments::Color)
      .Field("Str", &TweenArguments::Str);
  // Members that are records themselves are not registered with Field: RecordMember gives a pair
  // of accessors, which Property takes below.
  const auto args = platform::RecordMember(&TweenNode::Args);
  const auto initArgs = platform::RecordMember(&TweenNode::InitArgs);
  const auto curve = platform::RecordMember(&TweenNode::EaseCurve);
  Types::Register<TweenNode>("Assets.Script.TweenNode")
      .Field("NodeName", &TweenNode::NodeName)
      .Field("LoopTimes", &TweenNode::LoopTimes)
      .Field("LoopType", &TweenNode::LoopType)
      .Field("EaseType", &TweenNode::EaseType)
      .Field("UseCurveEase", &TweenNode::UseCurveEase)
      .Property("EaseCurve", curve.first, curve.second)
      .Field("TweenFunc", &TweenNode::TweenFunc)
      .Property("Args", args.first, args.second)
      .Field("IsInitArgs", &TweenNode::IsInitArgs)
      .Property("InitArgs", initArgs.first, initArgs.second)
      .Field("Time", &TweenNode::Time)
      .Field("Delay", &TweenNode::Delay)
      .Field("CompleteBehaviours", &TweenNode::CompleteBehaviours);
  // The same for a list of records, so the steps are reached through accessors as well.
  const auto nodes = platform::RecordListMember(&TweenBehaviour::TweenNodes);
  Types::Register<TweenBehaviour, platform::Behaviour>("Assets.Script.TweenBehaviour")
      .Field("IsCallPlay", &TweenBehaviour::IsCallPlay)
      .Property("TweenNodes", nodes.first, nodes.second)
      .Field("_timeScale", &TweenBehaviour::_timeScale)
      .Method("PlayTween", &TweenBehaviour::PlayTween)
      .Method("StopTween", &TweenBehaviour::StopTween)
      .Method("InitArgs", &TweenBehaviour::InitArgs);
  // TypeKey is registered with a getter alone, as it is worked out from TweenType and has nothing
  // to set.
  Types::Register<TweenGenerate, platform::Behaviour>("Assets.Script.TweenGenerate")
      .Field("TweenType", &TweenGenerate::TweenType)
      .Field("timeScale", &TweenGenerate::timeScale)
      .Field("generateName", &TweenGenerate::generateName)
      .Property("TypeKey", &TweenGenerate::TypeKey)
      .Method("PlayAllTween", &TweenGenerate::PlayAllTween)
      .Method("StopAllTween", &TweenGenerate::StopAllTween)
      .Method("GenerateToLua", &TweenGenerate::GenerateToLua)
      .Method("LoadFromLua", &TweenGenerate::LoadFromLua);
}

}  // namespace kova::modules
