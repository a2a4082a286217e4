/*
 * Carries calls on Java object and class handles to JavaSide and turns the answers into C++ types.
 * A typed call goes from the header's template through Invoke, and the variant that comes back is
 * read by the JavaResultAs specialisation for the wanted type. An object handle owns one id, which
 * moves with it and is released once; a class handle has just a flag, since there is no instance
 * behind it.
 */
#include "platform/android/java_object.h"

#include "platform/android/java_side.h"

namespace kova::platform {
namespace {

// Being noreturn lets Take end in this call without a value to return.
[[noreturn]] void WrongResult(std::string_view className, std::string_view method, const char* wanted) {
  throw JavaException(std::string(className) + "." + std::string(method) + " did not answer " + wanted);
}

template <class T>
T Take(const JavaValue& result, std::string_view className, std::string_view method, const char* wanted) {
  // The match is by exact type with no widening: asking for a long from getBatterLevel, which
  // answers an int, raises.
  if (const T* value = std::get_if<T>(&result)) return *value;
  WrongResult(className, method, wanted);
}

}  // namespace

template <>
std::int32_t JavaResultAs<std::int32_t>(const JavaValue& result, std::string_view className, std::string_view method) {
  return Take<std::int32_t>(result, className, method, "an int");
}

template <>
std::int64_t JavaResultAs<std::int64_t>(const JavaValue& result, std::string_view className, std::string_view method) {
  return Take<std::int64_t>(result, className, method, "a long");
}

template <>
bool JavaResultAs<bool>(const JavaValue& result, std::string_view className, std::string_view method) {
  return Take<bool>(result, className, method, "a boolean");
}

// A null text or array (a "none" answer) reads as empty, as a Java null string reaches callers.
template <>
std::string JavaResultAs<std::string>(const JavaValue& result, std::string_view className, std::string_view method) {
  if (std::holds_alternative<std::monostate>(result)) return {};
  return Take<std::string>(result, className, method, "a string");
}

template <>
JavaBytes JavaResultAs<JavaBytes>(const JavaValue& result, std::string_view className, std::string_view method) {
  if (std::holds_alternative<std::monostate>(result)) return {};
  return Take<JavaBytes>(result, className, method, "a byte array");
}

template <>
AndroidJavaObject JavaResultAs<AndroidJavaObject>(const JavaValue& result, std::string_view className,
                                                  std::string_view method) {
  if (std::holds_alternative<std::monostate>(result)) return {};
  JavaObjectId id = Take<JavaObjectId>(result, className, method, "an object");
  return AndroidJavaObject::Adopt(id);
}

// An answer carries only the id, so the class name is looked up. An unknown id gives an empty
// name, and calls on that handle raise.
AndroidJavaObject AndroidJavaObject::Adopt(JavaObjectId id) { return AndroidJavaObject(JavaSide::ClassOf(id), id); }

// NewObject reads className_ after the move, which works because className_ is declared before id_
// in the class.
AndroidJavaObject::AndroidJavaObject(std::string className, JavaArgs args)
    : className_(std::move(className)), id_(JavaSide::NewObject(className_, args)) {}

AndroidJavaObject::~AndroidJavaObject() { Dispose(); }

// The source is left with id 0, so its destructor does not release the object a second time.
AndroidJavaObject::AndroidJavaObject(AndroidJavaObject&& other) noexcept
    : className_(std::move(other.className_)), id_(std::exchange(other.id_, {})) {}

AndroidJavaObject& AndroidJavaObject::operator=(AndroidJavaObject&& other) noexcept {
  // Without this test a self-assignment would release the object it is meant to keep.
  if (this != &other) {
    Dispose();
    className_ = std::move(other.className_);
    id_ = std::exchange(other.id_, {});
  }
  return *this;
}

void AndroidJavaObject::Call(std::string_view method, JavaArgs args) const { Invoke(method, std::move(args)); }

void AndroidJavaObject::Dispose() {
  if (id_.id != 0) JavaSide::Release(std::exchange(id_, {}));
}

JavaValue AndroidJavaObject::Invoke(std::string_view method, JavaArgs args) const {
  if (id_.id == 0) throw JavaException("call of " + std::string(method) + " on a null Java object");
  return JavaSide::Invoke(className_, id_, method, args);
}

AndroidJavaClass::AndroidJavaClass(std::string className) : className_(std::move(className)) {
  // The platform is asked first because the class table exists everywhere, so HasClass alone would
  // succeed off Android.
  if (!JavaSide::Available()) throw JavaException("no Java side on this platform: cannot find class " + className_);
  if (!JavaSide::HasClass(className_)) throw JavaException("java.lang.ClassNotFoundException: " + className_);
  held_ = true;
}

AndroidJavaClass::~AndroidJavaClass() = default;

AndroidJavaClass::AndroidJavaClass(AndroidJavaClass&& other) noexcept
    : className_(std::move(other.className_)), held_(std::exchange(other.held_, false)) {}

AndroidJavaClass& AndroidJavaClass::operator=(AndroidJavaClass&& other) noexcept {
  className_ = std::move(other.className_);
  held_ = std::exchange(other.held_, false);
  return *this;
}

void AndroidJavaClass::CallStatic(std::string_view method, JavaArgs args) const { Invoke(method, std::move(args)); }

void AndroidJavaClass::Dispose() { held_ = false; }

JavaValue AndroidJavaClass::Invoke(std::string_view method, JavaArgs args) const {
  if (!held_) throw JavaException("call of " + std::string(method) + " on a released Java class");
  // The empty id tells JavaSide that this is a static call.
  return JavaSide::Invoke(className_, {}, method, args);
}

}  // namespace kova::platform
