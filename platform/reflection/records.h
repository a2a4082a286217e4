// Records: plain registered types (no engine objects) that templates write inline as an object
// of their fields by name, such as a tween step or a curve's key. A field holds a record when
// its declared class is registered and can be created (TypeInfo::CanCreate).
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/callable.h"
#include "platform/reflection/type_info.h"

namespace kova::platform {

// The record type a field of `type` holds, or null when it holds none (numbers, engine objects,
// unregistered classes).
const TypeInfo* RecordType(const TypeDesc& type);

// Getter and setter for TypeBuilder::Property over a record held by value (`member`) or a list
// of them: the registry sees shared copies, so a template, a clone or a caller never shares
// the owner's own value.
template <class Owner, class M>
auto RecordMember(M Owner::*member) {
  return std::pair{[member](Owner& o) { return std::make_shared<M>(o.*member); },
                   [member](Owner& o, const std::shared_ptr<M>& value) { o.*member = value ? *value : M{}; }};
}
template <class Owner, class M>
auto RecordListMember(std::vector<M> Owner::*member) {
  return std::pair{[member](Owner& o) {
                     std::vector<std::shared_ptr<M>> items;
                     for (const M& item : o.*member) items.push_back(std::make_shared<M>(item));
                     return items;
                   },
                   [member](Owner& o, const std::vector<std::shared_ptr<M>>& items) {
                     (o.*member).clear();
                     for (const auto& item : items) (o.*member).push_back(item ? *item : M{});
                   }};
}

}  // namespace kova::platform
