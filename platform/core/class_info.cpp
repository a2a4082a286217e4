/*
 * Keeps one process-wide table from C++ type to class entry, and follows the base chains between
 * entries to answer class tests and pointer casts. An entry appears on first mention, whether by
 * declaration or by plain lookup, and a later declaration fills in the same entry. The mutex
 * covers the table only; chain walks read entries without it, so declaring must be over before
 * other threads walk.
 */
#include "platform/core/class_info.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace kova::platform {
namespace {

struct Entry {
  // Entries are never erased or replaced, so this address stays valid and serves as the class's
  // identity: IsA and CastTo compare pointers, not names.
  std::unique_ptr<ClassInfo> info;
  // Stays false for an entry made by a mere lookup, and FindClass then answers null for it.
  bool declared = false;
};

struct Classes {
  std::mutex lock;
  std::unordered_map<std::type_index, Entry> byType;
};

Classes& classes() {
  static Classes instance;
  return instance;
}

std::string Demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

Entry& EntryFor(Classes& all, std::type_index type, const char* mangledName) {
  Entry& entry = all.byType[type];
  if (!entry.info) {
    entry.info = std::make_unique<ClassInfo>();
    entry.info->type = type;
    entry.info->name = Demangle(mangledName);
  }
  return entry;
}

}  // namespace

bool ClassInfo::IsA(const ClassInfo& other) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->base) {
    if (c == &other) return true;
  }
  return false;
}

void* ClassInfo::CastTo(void* object, const ClassInfo& target) const {
  for (const ClassInfo* c = this; c != nullptr; c = c->base) {
    if (c == &target) return object;
    if (c->base == nullptr || c->toBase == nullptr) return nullptr;
    // A base subobject may sit at another address, so each step starts from the pointer the last
    // one returned; a link without a converter has already ended the cast with null.
    if (object != nullptr) object = c->toBase(object);
  }
  return nullptr;
}

namespace detail {

const ClassInfo& DeclareClass(std::type_index type, std::string name, const ClassInfo* base, void* (*toBase)(void*)) {
  Classes& all = classes();
  std::lock_guard guard(all.lock);
  Entry& entry = EntryFor(all, type, type.name());
  entry.info->name = std::move(name);
  entry.info->base = base;
  entry.info->toBase = toBase;
  entry.declared = true;
  return *entry.info;
}

const ClassInfo& ClassFor(std::type_index type, const char* mangledName) {
  Classes& all = classes();
  std::lock_guard guard(all.lock);
  return *EntryFor(all, type, mangledName).info;
}

const ClassInfo* FindClass(std::type_index type) {
  Classes& all = classes();
  std::lock_guard guard(all.lock);
  auto it = all.byType.find(type);
  return it != all.byType.end() && it->second.declared ? it->second.info.get() : nullptr;
}

}  // namespace detail
}  // namespace kova::platform
