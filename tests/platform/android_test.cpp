/*
 * Exercises a simulated Java side through the handles that game code uses: class and object
 * handles make calls, and JavaSide supplies the answers, records the calls and counts the live
 * objects. Answers start as built-in defaults and can be replaced one by one or from a JSON device
 * description, which is checked as a whole before it takes effect. Later tests follow the opposite
 * direction, where a message sent to a named game object is queued and delivered to a registered
 * method in a later frame.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/android.h"
#include "platform/codec/base64.h"
#include "platform/engine.h"
#include "platform/reflection.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

constexpr const char* kUtil = "com.kovaline.comsdk.utils.KVGClientUtil";
constexpr const char* kSdk = "com.kovaline.comsdk.bridge.SDKInterfaceAndroid";

class AndroidTest : public testing::AppServicesFixture {
 protected:
  // Fetching the singleton is itself a recorded static call, so it takes the first place in the
  // call list.
  AndroidJavaObject Util() { return AndroidJavaClass(kUtil).CallStatic<AndroidJavaObject>("getInstance"); }
};

TEST_F(AndroidTest, TypedCallsAnswerTheBuiltInDefaultsAndAreRecorded) {
  AndroidJavaObject util = Util();
  // The integer picks which piece of information is returned; 2 gives the device model, the same
  // text that SystemInfo holds.
  EXPECT_EQ(util.Call<std::string>("GetSystemInfo", {std::int32_t{2}}), SystemInfo::Get().deviceModel);
  EXPECT_GT(util.Call<std::int64_t>("getTotalMemorySize"), 0);
  EXPECT_EQ(util.Call<std::int32_t>("getBatterLevel"), 80);
  EXPECT_TRUE(util.Call<JavaBytes>("getImage", {std::string("kv_image/icon.png")}).empty());
  util.Call("copyStr", {std::string("copied")});
  EXPECT_EQ(Clipboard::Text(), "copied");
  const auto calls = JavaSide::Calls();
  // One getInstance plus the five calls made on the object above.
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls[0].method, "getInstance");
  EXPECT_TRUE(calls[0].isStatic);
  EXPECT_EQ(calls[1].className, kUtil);
  // Arguments are recorded with their type, so std::get must name the alternative that was passed.
  EXPECT_EQ(std::get<std::int32_t>(calls[1].args[0]), 2);
}

TEST_F(AndroidTest, FailuresRaiseWhereJavaWould) {
  EXPECT_THROW(AndroidJavaClass("com.example.Missing"), JavaException);
  AndroidJavaObject util = Util();
  EXPECT_THROW(util.Call("noSuchMethod"), JavaException);
  EXPECT_THROW(util.Call<std::string>("getBatterLevel"), JavaException);  // an int, not a string
  // From here on the method raises this text, and the exception must carry it unchanged.
  JavaSide::SetFailure(kUtil, "getNetworkType", "java.lang.SecurityException: no permission");
  try {
    util.Call<std::string>("getNetworkType");
    FAIL();
  } catch (const JavaException& e) {
    EXPECT_EQ(e.Message(), "java.lang.SecurityException: no permission");
  }
  // A disposed handle refuses further calls, even for a method that exists.
  util.Dispose();
  EXPECT_THROW(util.Call("init"), JavaException);
}

TEST_F(AndroidTest, OffAndroidThereIsNoJavaSide) {
  // Availability follows the current platform, so switching it is enough to make class lookup and
  // object creation throw.
  for (PlatformKind kind : {PlatformKind::IOS, PlatformKind::Editor}) {
    Application::SetPlatform(kind);
    EXPECT_FALSE(JavaSide::Available());
    EXPECT_THROW(AndroidJavaClass{kUtil}, JavaException);
    EXPECT_THROW(AndroidJavaObject("java.util.HashMap"), JavaException);
  }
}

TEST_F(AndroidTest, AnswersSetByTestsAndByTheDeviceFile) {
  JavaSide::SetAnswer(kUtil, "getBatterLevel", std::int32_t{57});
  // This answer applies to one value of the first argument. The call below still matches although
  // it passes a second argument.
  JavaSide::SetAnswerFor(kSdk, "GetString", "GET_CHANNEL_ID", std::string("chan-9"));
  // The answer's type must fit what the method returns. The refused text leaves the earlier 57 in
  // place, as the call below shows.
  EXPECT_THROW(JavaSide::SetAnswer(kUtil, "getBatterLevel", std::string("57")), ArgumentException);
  AndroidJavaObject util = Util();
  EXPECT_EQ(util.Call<std::int32_t>("getBatterLevel"), 57);
  AndroidJavaObject sdk = AndroidJavaClass(kSdk).CallStatic<AndroidJavaObject>("getInstance");
  EXPECT_EQ(sdk.Call<std::string>("GetString", {std::string("GET_CHANNEL_ID"), JavaValue()}), "chan-9");

  // Image bytes travel as Base64 inside JSON. These four bytes, 0x89 and "PNG", must come back as
  // a size of 4.
  const std::string png = Base64Encode(std::string_view("\x89PNG"));
  // The outer key is the class and the inner key the method. A method maps to a plain answer, to
  // an object keyed by the argument, or to "raise" with the exception text. The handle fetched
  // before the load sees the new answers as well.
  JavaSide::LoadDevice(ParseJson(R"({")" + std::string(kUtil) + R"(": {
      "getOperatorName": "Kova Tel", "getAvailableMemory": 123456789012,
      "GetSystemInfo": {"1": "device-1", "3": "Android 14"},
      "getImage": {"kv_image/icon.png": ")" + png + R"("},
      "getNetworkType": {"raise": "java.lang.IllegalStateException"}}})"));
  EXPECT_EQ(util.Call<std::string>("getOperatorName"), "Kova Tel");
  // The number does not fit in 32 bits, so it also checks that the JSON value keeps its full
  // 64-bit width.
  EXPECT_EQ(util.Call<std::int64_t>("getAvailableMemory"), 123456789012);
  EXPECT_EQ(util.Call<std::string>("GetSystemInfo", {std::int32_t{1}}), "device-1");
  // The file names only the arguments 1 and 3, so 2 still gets the built-in answer.
  EXPECT_EQ(util.Call<std::string>("GetSystemInfo", {std::int32_t{2}}), SystemInfo::Get().deviceModel);
  EXPECT_EQ(util.Call<JavaBytes>("getImage", {std::string("kv_image/icon.png")}).size(), 4u);
  EXPECT_THROW(util.Call<std::string>("getNetworkType"), JavaException);
}

TEST_F(AndroidTest, ABadDeviceFileNamesTheKeyAndChangesNothing) {
  const std::string util = std::string(R"({")") + kUtil + R"(": )";
  // Each pair holds a bad description and the part of the key path its error must contain: a wrong
  // type, an unknown method, an unknown class, broken Base64 and a fraction where an integer
  // belongs.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {util + R"({"getBatterLevel": "full"}})", "java." + std::string(kUtil) + ".getBatterLevel"},
      {util + R"({"noSuchMethod": 1}})", "noSuchMethod"},
      {R"({"com.example.Missing": {}})", "com.example.Missing"},
      {util + R"({"getImage": {"a.png": "not base64!"}}})", "getImage.a.png"},
      {util + R"({"getAvailableMemory": 1.5}})", "getAvailableMemory"},
  };
  for (const auto& [json, key] : cases) {
    try {
      // The first entry here is valid and the second is not. If entries were applied as they were
      // read, "changed" would stick and the check after the loop would fail.
      JavaSide::LoadDevice(ParseJson(util + R"({"getOperatorName": "changed"}, "com.example.Missing": {}})"));
    } catch (const FormatException&) {
    }
    try {
      JavaSide::LoadDevice(ParseJson(json));
      ADD_FAILURE() << json;
    } catch (const FormatException& e) {
      EXPECT_NE(e.Message().find(key), std::string::npos) << e.Message();
    }
  }
  EXPECT_EQ(Util().Call<std::string>("getOperatorName"), "Kova Mobile");
}

TEST_F(AndroidTest, ADeviceFileThatIsNoRegularFileIsRefusedUnread) {
  // A device or a pipe would be read without end; only regular files are read.
  EXPECT_THROW(JavaSide::LoadDeviceFile("/dev/zero"), Exception);
  // The built-in operator name shows that the refused file altered no answer.
  EXPECT_EQ(Util().Call<std::string>("getOperatorName"), "Kova Mobile");
}

TEST_F(AndroidTest, CollectionsKeepWhatIsPutAndHandlesRelease) {
  // Other objects may already be alive, so the counts are compared with this starting value, not
  // with zero.
  const std::size_t before = JavaSide::LiveObjects();
  {
    AndroidJavaObject map("java.util.HashMap");
    AndroidJavaObject key("java.lang.String", {std::string("k")});
    // A value can be a handle to a Java string or a plain C++ string; both end up as text in the
    // map.
    map.Call("put", {key, std::string("v")});
    AndroidJavaObject list("java.util.ArrayList");
    EXPECT_TRUE(list.Call<bool>("add", {std::string("a")}));
    EXPECT_EQ(JavaSide::Contents(map.Id()), ParseJson(R"({"k":"v"})"));
    EXPECT_EQ(JavaSide::Contents(list.Id()), ParseJson(R"(["a"])"));
    // Only the three handles count: the map, the key and the list. The strings passed by value add
    // no live object.
    EXPECT_EQ(JavaSide::LiveObjects(), before + 3);
  }
  // Leaving the block destroyed the handles, which released their objects.
  EXPECT_EQ(JavaSide::LiveObjects(), before);
}

// Receives engine messages sent to its object.
class MessageReceiver : public Behaviour {
 public:
  void OnSdkCallback(const std::string& text) { received.push_back(text); }
  std::vector<std::string> received;
};

class AndroidMessageTest : public testing::EngineFixture {};

TEST_F(AndroidMessageTest, EngineMessagesArriveOnTheMainThreadInALaterFrame) {
  // Messages name their method by text, so the type and the method must be registered before one
  // can arrive.
  Types::Register<MessageReceiver, Behaviour>("Tests.MessageReceiver", "Tests")
      .Method("OnSdkCallback", &MessageReceiver::OnSdkCallback);
  auto* receiver = GameObject::Create("Shell")->AddComponent<MessageReceiver>();
  std::thread sender([] { JavaSide::SendEngineMessage("Shell", "OnSdkCallback", R"({"code":0})"); });
  // After the join the message has certainly been sent, so the empty list below means that it is
  // waiting, not that the thread was late.
  sender.join();
  EXPECT_TRUE(receiver->received.empty());
  StepFrames(1);
  ASSERT_EQ(receiver->received.size(), 1u);
  EXPECT_EQ(receiver->received[0], R"({"code":0})");

  // A message to an object that does not exist does not throw; it leaves a console warning once
  // the frame runs.
  JavaSide::SendEngineMessage("Nobody", "OnSdkCallback", "x");
  StepFrames(1);
  bool warned = false;
  for (const auto& entry : Console::Recent()) warned |= entry.text.find("has no receiver") != std::string::npos;
  EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace kova::platform
