/*
 * Builds request addresses from known settings and a fixed clock, and compares them whole, digest
 * included. The fixture loads the configuration, applies the signing texts and sets the time, so
 * any change in parameter order, escaping or stamp shows up as a different address. Most tests
 * lean on that shared state, while the escaping and hardware address tests need none of it.
 */
#include "foundation/url_util.h"

#include <gtest/gtest.h>

#include <string>

#include "fixtures.h"
#include "foundation/boot_services.h"
#include "foundation/file_utils.h"
#include "foundation/signing_settings.h"

namespace kova {
namespace {

// The signing texts of these tests; the digests below were worked out with another MD5 tool.
constexpr std::string_view kSettings = R"({
  "RouterSign": "kovatest_router_0123456789ABCDEF|",
  "RouterUrlSign": "kvlogtest_0123456789AB_",
  "AppKey": "kovaTestAppKey001",
  "SwapTable": [[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32],
                [33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64]]
})";
constexpr std::string_view kStamp = "1709946303";  // 2024-03-09 09:05:03 on a UTC+8 clock

// A loaded configuration, the test signing texts and the wall clock at kStamp.
class SignedAddress : public testing::ConfiguredEngine {
 protected:
  // The base fixture goes first, then the configuration. Its AppVersion 7 and ResVersion 12
  // reappear in the expected addresses as apkVersion=7, resVersion=12 and v=12.
  void SetUp() override {
    ConfiguredEngine::SetUp();
    LoadConfig(R"({"DebugMode":true,"AgentName":"agent","PfName":"pf","GameNameEn":"game","OID":"oid 1",
                   "AppVersion":"7","ResVersion":"12","Router":"http://127.0.0.1:1"})");
    SigningSettings::Apply(kSettings);
    // The 999 milliseconds must not round the stamp up: it stays 1709946303.
    platform::testing::SetWallClock({2024, 3, 9, 9, 5, 3, 999}, 8 * 60);
  }
  void TearDown() override {
    // Drops the callback that a test may have installed. That callback can hold a reference to a
    // local of the finished test body.
    BootServices::Reset();
    ConfiguredEngine::TearDown();
  }
};

TEST_F(SignedAddress, AnEmptyMapSignsTheSigningTextAndTheStampAlone) {
  // The "&" before "time" is there even with no pairs, which gives "?&time=".
  EXPECT_EQ(UrlUtil::FormatGetUrl("http://h/p", UrlUtil::Params{}),
            std::string("http://h/p?&time=") + std::string(kStamp) + "&md5=99b0d24315ad5567b9269ab4bd80d1b4");
}

TEST_F(SignedAddress, PairsAreSortedEscapedInTheQueryAndSignedAsTheyAre) {
  // Written out of name order and with a blank and a slash, so that both sorting and escaping
  // show: "a b/c" becomes "a+b%2fc".
  const UrlUtil::Params params{{"pfName", "pf"}, {"agentName", "a b/c"}, {"oid", "o1"}};
  EXPECT_EQ(UrlUtil::FormatGetUrl("http://h/p", params),
            "http://h/p?agentName=a+b%2fc&oid=o1&pfName=pf&time=" + std::string(kStamp) +
                "&md5=5c4dc9556cb57baa1436319dc5474e09");
  // The same pairs as a text give the same address.
  EXPECT_EQ(UrlUtil::FormatGetUrl("http://h/p", std::string("pfName=pf&agentName=a b/c&oid=o1")),
            UrlUtil::FormatGetUrl("http://h/p", params));
}

TEST_F(SignedAddress, TheUpdateCheckCarriesEveryParameterInNameOrder) {
  // The slash here and the "&" in the channel below would break the query if they went in raw;
  // they come out as %2f and %26.
  SystemConfig::SetdeviceId("dev/1");
  std::string asked;
  BootServices::SetGetString([&asked](const std::string& callType, const std::string&) {
    asked = callType;
    return std::string("ch&1");
  });
  EXPECT_EQ(UrlUtil::GetUpdateUrl(),
            "http://127.0.0.1:1/client_api/GetAgentConfig.php?agentName=agent&apkVersion=7&channelID=ch%261"
            "&deviceID=dev%2f1&gameName=game&oid=oid+1&pfName=pf&resVersion=12&time=" +
                std::string(kStamp) + "&md5=226edf147a038b54fac5049de7c4900e");
  EXPECT_EQ(asked, "GET_CHANNEL_ID");
  EXPECT_EQ(UrlUtil::GetUrlBaseArgvSpec(), (UrlUtil::Params{{"agentName", "agent"}, {"pfName", "pf"}, {"gameName", "game"}}));
}

