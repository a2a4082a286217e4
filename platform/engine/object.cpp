/*
 * Owns the engine's objects in a slot table and turns them null. Registering gives an object a
 * slot and copies that slot's generation, which Refs compare. Releasing moves the generation on,
 * so Refs go stale at once while the memory waits in the graveyard. Destroy only queues an object;
 * DestroyImmediate runs its callbacks and then releases it.
 */
#include "platform/engine/object.h"

#include <fmt/format.h>

#include "platform/engine/engine_state.h"
#include "platform/engine/object_class.h"

namespace kova::platform {
namespace {

// Owners of the registered objects, by slot, beside the slot table the Refs read.
struct ObjectOwners {
  std::vector<std::unique_ptr<Object>> owned;
  std::vector<std::uint32_t> freeSlots;
  int nextInstanceId = 1;
};

ObjectOwners& owners() {
  static ObjectOwners instance;
  return instance;
}

}  // namespace

Object* detail::RegisterObject(std::unique_ptr<Object> object) {
  detail::RequireState();
  ObjectOwners& table = owners();
  std::uint32_t slot;
  if (!table.freeSlots.empty()) {
    slot = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(objectSlots.size());
    // Both tables grow together, so one slot number indexes objectSlots and `owned` alike.
    objectSlots.emplace_back();
    table.owned.emplace_back();
  }
  Object* raw = object.get();
  raw->slot_ = slot;
  raw->generation_ = objectSlots[slot].generation;
  raw->instanceId_ = table.nextInstanceId++;
  objectSlots[slot].object = raw;
  table.owned[slot] = std::move(object);
  return raw;
}

std::vector<Object*> detail::LiveObjects() {
  std::vector<Object*> live;
  for (const ObjectSlot& slot : objectSlots) {
    if (slot.object != nullptr) live.push_back(slot.object);
  }
  return live;
}

Object::~Object() = default;

std::string Object::ToString() const { return fmt::format("{} ({})", name(), detail::ClassifyObject(*this).cls->name); }

void Object::ThrowIfNull() const {
  if (!IsAlive()) throw MissingReferenceException(fmt::format("The object '{}' has been destroyed", name_));
}

void Object::Destroy(Object* object) {
  if (object == nullptr || !object->IsAlive() || object->destroying_ || object->destroyPending_) return;
  if (!object->CanDestroy()) return;
  object->destroyPending_ = true;
  detail::RequireState().pendingDestroys.emplace_back(object);
}

void Object::DestroyImmediate(Object* object) {
  if (object == nullptr || !object->IsAlive() || object->destroying_) return;
  if (!object->CanDestroy()) return;
  // Set before the callbacks, so a nested destroy of the same object returns at the test above.
  object->destroying_ = true;
  object->OnDestroying();
  Release(object);
}

void Object::Release(Object* object) {
  detail::ObjectSlot& slot = detail::objectSlots[object->slot_];
  // The object was released already, as a GameObject is inside its own OnDestroying; the slot may
  // even have a new owner.
  if (slot.generation != object->generation_) return;
  slot.object = nullptr;
  // Generation 0 is kept for empty Refs, so after 4294967295 the count goes on at 1.
  if (++slot.generation == 0) slot.generation = 1;
  object->destroying_ = true;
  ObjectOwners& table = owners();
  std::unique_ptr<Object> owned = std::move(table.owned[object->slot_]);
  table.freeSlots.push_back(object->slot_);
  // Readable until the end of the frame: callers up the stack may still hold the pointer.
  detail::RequireState().graveyard.push_back(std::move(owned));
}

}  // namespace kova::platform
