// The simulated Java side behind AndroidJavaClass and AndroidJavaObject: the classes the client
// calls, answering from a table (built-in defaults, the host's --device file, or a test), a
// record of every call, and engine messages to a named scene object. It exists only while the
// running platform is android. Main thread, except SendEngineMessage (any thread).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/java_object.h"
#include "platform/json.h"

namespace kova::platform {

// One call that reached the Java side (class handles' and objects' calls alike).
struct JavaCallRecord {
  std::string className;
  std::string method;
  JavaArgs args;
  bool isStatic = false;
};

// The kind a method answers; a set answer must be of that kind.
enum class JavaResultKind { None, Int32, Int64, Bool, Text, Bytes, Object };

class JavaSide {
 public:
  // Computes the answer of a call; throwing JavaException is a Java-side exception.
  using Handler = std::function<JavaValue(const JavaArgs& args)>;

  // Whether there is a Java side: the running platform is android.
  static bool Available();

  // The classes: "com.kovaline.comsdk.utils.KVGClientUtil" (static "getInstance", then every
  // device method: "init", "GetSystemInfo", the memory, image, battery, copy, operator, network
  // and "InstallAPK" queries), "com.kovaline.comsdk.bridge.SDKInterfaceAndroid" (static
  // "getInstance", then "DoAction", "GetInt", "GetBool", "GetString"), and "java.util.HashMap"
  // ("put"), "java.util.ArrayList" ("add"), "java.lang.String" (made from one text). A method
  // a class does not have raises JavaException at the call, as a missing Java method does.
  static bool HasClass(std::string_view className);
  static bool HasMethod(std::string_view className, std::string_view method);
  static JavaResultKind ResultKind(std::string_view className, std::string_view method);

  // The answer to every call of that method (its args ignored); a value of the wrong kind
  // raises ArgumentException.
  static void SetAnswer(std::string_view className, std::string_view method, JavaValue answer);
  // The answer when the call's first argument has this text form (an integer as its decimal
  // text): "GetSystemInfo" by 1, 2, 3; "getImage" by path; the SDK's queries by call type.
  static void SetAnswerFor(std::string_view className, std::string_view method, std::string_view firstArg,
                           JavaValue answer);
  // Every call of that method raises JavaException(message) on the Java side.
  static void SetFailure(std::string_view className, std::string_view method, std::string message);
  static void SetHandler(std::string_view className, std::string_view method, Handler handler);

  // The "java" object of a --device file: {class name: {method: answer}}, an answer being a
  // value of the method's kind (integers as numbers, truth values as booleans, texts as
  // strings, byte arrays as base64 strings), an object {first argument: value}, or
  // {"raise": message}. Unknown classes or methods and wrong types raise FormatException naming
  // the key ("java.<class>.<method>"); nothing changes then.
  static void LoadDevice(const Json& java);
  static void LoadDeviceFile(const std::string& path);  // the file's top-level "java", if any

  // The calls made since the last reset, oldest first.
  static std::vector<JavaCallRecord> Calls();
  static std::vector<JavaCallRecord> CallsOf(std::string_view method);
  static void ClearCalls();

  // What a live object holds: a text for java.lang.String, an object (in put order, texts) for
  // a HashMap, an array for an ArrayList, null for the others. Unknown or released ids: null.
  static Json Contents(JavaObjectId object);
  static std::string ClassOf(JavaObjectId object);  // "" for an unknown or released id
  static std::size_t LiveObjects();

  // Posts an engine message: on the main thread, in a later frame's queue pass, the components
  // of the active scene object named `objectName` whose registered type has a method `method`
  // taking one text are called with `text`. No such object or method: a warning line.
  static void SendEngineMessage(std::string objectName, std::string method, std::string text);

  // Built-in answers again, no objects, no calls recorded (tests; ResetAppServices does it).
  static void Reset();

  // Used by the handles (java_object.h).
  static JavaObjectId NewObject(std::string_view className, const JavaArgs& args);
  static void Release(JavaObjectId object);
  static JavaValue Invoke(std::string_view className, JavaObjectId self, std::string_view method, const JavaArgs& args);
};

}  // namespace kova::platform
