/*
 * Checks how SDKInterface picks a platform implementation, forwards calls to the Java bridge and
 * brings answers back, and how texts sent to the "Shell" object reach the script callback. SdkTest
 * loads the config before each test; JavaSide scripts the Java answers and records the calls made.
 * The instance lasts until DestroyInstance(), so a test that switches platform destroys it first.
 * The last test covers the conversions of SdkUtils, which need no instance.
 */
#include "boot/sdk/sdk_utils.h"
#include "boot_fixture.h"

namespace kova::testing {
namespace {

using namespace platform;

constexpr const char* kSdk = "com.kovaline.comsdk.bridge.SDKInterfaceAndroid";

class SdkTest : public BootFixture {
 protected:
  void SetUp() override {
    BootFixture::SetUp();
    LoadConfig();
  }
  void Deliver(const std::string& text) {
    JavaSide::SendEngineMessage("Shell", "OnSdkCallback", text);
    StepFrames(1);
  }
};

TEST_F(SdkTest, TheInstanceIsOfTheRunningPlatform) {
  EXPECT_NE(dynamic_cast<SDKInterfaceAndroid*>(SDKInterface::Instance().get()), nullptr);
  // The implementation is chosen when the instance is created, so the old one has to go before the
  // platform changes.
  SDKInterface::DestroyInstance();
  Application::SetPlatform(PlatformKind::IOS);
  EXPECT_NE(dynamic_cast<SDKInterfaceIOS*>(SDKInterface::Instance().get()), nullptr);
  SDKInterface::DestroyInstance();
  Application::SetPlatform(PlatformKind::Editor);
  SDKInterface& sdk = *SDKInterface::Instance();
  EXPECT_EQ(sdk.GetString("GET_CHANNEL_ID", std::nullopt), "");
  EXPECT_EQ(sdk.GetInt("x", "{}"), 0);
  EXPECT_FALSE(sdk.GetBool("x", "{}"));
  sdk.DoAction("LOGIN", "{}");
  EXPECT_NE(GameObject::Find("Shell"), nullptr);
}

TEST_F(SdkTest, CallsReachTheJavaBridgeWithTheirTwoTexts) {
  SDKInterface& sdk = *SDKInterface::Instance();
  sdk.DoAction("LOGIN", R"({"a":1})");  // the first call makes the Java object
  const auto calls = JavaSide::Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "getInstance");
  EXPECT_EQ(calls[1].method, "DoAction");
  EXPECT_EQ(std::get<std::string>(calls[1].args[1]), R"({"a":1})");

  JavaSide::SetAnswerFor(kSdk, "GetString", "GET_CHANNEL_ID", std::string("chan-7"));
  EXPECT_EQ(sdk.GetString("GET_CHANNEL_ID", std::nullopt), "chan-7");
  // A missing parameter reaches Java as null, not as an empty string.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(JavaSide::CallsOf("GetString").back().args[1]));
  JavaSide::SetAnswer(kSdk, "GetInt", std::int32_t{5});
  EXPECT_EQ(sdk.GetInt("LEVEL", "{}"), 5);
  JavaSide::SetAnswer(kSdk, "GetBool", true);
  EXPECT_TRUE(sdk.GetBool("LOGGED_IN", "{}"));

  // A Java exception is logged and answered with "", so neither the exception nor the earlier
  // "chan-7" reaches the caller.
  JavaSide::SetFailure(kSdk, "GetString", "java.lang.NullPointerException");
  EXPECT_EQ(sdk.GetString("GET_CHANNEL_ID", std::nullopt), "");
  EXPECT_TRUE(Logged("java.lang.NullPointerException"));
  EXPECT_EQ(JavaSide::CallsOf("getInstance").size(), 1u);
}

TEST_F(SdkTest, TheFoundationsTextQueryAsksTheSdk) {
  boot::InstallServices();
  JavaSide::SetAnswerFor(kSdk, "GetString", "GET_CHANNEL_ID", std::string("chan-3"));
  EXPECT_EQ(BootServices::GetString("GET_CHANNEL_ID", ""), "chan-3");
}

TEST_F(SdkTest, ResultsReachTheOneScriptCallbackOnce) {
  // Called for its side effect: it sets up the "Shell" receiver that Deliver addresses.
  SDKInterface::Instance();
  std::vector<std::string> first, second;
  // No callback is registered yet, so this text is dropped; it is not kept for the one registered
  // next.
  Deliver("before");
  SDKCallback::RegisterLuaCallback([&](const std::string& text) { first.push_back(text); });
  Deliver("one");
  // Registering again replaces the callback, so "two" must not reach the first.
  SDKCallback::RegisterLuaCallback([&](const std::string& text) { second.push_back(text); });
  Deliver("two");
  // A recreated bridge finds the surviving "Shell" and adds no second receiver.
  SDKInterface::DestroyInstance();
  SDKInterface::Instance();
  Deliver("three");
  SDKCallback::UnregisterLuaCallback();
  Deliver("after");
  EXPECT_EQ(first, (std::vector<std::string>{"one"}));
  EXPECT_EQ(second, (std::vector<std::string>{"two", "three"}));
  EXPECT_EQ(GameObject::Find("Shell")->GetComponents<SDKCallback>().size(), 1u);
  EXPECT_NE(SDKCallback::Instance(), nullptr);
}

TEST_F(SdkTest, SdkTextsAndJavaCollections) {
  using Table = SdkUtils::Table;
  EXPECT_EQ(SdkUtils::StringToDictionary("code=0&msg=ok"), (Table{{"code", "0"}, {"msg", "ok"}}));
  EXPECT_EQ(SdkUtils::StringToDictionary("code=1&msg=fail&info=x"), (Table{{"code", "1"}, {"msg", "fail"}, {"info", "x"}}));
  // With a repeated key the code value runs up to the last "&msg=", which gives "1&msg=a" and "b".
  EXPECT_EQ(SdkUtils::StringToDictionary("code=1&msg=a&msg=b"), (Table{{"code", "1&msg=a"}, {"msg", "b"}}));
  EXPECT_TRUE(SdkUtils::StringToDictionary("nothing").empty());
  EXPECT_TRUE(SdkUtils::StringToDictionary(std::nullopt).empty());

  const Table table{{"b", "2"}, {"a", "1"}};
  // Values are joined in insertion order and the keys are left out: b's 2 comes before a's 1.
  EXPECT_EQ(SdkUtils::dictionary2String(table), "2,1");
  EXPECT_EQ(SdkUtils::DictionaryToJson(table), ParseJson(R"({"b":"2","a":"1"})"));
  AndroidJavaObject map = SdkUtils::dictionary2JavaMap(table);
  EXPECT_EQ(JavaSide::Contents(map.Id()), ParseJson(R"({"b":"2","a":"1"})"));
  EXPECT_EQ(JavaSide::Contents(SdkUtils::dictionary2JavaMap(std::nullopt).Id()), Json());
  AndroidJavaObject list = SdkUtils::arrayList2JavaArrayList({"x", "y"});
  EXPECT_EQ(JavaSide::Contents(list.Id()), ParseJson(R"(["x","y"])"));
  EXPECT_EQ(SdkUtils::ListToDataProvider({"p", "q"}), (std::vector<std::string>{"p", "q"}));
}

}  // namespace
}  // namespace kova::testing
