/*
 * Checks the device queries against a scripted Java side: a test sets answers or failures, calls
 * PlatFormInfo, then reads the results and the recorded calls. The platform set in the test
 * decides whether Java is asked. The bridge to Java is a singleton made on first need, and
 * SystemConfig receives what IniPlatInfo reads. The last test covers PFMgr, which takes its
 * identifiers from the configuration.
 */
#include <fstream>

#include "boot/device/java_ios_bridge.h"
#include "boot/device/pf_mgr.h"
#include "boot/device/plat_form_info.h"
#include "boot_fixture.h"

namespace kova::testing {
namespace {

using namespace platform;

// Answers and failures are registered under this class name plus a method name, so it must match
// the class the queries call.
constexpr const char* kUtil = "com.kovaline.comsdk.utils.KVGClientUtil";

class DeviceTest : public BootFixture {
 protected:
  // The base fixture does not drop the bridge. One left from an earlier test would not be made
  // again, and getInstance and init would be absent from the next test's calls.
  void SetUp() override {
    BootFixture::SetUp();
    Single<JavaIosBridge>::DestroyInstance();
  }
  // The bridge goes first, while the base fixture's engine still exists.
  void TearDown() override {
    Single<JavaIosBridge>::DestroyInstance();
    BootFixture::TearDown();
  }
};

TEST_F(DeviceTest, TheBridgeIsMadeOnceWithGetInstanceAndInit) {
  LoadConfig();
  PlatFormInfo::GetTotalMemorySize();
  PlatFormInfo::GetOperatorName();
  std::vector<std::string> methods;
  // Two queries give four calls: getInstance and init come once, before the first query, and the
  // second query reuses the bridge.
  for (const auto& call : JavaSide::Calls()) methods.push_back(call.method);
  EXPECT_EQ(methods, (std::vector<std::string>{"getInstance", "init", "getTotalMemorySize", "getOperatorName"}));
}

TEST_F(DeviceTest, IniPlatInfoReadsTheSystemInfoInOrderOnAndroid) {
  LoadConfig();
  // The answer is chosen by the call's argument written as text: "1" answers the call made with
  // the integer 1, which the order check below reads back.
  JavaSide::SetAnswerFor(kUtil, "GetSystemInfo", "1", std::string("dev-1"));
  JavaSide::SetAnswerFor(kUtil, "GetSystemInfo", "2", std::string("model-2"));
  JavaSide::SetAnswerFor(kUtil, "GetSystemInfo", "3", std::string("os-3"));
  PlatFormInfo::IniPlatInfo();
  EXPECT_EQ(SystemConfig::deviceId(), "dev-1");
  EXPECT_EQ(SystemConfig::mMachine(), "model-2");
  EXPECT_EQ(SystemConfig::ssVersion(), "os-3");
  EXPECT_EQ(SystemConfig::idfa(), "");
  EXPECT_FALSE(SystemConfig::ipAddress().empty());
  std::vector<std::int32_t> order;
  for (const auto& call : JavaSide::CallsOf("GetSystemInfo")) order.push_back(std::get<std::int32_t>(call.args[0]));
  EXPECT_EQ(order, (std::vector<std::int32_t>{1, 2, 3}));
}

TEST_F(DeviceTest, OffAndroidIniPlatInfoMakesNoJavaCall) {
  Application::SetPlatform(PlatformKind::IOS);
  LoadConfig();
  // Taken before the call, since off Android the value must stay as the configuration left it,
  // while the address is still filled in.
  const std::string deviceId = SystemConfig::deviceId();
  PlatFormInfo::IniPlatInfo();
  EXPECT_TRUE(JavaSide::Calls().empty());
  EXPECT_EQ(SystemConfig::deviceId(), deviceId);
  EXPECT_FALSE(SystemConfig::ipAddress().empty());
}

TEST_F(DeviceTest, QueriesAndTheirFailureResults) {
  LoadConfig();
  // Java answers in percent and the query gives a fraction: 57 becomes 0.57.
  JavaSide::SetAnswer(kUtil, "getBatterLevel", std::int32_t{57});
  EXPECT_FLOAT_EQ(PlatFormInfo::GetBatteryLevel(), 0.57f);
  // 2^40 does not fit 32 bits; cut to its low 32 bits it would come back as 0.
  JavaSide::SetAnswer(kUtil, "getAvailableInternalMemorySize", std::int64_t{1} << 40);
  EXPECT_EQ(PlatFormInfo::GetAvailableInternalMemorySize(), std::int64_t{1} << 40);
  // A Java-side exception: an Error line and the empty value.
  JavaSide::SetFailure(kUtil, "getOperatorName", "java.lang.RuntimeException: radio off");
  EXPECT_EQ(PlatFormInfo::GetOperatorName(), "");
  EXPECT_TRUE(Logged("java.lang.RuntimeException: radio off"));
  JavaSide::SetFailure(kUtil, "getTotalMemorySize", "boom");
  EXPECT_EQ(PlatFormInfo::GetTotalMemorySize(), 0);
  PlatFormInfo::CopyStrToCliy("text");
  EXPECT_EQ(Clipboard::Text(), "text");
}

TEST_F(DeviceTest, TheEditorAnswersBatteryAndMemoryWithoutJava) {
  Application::SetPlatform(PlatformKind::Editor);
  LoadConfig();
  EXPECT_EQ(PlatFormInfo::GetBatteryLevel(), 1);
  EXPECT_EQ(PlatFormInfo::GetAvailableMemory(), 0);
  EXPECT_TRUE(JavaSide::Calls().empty());
  // The other queries need the bridge, which cannot be made without a Java side.
  EXPECT_THROW(PlatFormInfo::GetTotalMemorySize(), JavaException);
  // Without a Java side the memory query above throws, but GetImage gives an empty optional and a
  // log line.
  EXPECT_EQ(PlatFormInfo::GetImage("kv_image/icon.png"), std::nullopt);
  EXPECT_TRUE(Logged("----------> has no getImage java func"));
}

TEST_F(DeviceTest, JavaTexturesComeFromTheImageFolder) {
  LoadConfig();
  // The three pictures show three outcomes: null when Java gives no bytes, the decoded picture,
  // and a blank texture of the requested size when the bytes are no picture.
  EXPECT_EQ(PlatFormInfo::GetJavaTexture2D("icon", 64, 64), nullptr);  // no bytes
  EXPECT_EQ(std::get<std::string>(JavaSide::CallsOf("getImage").back().args[0]), "kv_image/icon.png");

  std::ifstream in("sample/bundles/UI/1FirstRes/Textures/Loading/Loading.png", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  JavaBytes png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  JavaSide::SetAnswerFor(kUtil, "getImage", "kv_image/bg.png", png);
  Texture2D* texture = PlatFormInfo::GetJavaTexture2D("bg", 64, 64);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 1334);  // the picture's own size

  JavaSide::SetAnswerFor(kUtil, "getImage", "kv_image/bad.png", JavaBytes{1, 2, 3});
  Texture2D* blank = PlatFormInfo::GetJavaTexture2D("bad", 32, 16);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->width(), 32);
  EXPECT_TRUE(Logged("--------->load bad fail , check plugin kv_img res"));
}

TEST_F(DeviceTest, ConfiguredIdentifiers) {
  // Each row holds a piece of configuration text, then the expected GetPfNum and GetAgentId. Empty
  // or malformed text gives 0 and 1, so the two defaults differ.
  const std::vector<std::tuple<std::string, std::int32_t, std::int32_t>> cases = {
      {R"("PfNum":"","AgentID":"")", 0, 1},
      {R"("PfNum":"12","AgentID":"34")", 12, 34},
      {R"("PfNum":"x1","AgentID":"2.5")", 0, 1},  // not decimal integers: the defaults, with a warning
  };
  for (const auto& [values, pfNum, agentId] : cases) {
    // Each pass loads a new configuration over the last: the third row expects 0 and 1 right after
    // 12 and 34, so old values must not linger.
    LoadConfig(R"({"DebugMode":"true","AppVersion":"1","PfName":"local","AgentName":"agent",)" + values + "}");
    EXPECT_EQ(PFMgr::GetPfNum(), pfNum) << values;
    EXPECT_EQ(PFMgr::GetAgentId(), agentId) << values;
    EXPECT_EQ(PFMgr::GetPfName(), "local");
    EXPECT_EQ(PFMgr::GetAgentName(), "agent");
  }
  EXPECT_TRUE(Logged("is no decimal integer"));
}

}  // namespace
}  // namespace kova::testing
