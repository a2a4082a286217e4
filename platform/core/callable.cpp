/*
 * Implements type descriptions and the slower half of calling. Invoke in the header calls the
 * target directly when the argument count matches and otherwise comes to InvokeFitting, which
 * fills in defaults or raises. Equality rests on the owner plus either an identity key or a tag
 * shared by copies.
 */
#include "platform/core/callable.h"

#include <fmt/format.h>

namespace kova::platform {

std::string TypeDesc::Name() const {
  // Tested first because an Any description keeps the kind Nil and would otherwise be named as
  // that. Lists and maps recurse, giving names like "Map<String, List<Int32>>".
  if (any) return "Any";
  if (kind == ValueKind::Object && cls != nullptr) return cls->name;
  if (kind == ValueKind::List) return fmt::format("List<{}>", Element().Name());
  if (kind == ValueKind::Map) return fmt::format("Map<{}, {}>", Key().Name(), MapValue().Name());
  return KindName(kind);
}

namespace {
const TypeDesc& AnyDesc() {
  // The accessors below return references, so their fallback has to outlive the call.
  static const TypeDesc any = TypeDesc::Any();
  return any;
}
}  // namespace

const TypeDesc& TypeDesc::Element() const { return kind == ValueKind::List && args.size() == 1 ? args[0] : AnyDesc(); }
const TypeDesc& TypeDesc::Key() const { return kind == ValueKind::Map && args.size() == 2 ? args[0] : AnyDesc(); }
const TypeDesc& TypeDesc::MapValue() const { return kind == ValueKind::Map && args.size() == 2 ? args[1] : AnyDesc(); }

TypeDesc TypeDesc::Any() {
  TypeDesc d;
  d.any = true;
  return d;
}

TypeDesc TypeDesc::ListOf(TypeDesc element) {
  TypeDesc d;
  d.kind = ValueKind::List;
  d.args.push_back(std::move(element));
  return d;
}

TypeDesc TypeDesc::MapOf(TypeDesc key, TypeDesc value) {
  TypeDesc d;
  d.kind = ValueKind::Map;
  d.args.push_back(std::move(key));
  d.args.push_back(std::move(value));
  return d;
}

Callable::Callable(Invoker invoke, std::vector<ParamInfo> params, std::string methodName, Value::ObjectPtr owner,
                   std::string ownerTypeName, std::string identityKey)
    : invoke_(std::move(invoke)),
      params_(std::move(params)),
      methodName_(std::move(methodName)),
      owner_(std::move(owner)),
      ownerTypeName_(std::move(ownerTypeName)),
      identityKey_(std::move(identityKey)) {
  // No key: this Callable and its copies are the only ones equal to it.
  if (identityKey_.empty()) uniqueTag_ = std::make_shared<const char>();
}

Callable& Callable::WithNames(std::vector<std::string> names) {
  // Surplus names are ignored, and parameters beyond the list keep the name they had.
  for (std::size_t i = 0; i < names.size() && i < params_.size(); ++i) params_[i].name = std::move(names[i]);
  return *this;
}

Callable& Callable::WithDefaults(std::vector<Value> trailingDefaults) {
  // Without this check the unsigned subtraction below would wrap around.
  if (trailingDefaults.size() > params_.size()) {
    throw ArgumentException("More defaults than parameters", "trailingDefaults");
  }
  // Defaults line up with the end: 3 parameters and 2 defaults give first = 1, so the second and
  // third parameters get them.
  std::size_t first = params_.size() - trailingDefaults.size();
  for (std::size_t i = 0; i < trailingDefaults.size(); ++i) params_[first + i].defaultValue = std::move(trailingDefaults[i]);
  return *this;
}

Callable& Callable::WithVarArgs() {
  varArgs_ = true;
  return *this;
}

Value Callable::InvokeFitting(std::span<const Value> args) const {
  if (!invoke_) throw InvalidOperationException("Calling an empty callable");
  if (args.size() > params_.size() && !varArgs_) {
    throw ArgumentException(fmt::format("{} takes {} arguments, {} given", Describe(), params_.size(), args.size()));
  }
  // Surplus arguments get here only with var-args and are passed on whole.
  if (args.size() >= params_.size()) return invoke_(args);
  std::vector<Value> full(args.begin(), args.end());
  // Starts after the given arguments, so a default never replaces one, not even a nil. With 3
  // parameters, 1 argument and a default only on the third, it raises for argument 2.
  for (std::size_t i = args.size(); i < params_.size(); ++i) {
    if (!params_[i].defaultValue) {
      throw ArgumentException(fmt::format("{}: argument {} is missing", Describe(), i + 1), params_[i].name);
    }
    full.push_back(*params_[i].defaultValue);
  }
  return invoke_(full);
}

std::string Callable::OwnerText() const { return owner_ ? owner_->ToString() : std::string(); }

std::string Callable::Describe() const {
  if (ownerTypeName_.empty()) return methodName_;
  return ownerTypeName_ + "." + methodName_;
}

bool operator==(const Callable& a, const Callable& b) {
  // Owners are compared by Identity(), not by the address of their box.
  const void* ownerA = a.owner_ ? a.owner_->Identity() : nullptr;
  const void* ownerB = b.owner_ ? b.owner_->Identity() : nullptr;
  if (ownerA != ownerB) return false;
  // If only one side has a key, its tag is null and the other's is not, so they differ. The null
  // test keeps default-constructed Callables, which have no tag, from being equal.
  if (a.identityKey_.empty() || b.identityKey_.empty()) return a.uniqueTag_ == b.uniqueTag_ && a.uniqueTag_ != nullptr;
  return a.identityKey_ == b.identityKey_;
}

namespace detail {
std::string MemberPointerKey(const void* bytes, std::size_t size) {
  std::string key;
  const auto* p = static_cast<const unsigned char*>(bytes);
  // Two hex digits per byte: 0a ff becomes "0aff". Callable::Method adds this to the class and
  // method name, which keeps overloads of one name apart.
  for (std::size_t i = 0; i < size; ++i) key += fmt::format("{:02x}", p[i]);
  return key;
}
}  // namespace detail

}  // namespace kova::platform
