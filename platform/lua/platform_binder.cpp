// The platform's script-facing types (BindLua).
#include <array>

#include "platform/core/bytes.h"
#include "platform/engine.h"
#include "platform/lua.h"
#include "platform/lua/binders/binders.h"
#include "platform/lua/ffi_members.h"
#include "platform/reflection/components_by_name.h"

namespace kova::platform {
namespace {

using lua::detail::Context;
using lua::detail::ValueTypeTraits;

// `V.New(...)`: one number per field, in order; missing ones take the type's default.
template <class V>
class ValueTypeNew final : public lua::detail::Entry {
 public:
  explicit ValueTypeNew(Context& c) : Entry(c, std::string(ValueTypeTraits<V>::name) + ".New") {}
  // `top` is the number of arguments passed, and the returned 1 is the number of results left on
  // the stack. For a type with three fields, a call with (5, 6) sets the first two and leaves the
  // third at its default, while a call with four numbers throws.
  int Run(lua_State* L, int top) override {
    constexpr auto& fields = ValueTypeTraits<V>::fields;
    const int count = top;
    // Checked before the loop because the argument count also bounds the index into `fields`; an
    // extra argument would read past its end.
    if (count > static_cast<int>(fields.size())) {
      throw ArgumentException(std::to_string(fields.size()) + " numbers at most, " + std::to_string(count) + " given");
    }
    // Value-initialised, so a field that gets no argument holds the type's default rather than an
    // indeterminate value.
    V value{};
    // `second` is a pointer to member, so the order of `fields` in the traits decides which
    // argument fills which field. Lua counts from 1, hence field 0 comes from stack index 1.
    for (int i = 0; i < count; ++i) value.*(fields[i].second) = lua::Stack<float>::Get(L, *ctx, i + 1);
    lua::Stack<V>::Push(L, *ctx, value);
    return 1;
  }
};

// Leaves the Lua stack balanced: the type's table is pushed, then the entry; lua_setfield takes
// the entry off and the last pop removes the table.
template <class V>
void BindValueType(lua_State* L) {
  lua::detail::PushGlobalTable(L, ValueTypeTraits<V>::name);
  lua::detail::PushEntry(L, std::make_unique<ValueTypeNew<V>>(lua::detail::ContextOf(L)));
  lua_setfield(L, -2, "New");
  lua_pop(L, 1);
}

// Both wrappers take the object first and have one fixed signature, so their addresses can be
// bound as methods with the object as self.
Component* ComponentByName(GameObject& object, const std::string& typeName) { return GetComponent(object, typeName); }
Component* AddComponentByName(GameObject& object, const std::string& typeName) { return AddComponent(object, typeName); }

}  // namespace

// Bases are bound ahead of the classes that name them: Object, then GameObject and Component, then
// Behaviour and Transform. Keep that order when adding a class.
void BindLua(lua_State* L) {
  BindValueType<Vector2>(L);
  BindValueType<Vector3>(L);
  BindValueType<Vector4>(L);
  BindValueType<Quaternion>(L);
  BindValueType<Color>(L);
  BindValueType<Rect>(L);

  DeclareClass<Bytes>("Bytes");
  lua::Class<Bytes>(L, "Bytes")
      .Static("New", &Bytes::New)
      .Static("FromString", &Bytes::FromString)
      .Property("Length", &Bytes::Length)
      .Method("Get", &Bytes::Get)
      .Method("Set", &Bytes::Set)
      .Method("ToString", &Bytes::ToString);

  lua::Class<Object>(L, "Object")
      .Property("name", &Object::name, &Object::SetName)
      .Static("Destroy", &Object::Destroy)
      .Static("DestroyImmediate", &Object::DestroyImmediate);
  // activeSelf has no setter here; scripts change it through SetActive. The Value list after New
  // supplies the default for its name parameter.
  lua::Class<GameObject, Object>(L, "GameObject")
      .Property("activeSelf", &GameObject::activeSelf)
      .Property("activeInHierarchy", &GameObject::activeInHierarchy)
      .Property("layer", &GameObject::layer, &GameObject::SetLayer)
      .Property("tag", &GameObject::tag, &GameObject::SetTag)
      .Method("SetActive", &GameObject::SetActive)
      .Property("transform", &GameObject::transform)
      .Method("GetComponent", &ComponentByName)
      .Method("AddComponent", &AddComponentByName)
      .Static("New", [](const std::string& name) { return GameObject::Create(name); }, {Value("New Game Object")})
      .Static("Find", [](const std::string& name) { return GameObject::Find(name); });
  lua::Class<Component, Object>(L, "Component")
      .Property("gameObject", &Component::gameObject)
      .Property("transform", &Component::transform)
      .Method("GetComponent", [](Component& self, const std::string& typeName) {
        // Searches the component's game object, so a script can reach a sibling component from any
        // one of them.
        return ComponentByName(*self.gameObject(), typeName);
      });
  lua::Class<Behaviour, Component>(L, "Behaviour")
      .Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled)
      .Property("isActiveAndEnabled", &Behaviour::isActiveAndEnabled);
  // SetParent is overloaded, so the casts pick which overload's address is taken. The one-argument
  // form serves both the parent property and the first SetParent; the second adds the bool form
  // under the same name.
  lua::Class<Transform, Component>(L, "Transform")
      .Property("parent", &Transform::parent, static_cast<void (Transform::*)(Transform*)>(&Transform::SetParent))
      .Method("SetParent", static_cast<void (Transform::*)(Transform*)>(&Transform::SetParent))
      .Method("SetParent", static_cast<void (Transform::*)(Transform*, bool)>(&Transform::SetParent))
      .Property("position", &Transform::position, &Transform::SetPosition)
      .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
      .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
      .Property("rotation", &Transform::rotation, &Transform::SetRotation)
      .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation)
      .Property("eulerAngles", &Transform::eulerAngles, &Transform::SetEulerAngles)
      .Property("localEulerAngles", &Transform::localEulerAngles, &Transform::SetLocalEulerAngles)
      .Property("childCount", &Transform::childCount)
      .Method("GetChild", &Transform::GetChild)
      .Method("Find", &Transform::Find)
      .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
      .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
      .Method("SetAsFirstSibling", &Transform::SetAsFirstSibling)
      .Method("SetAsLastSibling", &Transform::SetAsLastSibling);

  lua::BindRender(L);
  lua::BindUi(L);
  lua::BindCanvas(L);
  lua::BindEvents(L);
  lua::BindTween(L);
  lua::BindCurve(L);
  // Runs after all the bindings above; put new ones before it so that it stays last.
  lua::detail::InstallFfiMembers(L);
}

}  // namespace kova::platform
