// kova-pack's check of a bundle's templates: fields their types do not have and assets their
// bundle does not hold are reported, naming the file and the element; a sound bundle gives
// nothing. Both forms: a packer's plan before writing, and a written bundle file.
#include <gtest/gtest.h>

#include "platform/bundles.h"
#include "platform/bundles/template_assets.h"
#include "tests/platform/bundles/bundle_samples.h"

namespace kova::platform {
namespace {

using testing::WriteFile;

class BundleTemplateCheckTest : public testing::BundleFixture {
 protected:
  // A tree of one bundle, UI/Kit: an atlas, a texture and the template given.
  std::filesystem::path Tree(const std::string& templateJson) {
    const auto tree = temp_ / "tree";
    WriteFile(tree / "UI/Kit/Kit.template.json", templateJson);
    WriteFile(tree / "UI/Kit/sheet.png", testing::EncodePng(8, 8, testing::PatternPixels(8, 8)));
    WriteFile(tree / "UI/Kit/common.atlas.json", R"({"texture": "sheet.png", "sprites": [
        {"name": "frame", "rect": [0, 0, 4, 4]}]})");
    WriteFile(tree / "UI/Kit/bg.png", testing::EncodePng(2, 2, testing::PatternPixels(2, 2)));
    return tree;
  }
  // The problems of both forms, which must agree but for the file names they give.
  std::vector<std::string> Problems(const std::string& templateJson) {
    const auto tree = Tree(templateJson);
    const auto plans = BundlePacker::Plan(tree);
    EXPECT_EQ(plans.size(), 1u);
    const std::vector<std::string> planned = CheckBundleTemplates(plans.at(0));
    BundlePacker::Write(plans.at(0), folders_.shipped);
    const BundleFile file = BundleFile::Read(folders_.shipped / "ui/kit.ab");
    const std::vector<std::string> packed = CheckBundleTemplates(file, "ui/kit.ab");
    EXPECT_EQ(planned.size(), packed.size());
    for (const std::string& p : packed) EXPECT_NE(p.find("ui/kit.ab:Kit.template.json"), std::string::npos) << p;
    return packed;
  }
};

TEST_F(BundleTemplateCheckTest, ASoundTemplateGivesNothing) {
  EXPECT_TRUE(Problems(R"({"name": "Kit", "transform": {"type": "RectTransform", "fields": {"sizeDelta": [4, 4]}},
      "components": [{"type": "Image", "fields": {"sprite": {"$asset": "common", "sprite": "frame"}}},
                     {"type": "RawImage", "fields": {"texture": {"$asset": "bg"}}}],
      "children": [{"name": "Pic", "components": [{"type": "RawImage", "fields": {"texture": {"$asset": "common"}}}]}]})")
                  .empty());
}

TEST_F(BundleTemplateCheckTest, ReportsUnknownFieldsAndAssetsTheBundleDoesNotHold) {
  struct Case {
    const char* name;
    const char* components;
    const char* expected;
  };
  const Case cases[] = {
      {"a field the type does not have", R"([{"type": "Image", "fields": {"colour": [1, 1, 1, 1]}}])",
       "Image has no field 'colour'"},
      {"a texture not packed", R"([{"type": "RawImage", "fields": {"texture": {"$asset": "missing"}}}])",
       "components[0].texture names the asset missing, which the bundle does not hold"},
      {"a sprite its atlas lacks", R"([{"type": "Image", "fields": {"sprite": {"$asset": "common", "sprite": "nope"}}}])",
       "names the asset common/nope"},
      {"a sprite of no atlas", R"([{"type": "Image", "fields": {"sprite": {"$asset": "bg", "sprite": "frame"}}}])",
       "names the asset bg/frame"},
      {"a template that does not check", R"([{"type": "Test.Missing"}])", "unknown component type 'Test.Missing'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto problems = Problems(std::string(R"({"name": "Kit", "components": )") + c.components + "}");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
  }
}

}  // namespace
}  // namespace kova::platform
