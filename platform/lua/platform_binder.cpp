// The platform's script-facing types (BindLua).
#include <array>

#include "platform/core/bytes.h"
#include "platform/engine.h"
#include "platform/lua.h"
#include "platform/reflection/components_by_name.h"
#include "platform/render/camera.h"
#include "platform/ui/events/event_data.h"

namespace kova::platform {
namespace {

using lua::detail::Context;
using lua::detail::ValueTypeTraits;

// `V.New(...)`: one number per field, in order; missing ones take the type's default.
template <class V>
class ValueTypeNew final : public lua::detail::Entry {
 public:
  explicit ValueTypeNew(Context& c) : Entry(c, std::string(ValueTypeTraits<V>::name) + ".New") {}
  int Run(lua_State* L, int top) override {
    constexpr auto& fields = ValueTypeTraits<V>::fields;
    const int count = top;
    if (count > static_cast<int>(fields.size())) {
      throw ArgumentException(std::to_string(fields.size()) + " numbers at most, " + std::to_string(count) + " given");
    }
    V value{};
    for (int i = 0; i < count; ++i) value.*(fields[i].second) = lua::Stack<float>::Get(L, *ctx, i + 1);
    lua::Stack<V>::Push(L, *ctx, value);
    return 1;
  }
};

template <class V>
void BindValueType(lua_State* L) {
  lua::detail::PushGlobalTable(L, ValueTypeTraits<V>::name);
  lua::detail::PushEntry(L, std::make_unique<ValueTypeNew<V>>(lua::detail::ContextOf(L)));
  lua_setfield(L, -2, "New");
  lua_pop(L, 1);
}

Component* ComponentByName(GameObject& object, const std::string& typeName) { return GetComponent(object, typeName); }

}  // namespace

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
      .Property("name", &Object::name, &Object::SetName);
  lua::Class<GameObject, Object>(L, "GameObject")
      .Property("activeSelf", &GameObject::activeSelf)
      .Method("SetActive", &GameObject::SetActive)
      .Property("transform", &GameObject::transform)
      .Method("GetComponent", &ComponentByName)
      .Static("Find", [](const std::string& name) { return GameObject::Find(name); });
  lua::Class<Component, Object>(L, "Component")
      .Property("gameObject", &Component::gameObject)
      .Property("transform", &Component::transform)
      .Method("GetComponent", [](Component& self, const std::string& typeName) {
        return ComponentByName(*self.gameObject(), typeName);
      });
  lua::Class<Transform, Component>(L, "Transform")
      .Property("parent", &Transform::parent, static_cast<void (Transform::*)(Transform*)>(&Transform::SetParent))
      .Method("SetParent", static_cast<void (Transform::*)(Transform*)>(&Transform::SetParent))
      .Method("SetParent", static_cast<void (Transform::*)(Transform*, bool)>(&Transform::SetParent))
      .Property("position", &Transform::position, &Transform::SetPosition)
      .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition)
      .Property("localScale", &Transform::localScale, &Transform::SetLocalScale)
      .Property("childCount", &Transform::childCount)
      .Method("GetChild", &Transform::GetChild)
      .Method("Find", &Transform::Find);

  // Event records as the UI handlers hand them to scripts: read-only (a script handler gets
  // its own copy, so writes would reach nobody).
  DeclareClass<BaseEventData>("BaseEventData");
  lua::Class<BaseEventData>(L, "BaseEventData")
      .Property("used", &BaseEventData::used)
      .Property("selectedObject", &BaseEventData::selectedObject);
  lua::Class<PointerEventData, BaseEventData>(L, "PointerEventData")
      .Property("pointerId", &PointerEventData::pointerId)
      .Property("position", &PointerEventData::position)
      .Property("delta", &PointerEventData::delta)
      .Property("pressPosition", &PointerEventData::pressPosition)
      .Property("scrollDelta", &PointerEventData::scrollDelta)
      .Property("clickCount", &PointerEventData::clickCount)
      .Property("clickTime", &PointerEventData::clickTime)
      .Property("dragging", &PointerEventData::dragging)
      .Property("pointerPress", &PointerEventData::pointerPress)
      .Property("rawPointerPress", &PointerEventData::rawPointerPress)
      .Property("lastPress", &PointerEventData::lastPress)
      .Property("pointerEnter", &PointerEventData::pointerEnter)
      .Property("pointerDrag", &PointerEventData::pointerDrag)
      .Property("pressEventCamera", &PointerEventData::pressEventCamera)
      .Property("enterEventCamera", &PointerEventData::enterEventCamera);
}

}  // namespace kova::platform
