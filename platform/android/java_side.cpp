/*
 * Simulates the Java side in memory. A fixed table says which classes and methods exist and what
 * kind of value each method answers, while one shared State holds the configured answers, the live
 * objects and the record of calls. Invoke records a call, checks it against the table and the live
 * objects, and then lets a collection, a configured answer or a built-in answer reply. The setters
 * and the device file fill the configured answers beforehand. Messages to the engine go the other
 * way, through the main-thread queue to the components of a named object.
 */
#include "platform/android/java_side.h"

#include <fmt/format.h>

#include <map>
#include <optional>
#include <utility>

#include "platform/app/application.h"
#include "platform/app/clipboard.h"
#include "platform/app/system_info.h"
#include "platform/codec/base64.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/core/main_thread_queue.h"
#include "platform/engine/game_object.h"
#include "platform/reflection/types.h"

namespace kova::platform {
namespace {

constexpr const char* kClientUtil = "com.kovaline.comsdk.utils.KVGClientUtil";
constexpr const char* kSdkBridge = "com.kovaline.comsdk.bridge.SDKInterfaceAndroid";
constexpr const char* kHashMap = "java.util.HashMap";
constexpr const char* kArrayList = "java.util.ArrayList";
constexpr const char* kString = "java.lang.String";

// An entry that leaves out the flag is an instance method.
struct MethodSpec {
  JavaResultKind kind = JavaResultKind::None;
  bool isStatic = false;
};

struct ClassSpec {
  // The transparent comparator lets a std::string_view be looked up without making a string.
  std::map<std::string, MethodSpec, std::less<>> methods;
  bool constructible = false;  // `new` is allowed (the collections and String)
};

// What a test or the device file set for one method.
struct Answer {
  // The method's default, used when no failure, handler or matching first argument decides the
  // call.
  std::optional<JavaValue> value;
  // Keys are in the form ArgText gives, so the integer argument 7 is found under "7".
  std::map<std::string, JavaValue, std::less<>> byFirstArg;
  std::optional<std::string> failure;
  JavaSide::Handler handler;
};

struct Instance {
  std::string className;
  // A string for java.lang.String, an object after the first put, an array after the first add,
  // and null until then or for a getInstance object.
  Json contents;
};

struct State {
  std::map<std::pair<std::string, std::string>, Answer> answers;
  std::map<std::uint64_t, Instance> objects;
  // Starts at 1 because id 0 means null.
  std::uint64_t nextId = 1;
  std::vector<JavaCallRecord> calls;
};

// Never destroyed: handles kept in other statics (process-wide bridges) release their objects
// during static destruction, after a plain static here would be gone.
State& S() {
  static State* const state = new State;
  return *state;
}

const std::map<std::string, ClassSpec, std::less<>>& Classes() {
  using K = JavaResultKind;
  // The checks of calls, constructors, setters and the device file all go by this table, so a new
  // method needs an entry here. It also needs a built-in answer if it gives a number or a bool,
  // because the fallback is a none value, which a typed call for those rejects.
  static const std::map<std::string, ClassSpec, std::less<>> classes = {
      {kClientUtil,
       {{{"getInstance", {K::Object, true}},
         {"init", {K::None}},
         {"GetSystemInfo", {K::Text}},
         {"getAvailableInternalMemorySize", {K::Int64}},
         {"getTotalInternalMemorySize", {K::Int64}},
         {"getAvailableExternalMemorySize", {K::Int64}},
         {"getTotalMemorySize", {K::Int64}},
         {"getAvailableMemory", {K::Int64}},
         {"getImage", {K::Bytes}},
         {"getBatterLevel", {K::Int32}},
         {"copyStr", {K::None}},
         {"getOperatorName", {K::Text}},
         {"getNetworkType", {K::Text}},
         {"InstallAPK", {K::None}}}}},
      {kSdkBridge,
       {{{"getInstance", {K::Object, true}},
         {"DoAction", {K::None}},
         {"GetInt", {K::Int32}},
         {"GetBool", {K::Bool}},
         {"GetString", {K::Text}}}}},
      {kHashMap, {{{"put", {K::None}}}, true}},
      {kArrayList, {{{"add", {K::Bool}}}, true}},
      {kString, {{}, true}},
  };
  return classes;
}

// Null for an unknown class as well as for an unknown method. The pointer stays valid, as the
// table is static and constant.
const MethodSpec* FindMethod(std::string_view className, std::string_view method) {
  auto cls = Classes().find(className);
  if (cls == Classes().end()) return nullptr;
  auto m = cls->second.methods.find(method);
  return m == cls->second.methods.end() ? nullptr : &m->second;
}

// Compares the variant's alternative without converting. A none value fits kind None alone, so a
// null text cannot be set as the answer of a Text method, though a handler can return one.
bool OfKind(const JavaValue& value, JavaResultKind kind) {
  switch (kind) {
    case JavaResultKind::None: return std::holds_alternative<std::monostate>(value);
    case JavaResultKind::Int32: return std::holds_alternative<std::int32_t>(value);
    case JavaResultKind::Int64: return std::holds_alternative<std::int64_t>(value);
    case JavaResultKind::Bool: return std::holds_alternative<bool>(value);
    case JavaResultKind::Text: return std::holds_alternative<std::string>(value);
    case JavaResultKind::Bytes: return std::holds_alternative<JavaBytes>(value);
    case JavaResultKind::Object: return std::holds_alternative<JavaObjectId>(value);
  }
  return false;
}

// Raises ArgumentException and not JavaException, because a wrong name here is a mistake in the
// setup and not a simulated Java failure; Invoke raises the Java kind itself.
const MethodSpec& RequireMethod(std::string_view className, std::string_view method) {
  const MethodSpec* spec = FindMethod(className, method);
  if (spec == nullptr) throw ArgumentException(fmt::format("the Java class {} has no method {}", className, method));
  return *spec;
}

// Creates an empty entry when there is none, so callers check the method name first. An empty
// entry decides nothing, and Invoke goes on to the built-in answer.
Answer& AnswerOf(std::string_view className, std::string_view method) {
  return S().answers[{std::string(className), std::string(method)}];
}

// The text form of an argument, as answers keyed by the first argument are looked up.
std::string ArgText(const JavaValue& arg) {
  if (const auto* text = std::get_if<std::string>(&arg)) return *text;
  if (const auto* i = std::get_if<std::int32_t>(&arg)) return std::to_string(*i);
  // A java.lang.String object counts as its text, so the same answer is found whether a caller
  // passes plain text or a String object.
  if (const auto* id = std::get_if<JavaObjectId>(&arg)) {
    auto it = S().objects.find(id->id);
    if (it != S().objects.end() && it->second.contents.is_string()) return it->second.contents.get<std::string>();
  }
  // A bool, a 64-bit integer, a byte array or a collection has no text form here and reads as
  // empty.
  return {};
}

// The object stays in the table until Release or Reset, so the id needs an owner, normally the
// handle that adopts it.
JavaObjectId MakeObject(std::string className, Json contents) {
  std::uint64_t id = S().nextId++;
  S().objects[id] = Instance{std::move(className), std::move(contents)};
  return {id};
}

constexpr std::int64_t kMegabyte = 1024 * 1024;

// The answers of a side nobody configured: plausible values of a mid-range phone, the system
// info taken from the platform's device data so both tell the same story.
JavaValue BuiltInAnswer(const std::string& className, const std::string& method, const JavaArgs& args) {
  const DeviceInfo& device = SystemInfo::Get();
  // Each call makes a new object with its own id, so every handle can release its own without
  // ending another's.
  if (method == "getInstance") return MakeObject(className, nullptr);
  if (className == kClientUtil) {
    if (method == "GetSystemInfo") {
      std::string which = args.empty() ? "" : ArgText(args[0]);
      if (which == "1") return device.deviceUniqueIdentifier;
      if (which == "2") return device.deviceModel;
      if (which == "3") return device.operatingSystem;
      return std::string();
    }
    // 24 * 1024 * 1048576 is 25769803776 bytes, beyond 32 bits, which is why the sizes are 64-bit
    // answers.
    if (method == "getAvailableInternalMemorySize") return std::int64_t{24} * 1024 * kMegabyte;
    if (method == "getTotalInternalMemorySize") return std::int64_t{64} * 1024 * kMegabyte;
    if (method == "getAvailableExternalMemorySize") return std::int64_t{16} * 1024 * kMegabyte;
    if (method == "getTotalMemorySize") return std::int64_t{device.systemMemorySize} * kMegabyte;
    // Multiplying before halving keeps odd sizes exact: 3 MB gives 1572864 bytes, where halving
    // first would give 1 MB.
    if (method == "getAvailableMemory") return std::int64_t{device.systemMemorySize} * kMegabyte / 2;
    if (method == "getImage") return JavaBytes();
    if (method == "getBatterLevel") return std::int32_t{80};
    if (method == "copyStr") {
      // Writes to the platform's clipboard, so the text can be read back there. A configured
      // answer for copyStr is used instead of this and leaves the clipboard alone.
      Clipboard::SetText(args.empty() ? std::string() : ArgText(args[0]));
      return {};
    }
    if (method == "getOperatorName") return std::string("Kova Mobile");
    if (method == "getNetworkType") return std::string("WIFI");
    // init and InstallAPK end here: they have no result and no effect.
    return {};
  }
  if (className == kSdkBridge) {
    if (method == "GetInt") return std::int32_t{0};
    if (method == "GetBool") return false;
    if (method == "GetString") {
      return std::string(!args.empty() && ArgText(args[0]) == "GET_CHANNEL_ID" ? "1" : "");
    }
  }
  return {};
}

// The collections keep their content, so tests and the SDK callers can see what was put.
JavaValue CollectionCall(Instance& self, std::string_view method, const JavaArgs& args) {
  // Invoke has already checked the name against the table, so whatever is not put is add.
  if (method == "put") {
    if (args.size() != 2) throw JavaException("java.util.HashMap.put takes a key and a value");
    // A new map has null contents; the first put makes them an object.
    if (!self.contents.is_object()) self.contents = Json::object();
    // Key and value are both kept as text: putting "level" and 7 stores "7" under "level". A
    // repeated key overwrites the earlier value.
    self.contents[ArgText(args[0])] = ArgText(args[1]);
    return {};
  }
  if (args.size() != 1) throw JavaException("java.util.ArrayList.add takes one element");
  if (!self.contents.is_array()) self.contents = Json::array();
  self.contents.push_back(ArgText(args[0]));
  return true;
}

// Reads one device-file value strictly as the method's kind. The key is the full path in the file
// and serves only the error text.
JavaValue AnswerFromJson(const Json& value, JavaResultKind kind, const std::string& key) {
  auto wrong = [&](const char* wanted) { return FormatException(fmt::format("device file: \"{}\" must be {}", key, wanted)); };
  switch (kind) {
    case JavaResultKind::Int32:
      // The range is tested in 64 bits before the cast; 3000000000 would otherwise turn into
      // -1294967296.
      if (!value.is_number_integer() || value.get<std::int64_t>() < INT32_MIN || value.get<std::int64_t>() > INT32_MAX) {
        throw wrong("a 32-bit integer");
      }
      return static_cast<std::int32_t>(value.get<std::int64_t>());
    case JavaResultKind::Int64:
      if (!value.is_number_integer()) throw wrong("an integer");
      return value.get<std::int64_t>();
    case JavaResultKind::Bool:
      if (!value.is_boolean()) throw wrong("true or false");
      return value.get<bool>();
    case JavaResultKind::Text:
      if (!value.is_string()) throw wrong("a string");
      return value.get<std::string>();
    case JavaResultKind::Bytes:
      if (!value.is_string()) throw wrong("a base64 string");
      try {
        return Base64Decode(value.get<std::string>());
      } catch (const Exception&) {
        // The decoder's exception is replaced by one that names the key in the device file.
        throw wrong("a base64 string");
      }
    case JavaResultKind::None:
    case JavaResultKind::Object:
      // Such methods have no value that the file could express; a "raise" entry is still possible
      // for them, since it never comes here.
      throw FormatException(fmt::format("device file: \"{}\" cannot be answered", key));
  }
  throw wrong("a value");
}

}  // namespace

// Asked anew at each call, so a change of the application's platform takes effect at once.
bool JavaSide::Available() { return Application::Platform() == PlatformKind::Android; }

bool JavaSide::HasClass(std::string_view className) { return Classes().contains(className); }

bool JavaSide::HasMethod(std::string_view className, std::string_view method) {
  return FindMethod(className, method) != nullptr;
}

JavaResultKind JavaSide::ResultKind(std::string_view className, std::string_view method) {
  return RequireMethod(className, method).kind;
}

void JavaSide::SetAnswer(std::string_view className, std::string_view method, JavaValue answer) {
  // The kind is checked before AnswerOf, so a refused answer leaves the earlier configuration as
  // it was.
  if (!OfKind(answer, RequireMethod(className, method).kind)) {
    throw ArgumentException(fmt::format("{}.{} answers another kind of value", className, method));
  }
  Answer& a = AnswerOf(className, method);
  // Drops the earlier failure, handler and first-argument answers, which Invoke would otherwise
  // prefer to the new value.
  a = Answer{};
  a.value = std::move(answer);
}

void JavaSide::SetAnswerFor(std::string_view className, std::string_view method, std::string_view firstArg,
                            JavaValue answer) {
  if (!OfKind(answer, RequireMethod(className, method).kind)) {
    throw ArgumentException(fmt::format("{}.{} answers another kind of value", className, method));
  }
  Answer& a = AnswerOf(className, method);
  // A failure or handler would win over this answer in Invoke, so both go. The default and the
  // other first-argument answers stay: with default 0 and 5 for "a", GetInt("a") gives 5 and
  // GetInt("b") gives 0.
  a.failure.reset();
  a.handler = nullptr;
  a.byFirstArg[std::string(firstArg)] = std::move(answer);
}

void JavaSide::SetFailure(std::string_view className, std::string_view method, std::string message) {
  RequireMethod(className, method);
  Answer& a = AnswerOf(className, method);
  a = Answer{};
  a.failure = std::move(message);
}

void JavaSide::SetHandler(std::string_view className, std::string_view method, Handler handler) {
  RequireMethod(className, method);
  Answer& a = AnswerOf(className, method);
  a = Answer{};
  // The handler's result is not compared with the method's kind; a mismatch shows up when the
  // caller reads it as a type. An empty handler puts the method back to its built-in answer.
  a.handler = std::move(handler);
}

void JavaSide::LoadDevice(const Json& java) {
  if (!java.is_object()) throw FormatException("device file: \"java\" must be an object");
  // Everything is checked into a new table first, so a bad file changes nothing.
  decltype(State::answers) loaded = S().answers;
  for (const auto& [className, methods] : java.items()) {
    const std::string classKey = "java." + className;
    if (!HasClass(className)) throw FormatException(fmt::format("device file: unknown Java class \"{}\"", classKey));
    if (!methods.is_object()) throw FormatException(fmt::format("device file: \"{}\" must be an object", classKey));
    for (const auto& [method, value] : methods.items()) {
      const std::string key = classKey + "." + method;
      const MethodSpec* spec = FindMethod(className, method);
      // getInstance is refused because its answer is an object made at the call, which a file
      // cannot hold.
      if (spec == nullptr || method == "getInstance") {
        throw FormatException(fmt::format("device file: unknown Java method \"{}\"", key));
      }
      Answer answer;
      // The member name "raise" is reserved for a failure, so it cannot serve as a first argument
      // in the file.
      if (value.is_object() && value.contains("raise")) {
        if (value.size() != 1 || !value["raise"].is_string()) {
          throw FormatException(fmt::format("device file: \"{}.raise\" must be the only member, a string", key));
        }
        answer.failure = value["raise"].get<std::string>();
      } else if (value.is_object()) {
        // {"a": 5} under GetInt answers 5 for "a"; other arguments get the built-in 0, as no
        // default is set.
        for (const auto& [arg, v] : value.items()) answer.byFirstArg[arg] = AnswerFromJson(v, spec->kind, key + "." + arg);
      } else {
        answer.value = AnswerFromJson(value, spec->kind, key);
      }
      // Replaces whatever was configured for this method. Methods that the file does not name keep
      // their answers.
      loaded[{className, method}] = std::move(answer);
    }
  }
  S().answers = std::move(loaded);
}

void JavaSide::LoadDeviceFile(const std::string& path) {
  // Read as every settings file is: a regular file within the size limit.
  Json document = ParseJson(ReadSettingsFile(path), path);
  if (!document.is_object()) throw FormatException("device file: the top level must be an object");
  // A file without a "java" member is accepted and changes nothing here.
  if (document.contains("java")) LoadDevice(document["java"]);
}

// Returns a copy, so calls made later do not alter a list already taken.
std::vector<JavaCallRecord> JavaSide::Calls() { return S().calls; }

std::vector<JavaCallRecord> JavaSide::CallsOf(std::string_view method) {
  std::vector<JavaCallRecord> found;
  for (const auto& call : S().calls) {
    if (call.method == method) found.push_back(call);
  }
  return found;
}

void JavaSide::ClearCalls() { S().calls.clear(); }

// An unknown or released id gives null, the same as a collection that was never filled.
Json JavaSide::Contents(JavaObjectId object) {
  auto it = S().objects.find(object.id);
  return it == S().objects.end() ? Json() : it->second.contents;
}

std::string JavaSide::ClassOf(JavaObjectId object) {
  auto it = S().objects.find(object.id);
  return it == S().objects.end() ? std::string() : it->second.className;
}

std::size_t JavaSide::LiveObjects() { return S().objects.size(); }

void JavaSide::SendEngineMessage(std::string objectName, std::string method, std::string text) {
  // The strings are moved into the closure because it runs after this call has returned. The
  // target is looked up at delivery, so an object created or renamed in the meantime is the one
  // that counts.
  MainThreadQueue::Post([objectName = std::move(objectName), method = std::move(method), text = std::move(text)] {
    GameObject* target = GameObject::Find(objectName);
    bool delivered = false;
    if (target != nullptr) {
      // A copy: a receiver may add or remove components.
      const std::vector<Component*> components = target->components();
      for (Component* component : components) {
        // A receiver that ran earlier in this loop may have destroyed this component.
        if (!component->IsAlive()) continue;
        ClassedPointer classed = Classify(component);
        const TypeInfo* type = classed.cls ? Types::Of(*classed.cls) : nullptr;
        const MethodInfo* receiver = type ? type->FindMethod(method) : nullptr;
        // A component without a reflected class or without this method is passed over; every other
        // one gets the message, not just the first.
        if (receiver == nullptr) continue;
        receiver->Invoke(Target(component), {Value(text)});
        delivered = true;
      }
    }
    // Only a warning, since the sender has long returned and cannot catch an exception.
    if (!delivered) Console::Warning(fmt::format("SendMessage {} has no receiver on \"{}\"", method, objectName));
  });
}

// Ids start at 1 again, so handles made before this no longer stand for their objects.
void JavaSide::Reset() { S() = State{}; }

JavaObjectId JavaSide::NewObject(std::string_view className, const JavaArgs& args) {
  if (!Available()) throw JavaException("no Java side on this platform: cannot find class " + std::string(className));
  auto cls = Classes().find(className);
  if (cls == Classes().end()) throw JavaException("java.lang.ClassNotFoundException: " + std::string(className));
  // The two service classes are reached through their static getInstance instead.
  if (!cls->second.constructible) {
    throw JavaException("java.lang.NoSuchMethodException: no public constructor of " + std::string(className));
  }
  // Stays null for the collections, whose constructor arguments are not looked at.
  Json contents;
  if (className == kString) {
    if (args.size() != 1 || !std::holds_alternative<std::string>(args[0])) {
      throw JavaException("java.lang.String is made from one text");
    }
    contents = std::get<std::string>(args[0]);
  }
  return MakeObject(std::string(className), std::move(contents));
}

// Releasing an id that is not in the table does nothing.
void JavaSide::Release(JavaObjectId object) { S().objects.erase(object.id); }

JavaValue JavaSide::Invoke(std::string_view className, JavaObjectId self, std::string_view method,
                           const JavaArgs& args) {
  if (!Available()) throw JavaException("no Java side on this platform: cannot find class " + std::string(className));
  const bool isStatic = self.id == 0;
  // Recorded before the checks, so a call that fails on its method or object still shows in
  // Calls(); a call made off Android does not.
  S().calls.push_back({std::string(className), std::string(method), args, isStatic});
  const MethodSpec* spec = FindMethod(className, method);
  // The way of calling has to fit as well: GetInt on the class and getInstance on an object both
  // raise.
  if (spec == nullptr || spec->isStatic != isStatic) {
    throw JavaException(fmt::format("java.lang.NoSuchMethodError: no {}method {} in class {}", isStatic ? "static " : "",
                                    method, className));
  }
  Instance* instance = nullptr;
  if (!isStatic) {
    auto it = S().objects.find(self.id);
    if (it == S().objects.end()) throw JavaException("call of " + std::string(method) + " on a released Java object");
    instance = &it->second;
  }
  // Both classes have instance methods only, so instance is set here. Returning before the
  // configured answers are looked up keeps put and add working on the object's own contents.
  if (className == kHashMap || className == kArrayList) return CollectionCall(*instance, method, args);

  auto configured = S().answers.find(std::pair<std::string, std::string>(className, method));
  if (configured != S().answers.end()) {
    const Answer& answer = configured->second;
    // The first that applies decides: failure, handler, answer for the first argument, default
    // value.
    if (answer.failure) throw JavaException(*answer.failure);
    if (answer.handler) return answer.handler(args);
    if (!answer.byFirstArg.empty() && !args.empty()) {
      auto hit = answer.byFirstArg.find(ArgText(args[0]));
      if (hit != answer.byFirstArg.end()) return hit->second;
    }
    if (answer.value) return *answer.value;
  }
  // Also reached when answers exist for other first arguments but none matches and no default is
  // set.
  return BuiltInAnswer(std::string(className), std::string(method), args);
}

}  // namespace kova::platform