TEST(UrlEscaping, ReservedCharactersBlanksAndBytesOutsidePrintableAscii) {
  struct Case {
    std::string text;
    const char* escaped;
  };
  // Escapes use lower-case hexadecimal and work byte by byte, so one character of three UTF-8
  // bytes gives three escapes. A blank becomes "+", which is why a real "+" has to become %2b.
  const Case cases[] = {
      {"a b", "a+b"},
      {"@&;:<>=?", "%40%26%3b%3a%3c%3e%3d%3f"},
      {"\"'/\\!#%+", "%22%27%2f%5c%21%23%25%2b"},
      {"$,{}|^[]`", "%24%2c%7b%7d%7c%5e%5b%5d%60"},
      {"azAZ09-_.~*()", "azAZ09-_.~*()"},
      {"\n\x1f\x7f", "%0a%1f%7f"},
      {"中", "%e4%b8%ad"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlUtil::Escape(c.text), c.escaped) << c.text;
}

TEST_F(SignedAddress, ATextOfPairsKeepsTwoPartsAndRefusesBrokenOrRepeatedPairs) {
  // "a=1=2" splits into three parts, and the third is dropped.
  EXPECT_EQ(UrlUtil::FormatGetUrl("u", std::string("a=1=2&b=3")), UrlUtil::FormatGetUrl("u", UrlUtil::Params{{"a", "1"}, {"b", "3"}}));
  EXPECT_THROW(UrlUtil::FormatGetUrl("u", std::string("a=1&b")), platform::FormatException);
  // An empty text counts as one pair without "=", unlike an empty map, which is accepted.
  EXPECT_THROW(UrlUtil::FormatGetUrl("u", std::string("")), platform::FormatException);
  EXPECT_THROW(UrlUtil::FormatGetUrl("u", std::string("a=1&a=2")), platform::ArgumentException);
}

TEST_F(SignedAddress, WithoutSigningSettingsNothingIsSigned) {
  // Undoes what SetUp applied; both signers must then throw rather than return an address with no
  // valid digest.
  SigningSettings::Reset();
  EXPECT_THROW(UrlUtil::FormatGetUrl("u", UrlUtil::Params{}), platform::InvalidOperationException);
  EXPECT_THROW(FileUtils::FormatRouterUrl("u", {}), platform::InvalidOperationException);
}

TEST_F(SignedAddress, TheRouterUrlSignerKeepsTheGivenOrderUnescaped) {
  // Unlike FormatGetUrl, "z" stays before "a" and the slash in "b/c" stays as it is.
  EXPECT_EQ(FileUtils::FormatRouterUrl("http://h/log", {{"z", "1"}, {"a", "b/c"}}),
            "http://h/log?z=1&a=b/c&time=" + std::string(kStamp) + "&md5=fb5c4bf2d153121d578eaa7fe57eb1df");
}

TEST_F(SignedAddress, ABundleAddressCarriesTheShippedVersionUnlessItHasOne) {
  SystemConfig::SetresStaticAddr("http://s/");
  struct Case {
    const char* name;
    const char* url;
  };
  const Case cases[] = {
      {"ui/a.ab", "http://s/ui/a.ab?v=12"},
      {"ui/a.ab?v=3", "http://s/ui/a.ab?v=3"},
      {"", "http://s/?v=12"},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlUtil::GetRemoteUrl(c.name), c.url) << c.name;
  SystemConfig::SaveExtCfg("ResVersion", "40");  // the combined version is not the one sent
  EXPECT_EQ(UrlUtil::GetRemoteUrl("ui/a.ab"), "http://s/ui/a.ab?v=12");
}

TEST(DeviceAddresses, TheHardwareAddressIsUpperCaseHexadecimalOrNothing) {
  // The value depends on the machine, so only its form is checked: whole bytes, two digits each.
  // An empty text passes both checks.
  const std::string mac = UrlUtil::GetMacAddress();
  EXPECT_EQ(mac.find_first_not_of("0123456789ABCDEF"), std::string::npos) << mac;
  EXPECT_EQ(mac.size() % 2, 0u) << mac;
}

}  // namespace
}  // namespace kova
