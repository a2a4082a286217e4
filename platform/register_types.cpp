/*
 * Fills the type registry with the engine's types, so that data and calls by name can reach C++
 * classes and their members through strings. Each registration gives the type, its base where it
 * has one, a public name and a group, and may chain members onto the result. Plain members are
 * bound by pointer, while values needing code on access go through a getter and setter. Bases are
 * registered ahead of the types derived from them, and the UI types are added last under the same
 * group.
 */
#include "platform/bundles.h"
#include "platform/media.h"
#include "platform/model2d.h"
#include "platform/physics.h"
#include "platform/platform.h"
#include "platform/reflection.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "platform/ui/ui_types.h"

namespace kova::platform {

void RegisterTypes() {
  // Shared by the registrations here and passed on to the UI types, so changing it moves them all.
  constexpr const char* kEngineGroup = "Engine";
  // The string is the name data uses. It does not follow a rename of the C++ class, so keep it
  // stable when renaming.
  Types::Register<Object>("Object", kEngineGroup);
  Types::Register<GameObject, Object>("GameObject", kEngineGroup);
  Types::Register<Component, Object>("Component", kEngineGroup);
  Types::Register<Behaviour, Component>("Behaviour", kEngineGroup);
  Types::Register<Transform, Component>("Transform", kEngineGroup);
  Types::Register<TextAsset, Object>("TextAsset", kEngineGroup);
  Types::Register<Template, Object>("Template", kEngineGroup);
  Types::Register<AssetBundle, Object>("AssetBundle", kEngineGroup);
  Types::Register<Font, Object>("Font", kEngineGroup);
  Types::Register<AudioClip, Object>("AudioClip", kEngineGroup);
  Types::Register<VideoClip, Object>("VideoClip", kEngineGroup);
  Types::Register<SkeletonData, Object>("SkeletonData", kEngineGroup);
  // The chained calls add members to the type just registered. Their strings are separate from the
  // C++ member names, so both need attention when a member is renamed.
  Types::Register<SkeletonAnimation, Behaviour>("SkeletonAnimation", kEngineGroup)
      .Field("skeletonData", &SkeletonAnimation::skeletonData)
      .Field("animationName", &SkeletonAnimation::animationName)
      .Field("loop", &SkeletonAnimation::loop);
  Types::Register<VideoPlayer, Behaviour>("VideoPlayer", kEngineGroup)
      .Field("clip", &VideoPlayer::clip)
      .Field("playOnAwake", &VideoPlayer::playOnAwake)
      .Field("isLooping", &VideoPlayer::isLooping);
  Types::Register<Camera, Behaviour>("Camera", kEngineGroup);
  // The physics scenes' colliders, as scenes and templates carry them.
  Types::Register<Collider, Behaviour>("Collider", kEngineGroup);
  // The size and centre belong to the box itself; the shared Collider base registers no members
  // here.
  Types::Register<BoxCollider, Collider>("BoxCollider", kEngineGroup)
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  Types::Register<SphereCollider, Collider>("SphereCollider", kEngineGroup)
      .Field("center", &SphereCollider::center)
      .Field("radius", &SphereCollider::radius);
  Types::Register<Collider2D, Behaviour>("Collider2D", kEngineGroup);
  Types::Register<BoxCollider2D, Collider2D>("BoxCollider2D", kEngineGroup)
      .Field("offset", &BoxCollider2D::offset)
      .Field("size", &BoxCollider2D::size);
  Types::Register<CircleCollider2D, Collider2D>("CircleCollider2D", kEngineGroup)
      .Field("offset", &CircleCollider2D::offset)
      .Field("radius", &CircleCollider2D::radius);
  // The offset is the one member of this type that is registered here.
  Types::Register<PolygonCollider2D, Collider2D>("PolygonCollider2D", kEngineGroup)
      .Field("offset", &PolygonCollider2D::offset);
  Types::Register<Texture, Object>("Texture", kEngineGroup);
  Types::Register<Texture2D, Texture>("Texture2D", kEngineGroup);
  Types::Register<RenderTexture, Texture>("RenderTexture", kEngineGroup);
  Types::Register<Mesh, Object>("Mesh", kEngineGroup);
  // A model template names its mesh and material assets: {"$asset": "cube"}.
  Types::Register<MeshFilter, Component>("MeshFilter", kEngineGroup)
      .Property("sharedMesh", &MeshFilter::sharedMesh, &MeshFilter::SetSharedMesh);
  // Registered on the common base, so MeshRenderer and ParticleSystemRenderer below do not repeat
  // it. Assignment goes through SetSharedMaterial rather than writing a member directly.
  Types::Register<Renderer, Behaviour>("Renderer", kEngineGroup)
      .Property("sharedMaterial", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial);
  Types::Register<MeshRenderer, Renderer>("MeshRenderer", kEngineGroup);
  Types::Register<ParticleSystem, Behaviour>("ParticleSystem", kEngineGroup);
  Types::Register<ParticleSystemRenderer, Renderer>("ParticleSystemRenderer", kEngineGroup);
  Types::Register<Sprite, Object>("Sprite", kEngineGroup);
  Types::Register<Shader, Object>("Shader", kEngineGroup);
  Types::Register<Material, Object>("Material", kEngineGroup);
  // Records templates write inline: curve keys and curves, calls by name and their event.
  Types::Register<Keyframe>("Keyframe", kEngineGroup)
      .Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent);
  // The curve's keys are exposed as a list of shared records, although the curve itself takes them
  // by value. Both directions therefore copy.
  Types::Register<AnimationCurve>("AnimationCurve", kEngineGroup)
      .Property("keys", [](AnimationCurve& c) {
        std::vector<std::shared_ptr<Keyframe>> keys;
        // Each record is a fresh copy, so changing a key in the returned list leaves the curve as
        // it was. To edit a curve, read the list, change it and set the whole list back.
        for (const Keyframe& key : c.keys()) keys.push_back(std::make_shared<Keyframe>(key));
        return keys;
      }, [](AnimationCurve& c, const std::vector<std::shared_ptr<Keyframe>>& keys) {
        std::vector<Keyframe> copied;
        // A null entry becomes a default key instead of being dropped, so a list of three with a
        // null in the middle still yields three keys in the same positions.
        for (const auto& key : keys) copied.push_back(key ? *key : Keyframe{});
        // Builds a new curve from the list and assigns it, rather than editing the old keys in
        // place; an empty list gives a curve built from no keys.
        c = AnimationCurve(std::move(copied));
      });
  Types::Register<PersistentCall>("PersistentCall", kEngineGroup)
      .Field("target", &PersistentCall::target)
      .Field("component", &PersistentCall::component)
      .Field("method", &PersistentCall::method);
  // One call makes the matching pair for the list of call records: first is passed as the getter,
  // second as the setter.
  const auto calls = RecordListMember(&ClickCalls::calls);
  Types::Register<ClickCalls, Behaviour>("ClickCalls", kEngineGroup).Property("calls", calls.first, calls.second);
  // The UI layer, with the properties its templates carry.
  detail::RegisterUiTypes(kEngineGroup);
}

}  // namespace kova::platform
