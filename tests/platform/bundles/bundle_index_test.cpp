/*
 * Checks the descriptor of a bundle in both directions: entries written to JSON and parsed back
 * must be equal, and a malformed descriptor must raise a FormatException. The message has to name
 * the source it was given and what is wrong, with entries counted from zero.
 */
#include <gtest/gtest.h>

#include "platform/bundles/bundle_index.h"
#include "platform/core/exception.h"

namespace kova::platform {
namespace {

TEST(BundleIndexTest, EveryKindSurvivesTheTextForm) {
  BundleIndex index;
  // The kinds are listed by hand, so a new one is covered only once it is added here.
  for (AssetKind kind : {AssetKind::Template, AssetKind::Texture, AssetKind::SpriteAtlas, AssetKind::Text,
                         AssetKind::Material, AssetKind::Shader, AssetKind::Font, AssetKind::AudioClip}) {
    const std::string name(AssetKindName(kind));
    index.assets.push_back({"asset " + name, kind, "files/" + name});
    EXPECT_EQ(ParseAssetKind(name), kind);
  }
  // Comparing the whole lists checks names, kinds, files and their order together.
  EXPECT_EQ(BundleIndex::Parse(index.ToJson(), "bundle.json").assets, index.assets);
  // Kind names are case-sensitive, and an unknown one gives an empty optional here; it is the
  // parser of the index that turns it into an error.
  EXPECT_EQ(ParseAssetKind("Texture"), std::nullopt);
}

TEST(BundleIndexTest, AMalformedIndexRaisesNamingTheEntry) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // An empty text fails in the JSON parser, so only the source's name is expected there. An empty
  // asset name counts as a missing one.
  const Case cases[] = {
      {"", "ui/a.ab/bundle.json"},
      {"[]", "no \"assets\" array"},
      {R"({"assets": {}})", "no \"assets\" array"},
      {R"({"assets": [1]})", "assets[0] is not an object"},
      {R"({"assets": [{"name": "a", "kind": "text", "file": "a"}, {"kind": "text", "file": "b"}]})",
       "assets[1] has no \"name\" text"},
      {R"({"assets": [{"name": "", "kind": "text", "file": "b"}]})", "assets[0] has no \"name\" text"},
      {R"({"assets": [{"name": "a", "kind": "picture", "file": "b"}]})", "unknown kind \"picture\""},
      {R"({"assets": [{"name": "a", "kind": "text", "file": 3}]})", "assets[0] has no \"file\" text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // The second argument is only a label for messages; no file is opened.
      BundleIndex::Parse(c.json, "ui/a.ab/bundle.json");
      // Reached only if nothing was raised. It records a failure and lets the remaining cases run.
      ADD_FAILURE() << "parsed";
    } catch (const FormatException& e) {
      EXPECT_NE(e.Message().find("ui/a.ab/bundle.json"), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find(c.reason), std::string::npos) << e.Message();
    }
  }
}

}  // namespace
}  // namespace kova::platform
