/*
 * Builds and caches the table that tells the codec how to reach and carry the fields of a message
 * class. Registration fills the maps of creators and term types; the first Of for a class combines
 * them with the reflection data into a MessageFields. Later lookups by object go through a small
 * per-thread cache before the locked map. Finished tables are not removed, which lets callers and
 * the cache keep plain references to them.
 */
#include "runtime/net/message_fields.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "platform/core/exception.h"

namespace kova::Com::KvEngine::Net {

namespace {

// One lock guards the three maps. byClass holds pointers, so a table keeps its address when the
// map rehashes; the references given out by Of depend on that.
struct Tables {
  std::mutex lock;
  std::unordered_map<std::type_index, const TermOps*> termTypes;
  std::unordered_map<std::type_index, MessageFields::Creator> creators;
  std::unordered_map<std::type_index, std::unique_ptr<MessageFields>> byClass;
};

Tables& tables() {
  static Tables t;
  return t;
}

// Compares the immediate base, so a class derived from another message class fails.
bool DerivesDirectlyFromMessage(const platform::ClassInfo* cls) {
  return cls != nullptr && cls->base == &platform::ClassOf<Message>();
}

// Every class a declared type names (a nested message, list elements) must be a message class.
bool NamesOnlyMessageClasses(const platform::TypeDesc& type) {
  if (type.kind == platform::ValueKind::Object && !DerivesDirectlyFromMessage(type.cls)) return false;
  for (const platform::TypeDesc& arg : type.args) {
    if (!arg.any && !NamesOnlyMessageClasses(arg)) return false;
  }
  return true;
}

[[noreturn]] void Refuse(const platform::TypeInfo& type, const std::string& why) {
  throw platform::InvalidOperationException("The message class " + type.FullName() + " is refused: " + why);
}

// The last tables this thread looked up by class, so encoding and decoding take no lock.
struct RecentTables {
  static constexpr std::size_t kSize = 16;
  std::array<std::pair<const std::type_info*, const MessageFields*>, kSize> entries{};

  static std::size_t Slot(const std::type_info& type) {
    // Drops the low four address bits, which alignment tends to make equal. Addresses 0x1230 and
    // 0x1330 both land in slot 3; the later lookup then simply replaces the earlier entry.
    return (reinterpret_cast<std::uintptr_t>(&type) >> 4) % kSize;
  }
};
thread_local RecentTables recent;

}  // namespace

MessageFields::MessageFields(const platform::TypeInfo& type) : type_(&type) {
  if (!DerivesDirectlyFromMessage(&type.Class())) Refuse(type, "it does not derive directly from Message");
  {
    // Released before create_ runs below, so the message class's constructor is not called under
    // the lock.
    std::lock_guard guard(tables().lock);
    auto it = tables().creators.find(type.Class().type);
    if (it != tables().creators.end()) create_ = it->second;
  }
  if (create_ == nullptr) Refuse(type, "it was not registered as a message class");
  // The offsets of the fields' storage, measured on one object of the class.
  const std::shared_ptr<Message> probe = create_();
  // The cast to void* yields the start of the whole object, while the Message base may lie further
  // in. If it lies 8 bytes in, messageOffset_ is 8 and Self subtracts 8 to get back.
  void* self = dynamic_cast<void*>(probe.get());
  messageOffset_ = reinterpret_cast<char*>(probe.get()) - static_cast<char*>(self);
  const std::vector<const platform::FieldInfo*> fields = type.Fields();
  for (const platform::FieldInfo* field : fields) {
    // Static fields are not part of the tuple and do not count towards the limit.
    if (field->IsStatic()) continue;
    const TermOps* ops = nullptr;
    {
      std::lock_guard guard(tables().lock);
      auto it = tables().termTypes.find(field->StorageType());
      if (it != tables().termTypes.end()) ops = it->second;
    }
    if (!field->HasStorage() || ops == nullptr || !NamesOnlyMessageClasses(field->Type())) {
      Refuse(type, "the field " + field->Name() + " of type " + field->Type().Name() + " cannot be carried");
    }
    std::shared_ptr<PropertsAttribute> attribute;
    // The attribute is kept only when the type can test for its default, so EnCode may call
    // isTypeDefault whenever attribute is set.
    if (const platform::Value* value = field->Attribute(PropertsAttribute::kKey); value && ops->isTypeDefault) {
      attribute = platform::FromValue<std::shared_ptr<PropertsAttribute>>(*value);
    }
    const std::ptrdiff_t offset = static_cast<char*>(field->Storage(self)) - static_cast<char*>(self);
    fields_.push_back(MessageField{field, ops, std::move(attribute), offset});
  }
  if (fields_.size() > kMaxMessageFields) {
    Refuse(type, std::to_string(fields_.size()) + " fields, more than " + std::to_string(kMaxMessageFields));
  }
}

const MessageFields& MessageFields::Of(const platform::TypeInfo& type) {
  Tables& t = tables();
  const std::type_index key = type.Class().type;
  {
    std::lock_guard guard(t.lock);
    if (auto it = t.byClass.find(key); it != t.byClass.end()) return *it->second;
  }
  auto built = std::make_unique<MessageFields>(type);  // outside the lock: it takes it itself
  std::lock_guard guard(t.lock);
  // Two threads may both build the table for a new class. The first insert wins, the other copy is
  // discarded, and both callers get the same object.
  auto [it, added] = t.byClass.try_emplace(key, std::move(built));
  return *it->second;
}

const MessageFields& MessageFields::Of(const Message& message) {
  const std::type_info& key = typeid(message);
  auto& slot = recent.entries[RecentTables::Slot(key)];
  // Matches by type_info address, so an unequal address costs a slower lookup but cannot return
  // another class's table.
  if (slot.first == &key) return *slot.second;
  const platform::ClassInfo* cls = platform::detail::FindClass(key);
  const platform::TypeInfo* type = cls ? platform::Types::Of(*cls) : nullptr;
  if (type == nullptr) {
    throw platform::InvalidOperationException(std::string("The message class ") + key.name() + " is not registered");
  }
  const MessageFields& table = Of(*type);
  slot = {&key, &table};
  return table;
}

// The first entry for a type stays, since emplace ignores repeats; AddClass below replaces the
// creator instead.
void MessageFields::AddTermType(std::type_index type, const TermOps& ops) {
  std::lock_guard guard(tables().lock);
  tables().termTypes.emplace(type, &ops);
}

void MessageFields::SetId(std::optional<std::int32_t> id) const {
  // The value is stored before the flag, so a reader that sees hasId_ turn true finds the new id
  // in place.
  id_.store(id.value_or(0));
  hasId_.store(id.has_value());
}

void MessageFields::AddClass(std::type_index type, Creator create) {
  std::lock_guard guard(tables().lock);
  tables().creators[type] = create;
}

void MessageTypes::RegisterBase() { platform::Types::Register<Message>("Assets.Script.Com.KvEngine.Net.Message"); }

}  // namespace kova::Com::KvEngine::Net
