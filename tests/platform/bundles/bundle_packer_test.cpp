/*
 * Packs small trees written into a temporary folder and reads the resulting .ab files back, so the
 * tests mostly judge the bundles on disk. Listing turns a bundle's index, and FilesBelow an output
 * folder, into plain string lists that one assertion can compare. The fixture keeps input and
 * output as sibling folders, because the packer refuses an output inside its input. The failure
 * tests expect an exception with a telling message and an output folder without files. The last
 * test skips the packer and hands archives built by hand straight to the content check.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/bundles.h"
#include "platform/bundles/asset_content_check.h"
#include "platform/bundles/bundle_packer.h"
#include "tests/platform/bundles/bundle_samples.h"

namespace kova::platform {
namespace {

namespace fs = std::filesystem;
using testing::WriteFile;

// (name, kind, file) of every asset of a written bundle, in index order.
std::vector<std::string> Listing(const fs::path& file) {
  // The index order is kept and not sorted, so a comparison with this list also pins the order in
  // which the packer wrote the assets.
  std::vector<std::string> out;
  const BundleFile bundle = BundleFile::Read(file);
  for (const auto& a : bundle.index().assets) {
    out.push_back(fmt::format("{} {} {}", a.name, AssetKindName(a.kind), a.file));
  }
  return out;
}

// Every file below `folder`, as "/"-separated paths.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> out;
  // A folder that was never created gives an empty list, so a failed pack may either leave its
  // output folder empty or not make it at all.
  if (!fs::exists(folder)) return out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    // Only regular files count; an empty folder left behind does not show up in the list.
    if (e.is_regular_file()) out.push_back(e.path().lexically_relative(folder).generic_string());
  }
  // Directory iteration has no fixed order, so the comparisons need the sort. It goes by character
  // value, which puts upper case before lower case.
  std::sort(out.begin(), out.end());
  return out;
}

// Each test gets a fresh fixture object and with it its own temp_, so no bundle of one test is
// seen by another.
class BundlePackerTest : public ::testing::Test {
 protected:
  fs::path In(const std::string& path) const { return temp_ / "in" / path; }
  fs::path input() const { return temp_ / "in"; }
  fs::path output() const { return temp_ / "out"; }

  testing::TempFolder temp_;
};

// The name is lower-cased and gets ".ab" unless it already ends in exactly that. "UI/X.AB" shows
// that the ending is tested on the name as given: it does not match, so the suffix is added and
// the result is "ui/x.ab.ab". In "x.ab/y" the ".ab" belongs to a folder and does not count.
TEST(BundleFileNameTest, FollowsTheClientsNamingRule) {
  struct Case {
    const char* name;
    const char* file;
  };
  const Case cases[] = {
      {"UI/Login", "ui/login.ab"},         {"Font/msyh", "font/msyh.ab"},
      {"ui/panel/main.ab", "ui/panel/main.ab"}, {"UI/X.AB", "ui/x.ab.ab"},  // the ".ab" test is case-sensitive
      {"a.b/c", "a.b/c.ab"},               {"ui/a.b.ab", "ui/a.b.ab"},
      {"x.ab/y", "x.ab/y.ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(BundlePacker::BundleFileName(c.name), c.file) << c.name;
}

// Most asset names are the file name up to its kind suffix, as "login" for login.template.json,
// whatever "name" the JSON gives. A shader is the exception: it goes by the "shader" text in its
// file.
TEST_F(BundlePackerTest, EachFolderIsABundleWithItsMainAssetFirstAndKindsByFileName) {
  WriteFile(In("UI/Login/a.txt"), "a");
  WriteFile(In("UI/Login/login.template.json"), R"({"name": "Login"})");
  WriteFile(In("UI/Login/Boot.LUA"), "x");
  // The upper-case extension still gives a texture, so the extension is compared without regard to
  // case.
  WriteFile(In("UI/Login/bg.JPG"), testing::EncodeJpeg(4, 4, 9, 9, 9));
  WriteFile(In("UI/Login/icon.png"), testing::EncodePng(2, 2, testing::PatternPixels(2, 2)));
  WriteFile(In("UI/Login/gray.shader.json"), R"({"shader": "Kova/UI/Gray"})");
  WriteFile(In("UI/Login/hp.material.json"), R"({"shader": "Kova/UI/Gray", "properties": {}})");
  WriteFile(In("UI/Login/msyh.font.json"), R"({"size": 20, "ascent": 16, "lineHeight": 24})");
  WriteFile(In("UI/Login/click.audio.json"), R"({"length": 1})");
  // A file without an extension is packed as text under its whole name.
  WriteFile(In("UI/Login/README"), "no extension");
  // A file whose name starts with a dot is left out; the listing below has no entry for it.
  WriteFile(In("UI/Login/.hidden.txt"), "skipped");
  // A subfolder makes a bundle of its own and adds nothing to its parent's, hence two plans and
  // two output files.
  WriteFile(In("UI/Login/Sub/deeper.json"), "{}");
  const auto plans = BundlePacker::Pack(input(), output());
  ASSERT_EQ(plans.size(), 2u);
  EXPECT_EQ(FilesBelow(output()), (std::vector<std::string>{"ui/login.ab", "ui/login/sub.ab"}));
  // The template named like the folder, case aside, comes first. The others follow by file name in
  // character order: Boot.LUA and README before a.txt. The shader stands where gray.shader.json
  // sorts, not where its asset name would.
  EXPECT_EQ(Listing(output() / "ui/login.ab"),
            (std::vector<std::string>{"login template login.template.json", "Boot text Boot.LUA",
                                      "README text README", "a text a.txt", "bg texture bg.JPG",
                                      "click audio click.audio.json", "Kova/UI/Gray shader gray.shader.json",
                                      "hp material hp.material.json", "icon texture icon.png",
                                      "msyh font msyh.font.json"}));
  EXPECT_EQ(Listing(output() / "ui/login/sub.ab"), (std::vector<std::string>{"deeper text deeper.json"}));
}

// A file taken by a group leaves the bundle of its own folder, so only the Bag folder still yields
// a bundle named after its path. The groups.json at the root is read as instructions and is not
// packed, nor refused as a loose file.
TEST_F(BundlePackerTest, GroupsGatherFilesFromAnywhereAndTakeThemFromTheirFolders) {
  WriteFile(In("lua/Main.lua"), "main");
  WriteFile(In("lua/Net.lua"), "net");
  WriteFile(In("lua/Modules/Login/LoginView.lua"), "view");
  WriteFile(In("lua/Modules/Login/Model/LoginModel.lua"), "model");
  WriteFile(In("lua/Modules/Bag/BagView.lua"), "bag");
  WriteFile(In("groups.json"), R"({"groups": [
      {"bundle": "luascript/lua", "files": ["lua/Net.lua", "lua/*"]},
      {"bundle": "luascript/modules_login", "files": ["lua/Modules/Login"]}]})");
  BundlePacker::Pack(input(), output());
  EXPECT_EQ(FilesBelow(output()), (std::vector<std::string>{"lua/modules/bag.ab", "luascript/lua.ab",
                                                            "luascript/modules_login.ab"}));
  // Grouped files keep their path from the root of the tree as archive name, unlike folder
  // bundles, whose names are relative to the folder.
  EXPECT_EQ(Listing(output() / "luascript/lua.ab"),
            (std::vector<std::string>{"Net text lua/Net.lua", "Main text lua/Main.lua"}));
  EXPECT_EQ(Listing(output() / "luascript/modules_login.ab"),
            (std::vector<std::string>{"LoginView text lua/Modules/Login/LoginView.lua",
                                      "LoginModel text lua/Modules/Login/Model/LoginModel.lua"}));
}

TEST_F(BundlePackerTest, AnAtlasCarriesItsPictureWhichIsNoAssetOfItsOwn) {
  WriteFile(In("UI/common/common.png"), testing::EncodePng(8, 8, testing::PatternPixels(8, 8)));
  WriteFile(In("UI/common/common.atlas.json"),
            R"({"texture": "common.png", "sprites": [{"name": "dot", "rect": [0, 0, 4, 4]}]})");
  BundlePacker::Pack(input(), output());
  EXPECT_EQ(Listing(output() / "ui/common.ab"), (std::vector<std::string>{"common atlas common.atlas.json"}));
  // The picture is missing from the index but present as an archive entry, which is how the atlas
  // can still reach it.
  EXPECT_NE(BundleFile::Read(output() / "ui/common.ab").Find("common.png"), nullptr);
}

TEST_F(BundlePackerTest, RepackingReplacesABundleWhole) {
  WriteFile(In("UI/A/one.txt"), "1");
  BundlePacker::Pack(input(), output());
  // Removing the first source file shows that the old archive is replaced and not added to:
  // one.txt must be gone from the second listing.
  fs::remove(In("UI/A/one.txt"));
  WriteFile(In("UI/A/two.txt"), "2");
  BundlePacker::Pack(input(), output());
  EXPECT_EQ(Listing(output() / "ui/a.ab"), (std::vector<std::string>{"two text two.txt"}));
  EXPECT_EQ(FilesBelow(output()), (std::vector<std::string>{"ui/a.ab"}));
}

TEST_F(BundlePackerTest, TheOutputFolderMustLieOutsideTheTree) {
  WriteFile(In("UI/A/one.txt"), "1");
  // Both a subfolder of the input and the input itself are refused, and the listing afterwards
  // shows that nothing was written into the tree before the refusal.
  EXPECT_THROW(BundlePacker::Pack(input(), input() / "out"), ArgumentException);
  EXPECT_THROW(BundlePacker::Pack(input(), input()), ArgumentException);
  EXPECT_EQ(FilesBelow(input()), (std::vector<std::string>{"UI/A/one.txt"}));
  // This folder's path begins with the same characters as the input's but is its sibling, so a
  // plain string prefix test would refuse it wrongly.
  EXPECT_EQ(BundlePacker::Pack(input(), temp_ / "in-but-not-inside").size(), 1u);
}

// Each row is a tree with one fault. The message must contain both the name of the file or folder
// concerned and the reason.
TEST_F(BundlePackerTest, AnErrorNamesTheFileAndWritesNothing) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    const char* named;   // part of the message: the file at fault
    const char* reason;  // and what is wrong
  };
  // Cut to 40 bytes, this picture keeps its 8-byte signature and 25-byte header chunk, so it is
  // recognised as a PNG and then fails as damaged.
  const std::string png = testing::EncodePng(4, 4, testing::PatternPixels(4, 4));
  // The sprite row asks for x 2 plus width 4, which is 6 in a picture 4 wide. The row with UI/A
  // and ui/a needs a file system that tells case apart, or the two would be one folder.
  const Case cases[] = {
      {"file at the root", {{"loose.txt", "x"}}, "loose.txt", "belongs to no bundle"},
      {"file in two groups",
       {{"a/x.txt", "x"}, {"groups.json", R"({"groups": [{"bundle": "g1", "files": ["a"]},
                                                         {"bundle": "g2", "files": ["a/x.txt"]}]})"}},
       "groups.json", "a/x.txt is in the groups g1 and g2"},
      {"item naming nothing", {{"a/x.txt", "x"}, {"groups.json", R"({"groups": [{"bundle": "g", "files": ["b"]}]})"}},
       "groups.json", "\"b\" names no file"},
      {"item leaving the tree",
       {{"a/x.txt", "x"}, {"groups.json", R"({"groups": [{"bundle": "g", "files": ["a/../a"]}]})"}}, "groups.json",
       "not a path inside"},
      {"groups not JSON", {{"a/x.txt", "x"}, {"groups.json", "["}}, "groups.json", ""},
      {"two assets of one name and kind", {{"a/x.txt", "1"}, {"a/x.json", "2"}}, "x.txt", "two text assets named x"},
      {"two bundles, one file name", {{"UI/A/x.txt", "1"}, {"ui/a/y.txt", "2"}}, "in", "both written to ui/a.ab"},
      {"template not JSON", {{"a/p.template.json", "{"}, {"a/ok.txt", "x"}}, "p.template.json", ""},
      {"template without a name", {{"a/p.template.json", "{}"}}, "p.template.json", "\"name\""},
      {"damaged PNG", {{"a/x.png", png.substr(0, 40)}}, "x.png", "damaged PNG"},
      {"text named PNG", {{"a/x.png", "hello"}}, "x.png", "neither a PNG nor a JPEG"},
      {"sprite outside its picture",
       {{"a/p.png", png}, {"a/s.atlas.json", R"({"texture": "p.png", "sprites": [{"name": "s", "rect": [2, 2, 4, 4]}]})"}},
       "s.atlas.json", "sprite s leaves the 4x4 picture"},
      {"atlas picture missing", {{"a/s.atlas.json", R"({"texture": "p.png", "sprites": []})"}}, "s.atlas.json",
       "a/p.png does not exist"},
      {"font without a line height", {{"a/f.font.json", R"({"size": 12, "ascent": 10})"}}, "f.font.json",
       "no \"lineHeight\""},
      {"clip with a negative length", {{"a/c.audio.json", R"({"length": -1})"}}, "c.audio.json", "\"length\""},
      {"shader without a name", {{"a/s.shader.json", "{}"}}, "s.shader.json", "no \"shader\" text"},
      {"material without a shader", {{"a/m.material.json", R"({"properties": {}})"}}, "m.material.json",
       "no \"shader\" text"},
      {"material naming a texture of no asset",
       {{"a/m.material.json", R"({"shader": "UI/Default", "properties": {"_MainTex": "bg"}})"}, {"a/bg.txt", "x"}},
       "m.material.json", "names the texture bg, which bundle a does not hold"},
      {"shader property of no known type",
       {{"a/s.shader.json", R"({"shader": "S", "properties": [{"name": "_X", "type": "matrix"}]})"}}, "s.shader.json",
       "unknown type \"matrix\""},
      {"a group bundle climbing out of the output",
       {{"a/x.txt", "x"}, {"groups.json", R"({"groups": [{"bundle": "../../escaped", "files": ["a"]}]})"}},
       "groups.json", "the bundle name \"../../escaped\" is not a path inside the output folder"},
      {"an absolute group bundle",
       {{"a/x.txt", "x"}, {"groups.json", R"({"groups": [{"bundle": "/tmp/Escaped", "files": ["a"]}]})"}},
       "groups.json", "\"/tmp/Escaped\" is not a path"},
      {"a group bundle with an empty part",
       {{"a/x.txt", "x"}, {"groups.json", R"({"groups": [{"bundle": "ui//x", "files": ["a"]}]})"}}, "groups.json",
       "\"ui//x\" is not a path"},
      {"an atlas naming itself as its picture",
       {{"a/s.atlas.json", R"({"texture": "s.atlas.json", "sprites": []})"}}, "s.atlas.json",
       "names itself as its picture"},
      {"atlas without pixels per unit",
       {{"a/p.png", png}, {"a/s.atlas.json", R"({"texture": "p.png", "pixelsPerUnit": 0, "sprites": []})"}},
       "s.atlas.json", "\"pixelsPerUnit\""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path in = temp_ / ("in" + std::to_string(n));
    // The counter rises only here, so both folders of a case share a number (in0 with out0) and no
    // case sees the files of another.
    const fs::path out = temp_ / ("out" + std::to_string(n++));
    // This sound bundle sits beside the fault in each case. Were bundles written as they are
    // checked, it could reach the output before the error; the empty listing at the end shows that
    // checks come first.
    WriteFile(in / "Good/fine.txt", "a bundle that would be written");
    for (const auto& [path, bytes] : c.files) WriteFile(in / path, bytes);
    try {
      BundlePacker::Pack(in, out);
      // Without this line a pack that raises nothing would pass the test unnoticed.
      ADD_FAILURE() << "packed";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(c.named), std::string::npos) << e.Message();
      // An empty reason is found in any message, so the rows with broken JSON check only that the
      // file is named.
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    }
    EXPECT_EQ(FilesBelow(out), std::vector<std::string>{});
  }
}

TEST_F(BundlePackerTest, LinksArePackedOnlyWhenTheyStayInsideTheTree) {
  WriteFile(temp_ / "secret.txt", "outside the tree");
  WriteFile(In("a/real.txt"), "inside");
  // A link to a file inside the tree is packed as an asset under the link's own name, beside its
  // target.
  fs::create_symlink(In("a/real.txt"), In("a/inner.txt"));
  BundlePacker::Pack(input(), output());
  EXPECT_EQ(Listing(output() / "a.ab"), (std::vector<std::string>{"inner text inner.txt", "real text real.txt"}));

  fs::create_symlink(temp_ / "secret.txt", In("a/leak.txt"));
  try {
    // A second output folder is used because the first already holds a.ab, which would spoil the
    // check that nothing was written.
    BundlePacker::Pack(input(), temp_ / "out2");
    ADD_FAILURE() << "packed a file from outside the tree";
  } catch (const FormatException& e) {
    EXPECT_NE(e.Message().find("leak.txt: a link to a file outside the input folder"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(FilesBelow(temp_ / "out2"), std::vector<std::string>{});
}

// The archives are written by WriteZip, not by the packer, so they can hold content that the
// packer refuses to write.
TEST_F(BundlePackerTest, TheBundleCheckRunsTheLoadersPictureChecks) {
  const std::string png = testing::EncodePng(4, 4, testing::PatternPixels(4, 4));
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    const char* reason;
  };
  // The first row expects the label passed to the check, then the entry name, at the fault. In the
  // second the atlas lies in ui and names "p.png", which is found as ui/p.png: the picture is
  // looked up relative to the atlas's folder.
  const Case cases[] = {
      {"a cut-off picture",
       {{"bundle.json", R"({"assets": [{"name": "p", "kind": "texture", "file": "p.png"}]})"}, {"p.png", png.substr(0, 50)}},
       "b.ab:p.png: damaged PNG"},
      {"a sprite outside its picture",
       {{"bundle.json", R"({"assets": [{"name": "s", "kind": "atlas", "file": "ui/s.atlas.json"}]})"},
        {"ui/s.atlas.json", R"({"texture": "p.png", "sprites": [{"name": "s", "rect": [2, 2, 4, 4]}]})"},
        {"ui/p.png", png}},
       "sprite s leaves the 4x4 picture"},
      {"an atlas without its picture",
       {{"bundle.json", R"({"assets": [{"name": "s", "kind": "atlas", "file": "s.atlas.json"}]})"},
        {"s.atlas.json", R"({"texture": "p.png", "sprites": []})"}},
       "the bundle holds no picture p.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one path, so each archive has to replace the one before it.
    const fs::path file = temp_ / "b.ab";
    testing::WriteZip(file, c.entries);
    try {
      detail::CheckBundleAssets(BundleFile::Read(file), "b.ab");
      ADD_FAILURE() << "passed";
    } catch (const Exception& e) {
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
}  // namespace kova::platform
