/*
 * Tells records from other field types by requiring a registry entry with a plain factory, which
 * Types::Register never gives to engine objects.
 */
#include "platform/reflection/records.h"

#include "platform/reflection/types.h"

namespace kova::platform {

const TypeInfo* RecordType(const TypeDesc& type) {
  if (type.kind != ValueKind::Object || type.any || type.cls == nullptr) return nullptr;
  const TypeInfo* info = Types::Of(*type.cls);
  return info != nullptr && info->CanCreate() ? info : nullptr;
}

}  // namespace kova::platform
