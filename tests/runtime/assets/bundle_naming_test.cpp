/*
 * Pins down how asset paths become bundle names, which names are accepted, and which folder a
 * bundle file is read from. The three steps are tested apart, with the name rule tried in both
 * resource modes.
 */
#include <gtest/gtest.h>

#include "runtime/assets/loader_util.h"
#include "tests/runtime/support/asset_fixture.h"

namespace kova::testing {
namespace {

using BundleNamingTest = AssetFixture;

TEST_F(BundleNamingTest, NamesFollowTheBundleRuleInBothModes) {
  struct Case {
    bool bundleMode;
    const char* path;
    const char* name;
  };
  // In bundle mode the suffix is looked for before lower-casing: "UI/X.AB" has no ".ab", so it
  // becomes "ui/x.ab.ab". The dot in "v1.2" does not count as a suffix. Outside bundle mode only
  // the case changes.
  const Case cases[] = {
      {true, "UI/Panel/Main", "ui/panel/main.ab"},
      {true, "ui/panel/main.ab", "ui/panel/main.ab"},
      {true, "UI/X.AB", "ui/x.ab.ab"},
      {true, "UI/v1.2/Main", "ui/v1.2/main.ab"},
      {true, "Font/msyh", "font/msyh.ab"},
      {false, "UI/X", "ui/x"},
      {false, "UI/X.ab", "ui/x.ab"},
  };
  for (const Case& c : cases) {
    SystemConfig::SetIsResFromAB(c.bundleMode);
    EXPECT_EQ(LoaderUtil::GetABName(c.path), c.name) << c.path;
    // A finished name must pass through unchanged, since callers may hand in either form.
    EXPECT_EQ(LoaderUtil::GetABName(LoaderUtil::GetABName(c.path)), c.name) << c.path << " twice";
  }
}

TEST_F(BundleNamingTest, NamesThatCouldLeaveTheBundleFoldersAreUnsafe) {
  struct Case {
    const char* name;
    bool safe;
  };
  // Two dots are refused only as a whole path segment, so "ui/..x.ab" passes and "ui/.." does not.
  // Empty segments, a leading slash and backslashes are refused too.
  const Case cases[] = {
      {"ui/panel.ab", true},    {"a.ab", true},           {"ui/..x.ab", true},     {"", false},
      {"/etc/passwd.ab", false}, {"ui//panel.ab", false}, {"ui/", false},          {"../x.ab", false},
      {"ui/../../x.ab", false},  {"ui\\x.ab", false},     {"ui/..", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LoaderUtil::IsSafeBundleName(c.name), c.safe) << c.name;
}

TEST_F(BundleNamingTest, TheDownloadedCopyOfABundleFileComesFirst) {
  PackText("UI/Only", "shipped");
  PackText("UI/Both", "shipped");
  PackText("UI/Both", "downloaded", Downloaded());
  EXPECT_EQ(LoaderUtil::GetLocalFullPath("UI/Both"), Downloaded().string() + "/ui/both.ab");
  EXPECT_EQ(LoaderUtil::GetLocalFullPath("UI/Only"), Shipped().string() + "/ui/only.ab");
  // With no file in either folder the answer is still the shipped path, not an empty string.
  EXPECT_EQ(LoaderUtil::GetLocalFullPath("UI/Missing"), Shipped().string() + "/ui/missing.ab");
}

}  // namespace
}  // namespace kova::testing
