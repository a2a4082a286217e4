/*
 * Loads text assets from a temporary folder on disk and checks which paths find a file. SetUp
 * writes the files and points Resources at their folder, then each test loads by path and compares
 * name, text or identity.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/testing.h"

namespace kova::platform {
namespace {

using testing::EngineFixture;
using testing::TempFolder;

class BuiltinFolderTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Write("UI/Login/Tips.txt", "\xEF\xBB\xBFhello");
    Write("config.json", "{\"a\":1}");
    Write("raw.bytes.txt", "shadowed");
    // With both files present, "raw.bytes" must give this one and not the one with the added
    // extension.
    Write("raw.bytes", "exact");
    Resources::SetBuiltinFolder(folder.Path() / "builtin");
    // Lands beside the builtin folder, so the null for "../outside" is a refusal and not a missing
    // file.
    Write("../outside.txt", "secret");
  }
  void Write(const std::string& relative, const std::string& text) {
    const auto path = folder.Path() / "builtin" / relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, before anything loads.
    std::ofstream(path, std::ios::binary) << text;
  }
  TempFolder folder;
};

TEST_F(BuiltinFolderTest, LoadsTextAssetsByPath) {
  struct Case {
    std::string_view path;
    const char* name;  // null: none
    const char* text;
  };
  const Case cases[] = {
      {"UI/Login/Tips", "Tips", "hello"},  // byte-order mark dropped from the text
      {"UI/Login/Tips.txt", "Tips", "hello"},
      {"config", "config", "{\"a\":1}"},
      {"raw.bytes", "raw", "exact"},  // an existing file wins over an added extension
      {"UI/Login/Missing", nullptr, nullptr},
      {"UI/Login", nullptr, nullptr},  // a folder is no asset
      {"../outside", nullptr, nullptr},
      {"/etc/hostname", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    auto* asset = Resources::Load<TextAsset>(c.path);
    if (c.name == nullptr) {
      EXPECT_EQ(asset, nullptr) << c.path;
      continue;
    }
    ASSERT_NE(asset, nullptr) << c.path;
    EXPECT_EQ(asset->name(), c.name) << c.path;
    EXPECT_EQ(asset->text(), c.text) << c.path;
  }
  // The raw bytes keep the byte-order mark: 3 bytes plus 5 for "hello" make 8.
  EXPECT_EQ(Resources::Load<TextAsset>("UI/Login/Tips")->bytes().size(), 8u);
}

TEST_F(BuiltinFolderTest, TheSameAssetComesBackWhileItLives) {
  Object* first = Resources::Load("config");
  EXPECT_EQ(Resources::Load("config"), first);
  // Both spellings lead to one file and so to one object.
  EXPECT_EQ(Resources::Load("config.json"), first);
  const Ref<Object> ref = first;
  Object::DestroyImmediate(first);
  // A destroyed asset must not be handed out again, so this load has to produce a live one.
  Object* second = Resources::Load("config");
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(second->IsAlive());
}

TEST_F(BuiltinFolderTest, WithoutAFolderNothingLoads) {
  // An empty path unsets the folder, although config.json is still on disk.
  Resources::SetBuiltinFolder({});
  EXPECT_EQ(Resources::Load("config"), nullptr);
}

}  // namespace
}  // namespace kova::platform
