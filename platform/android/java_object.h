// Calls into the Java side by class name: a class handle, its static calls, new objects and
// instance calls by method name with text, 32-bit integer and object arguments and typed
// results. Every failure raises JavaException: a missing class (or no Java side at all, off
// Android) at the class or object's making, a Java-side exception or a wrong result type at the
// call. Main thread. A handle releases its Java object when it is destroyed or disposed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/exception.h"

namespace kova::platform {

KOVA_EXCEPTION_KIND(JavaException, Exception);

using JavaBytes = std::vector<std::uint8_t>;

// A Java object as a call argument or result: its id on the simulated side (0: null).
struct JavaObjectId {
  std::uint64_t id = 0;
  bool operator==(const JavaObjectId&) const = default;
};

// An argument or a result. A "none" result is std::monostate.
using JavaValue = std::variant<std::monostate, std::int32_t, std::int64_t, bool, std::string, JavaBytes, JavaObjectId>;
using JavaArgs = std::vector<JavaValue>;

class AndroidJavaObject {
 public:
  AndroidJavaObject() = default;  // no object: every call raises
  // new className(args); JavaException when the class does not exist.
  explicit AndroidJavaObject(std::string className, JavaArgs args = {});
  ~AndroidJavaObject();
  AndroidJavaObject(AndroidJavaObject&& other) noexcept;
  AndroidJavaObject& operator=(AndroidJavaObject&& other) noexcept;
  AndroidJavaObject(const AndroidJavaObject&) = delete;
  AndroidJavaObject& operator=(const AndroidJavaObject&) = delete;

  // A call whose result, if any, is dropped.
  void Call(std::string_view method, JavaArgs args = {}) const;
  // T: std::int32_t, std::int64_t, bool, std::string, JavaBytes or AndroidJavaObject. A result
  // of another kind raises JavaException; a null text or array reads as empty.
  template <class T>
  T Call(std::string_view method, JavaArgs args = {}) const;

  // Releases the Java object now; later calls raise. Releasing twice does nothing.
  void Dispose();
  bool IsNull() const { return id_.id == 0; }
  JavaObjectId Id() const { return id_; }
  const std::string& ClassName() const { return className_; }
  // The object as an argument of another call.
  operator JavaValue() const { return id_; }
  // Takes over an object the Java side answered (released with this handle).
  static AndroidJavaObject Adopt(JavaObjectId id);

 private:
  friend class AndroidJavaClass;
  AndroidJavaObject(std::string className, JavaObjectId id) : className_(std::move(className)), id_(id) {}
  JavaValue Invoke(std::string_view method, JavaArgs args) const;

  std::string className_;
  JavaObjectId id_;
};

class AndroidJavaClass {
 public:
  // JavaException when there is no such class (always, off Android).
  explicit AndroidJavaClass(std::string className);
  ~AndroidJavaClass();
  AndroidJavaClass(AndroidJavaClass&& other) noexcept;
  AndroidJavaClass& operator=(AndroidJavaClass&& other) noexcept;
  AndroidJavaClass(const AndroidJavaClass&) = delete;
  AndroidJavaClass& operator=(const AndroidJavaClass&) = delete;

  void CallStatic(std::string_view method, JavaArgs args = {}) const;
  // As AndroidJavaObject::Call<T>.
  template <class T>
  T CallStatic(std::string_view method, JavaArgs args = {}) const;

  // Releases the class handle; later calls raise.
  void Dispose();
  const std::string& ClassName() const { return className_; }

 private:
  JavaValue Invoke(std::string_view method, JavaArgs args) const;

  std::string className_;
  bool held_ = false;
};

// The typed reading of a result, shared by both handles.
template <class T>
T JavaResultAs(const JavaValue& result, std::string_view className, std::string_view method);
template <>
std::int32_t JavaResultAs<std::int32_t>(const JavaValue& result, std::string_view className, std::string_view method);
template <>
std::int64_t JavaResultAs<std::int64_t>(const JavaValue& result, std::string_view className, std::string_view method);
template <>
bool JavaResultAs<bool>(const JavaValue& result, std::string_view className, std::string_view method);
template <>
std::string JavaResultAs<std::string>(const JavaValue& result, std::string_view className, std::string_view method);
template <>
JavaBytes JavaResultAs<JavaBytes>(const JavaValue& result, std::string_view className, std::string_view method);
template <>
AndroidJavaObject JavaResultAs<AndroidJavaObject>(const JavaValue& result, std::string_view className,
                                                  std::string_view method);

template <class T>
T AndroidJavaObject::Call(std::string_view method, JavaArgs args) const {
  return JavaResultAs<T>(Invoke(method, std::move(args)), className_, method);
}

template <class T>
T AndroidJavaClass::CallStatic(std::string_view method, JavaArgs args) const {
  return JavaResultAs<T>(Invoke(method, std::move(args)), className_, method);
}

}  // namespace kova::platform
