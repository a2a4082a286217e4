// The term codec's view of a message class: its fields as the type registry lists them (in
// registration order, with their declared types, storage and PropertsAttribute), each with how
// its type is written and read. MessageTypes::Register declares a message class in the registry
// and makes its field types known to the codec, one line per field:
//   MessageTypes::Register<Login>("Game.Login").Field("serverId", &Login::serverId).Propert(5);
// A class is refused (InvalidOperationException) when its table is first built if it was not
// registered so, does not derive directly from Message, has more than 254 fields, or has a field
// the codec cannot carry. Register every message class before the first encode or decode.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/reflection.h"
#include "runtime/net/message.h"
#include "runtime/net/properts_attribute.h"
#include "runtime/net/term_types.h"

namespace kova::Com::KvEngine::Net {

struct MessageField {
  const platform::FieldInfo* info;
  const TermOps* ops;
  std::shared_ptr<PropertsAttribute> attribute;  // null when the field has none or it does not apply
  std::ptrdiff_t offset;                         // of the field's storage in an object of the class

  void* In(void* self) const { return static_cast<char*>(self) + offset; }
  const void* In(const void* self) const { return static_cast<const char*>(self) + offset; }
};

class MessageFields {
 public:
  // The table of a registered class (built once, then shared); refused classes raise every time.
  static const MessageFields& Of(const platform::TypeInfo& type);
  // The table of a message object's own class; InvalidOperationException when it is not registered.
  static const MessageFields& Of(const Message& message);

  using Creator = std::shared_ptr<Message> (*)();

  const platform::TypeInfo& Type() const { return *type_; }
  // A new message of this class.
  std::shared_ptr<Message> Create() const { return create_(); }
  std::span<const MessageField> Fields() const { return fields_; }
  // `message` (an object of exactly this class) as the pointer its fields' storage is reached from.
  void* Self(Message& message) const { return reinterpret_cast<char*>(&message) - messageOffset_; }
  const void* Self(const Message& message) const { return reinterpret_cast<const char*>(&message) - messageOffset_; }

  // The id Factory::Init gave the class for encoding, none without one.
  std::optional<std::int32_t> Id() const { return hasId_.load() ? std::optional(id_.load()) : std::nullopt; }
  void SetId(std::optional<std::int32_t> id) const;

  // Makes a field type known to the codec (MessageTypes::Register does it for every field).
  static void AddTermType(std::type_index type, const TermOps& ops);
  // Makes a message class known to the codec (MessageTypes::Register does it).
  static void AddClass(std::type_index type, Creator create);

  explicit MessageFields(const platform::TypeInfo& type);

 private:
  const platform::TypeInfo* type_;
  Creator create_ = nullptr;
  std::ptrdiff_t messageOffset_ = 0;  // of the Message base in an object of the class
  std::vector<MessageField> fields_;
  mutable std::atomic<bool> hasId_{false};
  mutable std::atomic<std::int32_t> id_{0};
};

template <class T>
class MessageBuilder {
 public:
  explicit MessageBuilder(platform::TypeBuilder<T> builder) : builder_(std::move(builder)) {}

  // A field of T; a type outside the codec's table is registered all the same and refused when
  // the class's table is built.
  template <class M, class C>
  MessageBuilder& Field(std::string name, M C::*member) {
    builder_.Field(std::move(name), member);
    if constexpr (TermType<std::remove_cv_t<M>>) {
      MessageFields::AddTermType(typeid(std::remove_cv_t<M>), TermOpsOf<std::remove_cv_t<M>>());
    }
    return *this;
  }
  // A PropertsAttribute on the field added last.
  MessageBuilder& Propert(platform::Value value) {
    builder_.Attribute(std::string(PropertsAttribute::kKey),
                       platform::Value(platform::BoxShared(std::make_shared<PropertsAttribute>(std::move(value)))));
    return *this;
  }

 private:
  platform::TypeBuilder<T> builder_;
};

class MessageTypes {
 public:
  // Declares Message itself (the runtime layer's RegisterTypes does it).
  static void RegisterBase();
  template <class T>
  static MessageBuilder<T> Register(std::string fullName, std::string group = std::string(platform::Types::kDefaultGroup)) {
    MessageFields::AddClass(typeid(T), [] { return std::shared_ptr<Message>(std::make_shared<T>()); });
    return MessageBuilder<T>(platform::Types::Register<T, Message>(std::move(fullName), std::move(group)));
  }
};

}  // namespace kova::Com::KvEngine::Net
