/*
 * Holds the process-wide type registry and its lookups. Registration goes through Enter, which
 * finds or makes the entry for a C++ type and lists it in its group; the builder then fills in the
 * members. Lookups by name go through a group's map, lookups by class through byClass, and both
 * lead to the same entries. Nothing here locks, so registration must be finished before other
 * threads read.
 */
#include "platform/reflection/types.h"

#include <fmt/format.h>

#include <deque>
#include <map>
#include <unordered_map>

namespace kova::platform {
namespace {

struct Group {
  std::string name;
  // Both containers point at entries owned by Registry::entries, so an entry must be taken out of
  // both when it changes group or name.
  std::vector<TypeInfo*> types;                         // registration order
  std::map<std::string, TypeInfo*, std::less<>> byName;
};

struct Registry {
  // Each entry has its own allocation, so its address stays the same as the registry grows.
  std::deque<std::unique_ptr<TypeInfo>> entries;  // never freed: entries are referenced everywhere
  std::unordered_map<std::type_index, TypeInfo*> byType;
  std::unordered_map<const ClassInfo*, TypeInfo*> byClass;
  // A deque keeps references to existing groups valid when another is appended, which the
  // references returned by GroupNamed need.
  std::deque<Group> groups;  // first-use order

  Group* FindGroup(std::string_view name) {
    for (Group& g : groups) {
      if (g.name == name) return &g;
    }
    return nullptr;
  }
  Group& GroupNamed(std::string_view name) {
    if (Group* g = FindGroup(name)) return *g;
    groups.push_back(Group{std::string(name), {}, {}});
    return groups.back();
  }
};

Registry& registry() {
  // Built on first use, so it exists whenever the first registration or lookup comes.
  static Registry instance;
  return instance;
}

void Unlist(Group& group, TypeInfo* info) {
  std::erase(group.types, info);
  // Searched by entry and not by name, because a repeated registration may bring a new name and
  // the old one isn't passed in.
  for (auto it = group.byName.begin(); it != group.byName.end(); ++it) {
    if (it->second == info) {
      group.byName.erase(it);
      break;
    }
  }
}

template <class Range>
const TypeInfo* FindAlong(std::string_view fullName, const Range& groups) {
  for (const auto& group : groups) {
    // The view conversion lets one template serve both string_view and string ranges.
    if (std::string_view(group).empty()) continue;
    if (const TypeInfo* found = Types::Find(fullName, std::string_view(group))) return found;
  }
  return nullptr;
}

}  // namespace

TypeInfo& Types::Enter(std::type_index type, std::string_view fullName, std::string_view group,
                       const ClassInfo& (*declare)(std::string)) {
  if (group.empty()) group = kDefaultGroup;
  Registry& r = registry();
  auto existing = r.byType.find(type);
  TypeInfo* info = existing != r.byType.end() ? existing->second : nullptr;
  Group& target = r.GroupNamed(group);
  // Finding the name under this same type is allowed, as that is a repeated registration. The
  // throw comes before any entry or listing is changed.
  if (auto taken = target.byName.find(fullName); taken != target.byName.end() && taken->second != info) {
    throw InvalidOperationException(
        fmt::format("Type name {} is already registered in group {} for another type", fullName, group));
  }
  if (info == nullptr) {
    info = r.entries.emplace_back(std::make_unique<TypeInfo>()).get();
    r.byType.emplace(type, info);
  } else {
    // Unlisting needs the old group_, so it must precede the reset. The entry is cleared in place,
    // keeping TypeInfo pointers valid, but FieldInfo and MethodInfo pointers taken from it earlier
    // are not. A type moved from "Game" to "Default" leaves "Game" in the group list, even if
    // empty.
    Unlist(*r.FindGroup(info->group_), info);
    *info = TypeInfo();
  }
  info->cls_ = &declare(std::string(fullName));
  info->group_ = std::string(group);
  // Assigned, not emplaced, so that a key already present from an earlier registration is
  // overwritten.
  r.byClass[info->cls_] = info;
  target.types.push_back(info);
  // The name is free by now: another type holding it has raised the exception above, and this
  // type's own listing was removed.
  target.byName.emplace(std::string(fullName), info);
  return *info;
}

const TypeInfo* Types::Find(std::string_view fullName, std::string_view group) {
  Group* g = registry().FindGroup(group);
  if (g == nullptr) return nullptr;
  auto it = g->byName.find(fullName);
  return it != g->byName.end() ? it->second : nullptr;
}

const TypeInfo* Types::Find(std::string_view fullName, std::initializer_list<std::string_view> groups) {
  return FindAlong(fullName, groups);
}

const TypeInfo* Types::Find(std::string_view fullName, const std::vector<std::string>& groups) {
  return FindAlong(fullName, groups);
}

const TypeInfo* Types::Find(std::string_view fullName) {
  if (const TypeInfo* found = Find(fullName, kDefaultGroup)) return found;
  // A name present in two other groups resolves to the group used first, so the order of
  // registration can decide the result.
  for (const Group& g : registry().groups) {
    if (const TypeInfo* found = Find(fullName, std::string_view(g.name))) return found;
  }
  return nullptr;
}

const TypeInfo* Types::Of(const ClassInfo& cls) {
  const Registry& r = registry();
  auto it = r.byClass.find(&cls);
  return it != r.byClass.end() ? it->second : nullptr;
}

std::vector<std::string> Types::Groups() {
  std::vector<std::string> names;
  for (const Group& g : registry().groups) names.push_back(g.name);
  return names;
}

std::vector<const TypeInfo*> Types::InGroup(std::string_view group) {
  Group* g = registry().FindGroup(group);
  if (g == nullptr) return {};
  return {g->types.begin(), g->types.end()};
}

}  // namespace kova::platform
