/*
 * Checks a typed key-value store that keeps its values in memory and writes them to one file in
 * the writable folder on Save. Reset throws the memory away, so the next access loads the file
 * again; the tests use it to stand for a restart or a crash. Much of the code covers failure:
 * damaged content is set aside and reported, and a save that fails must lose neither the old file
 * nor the unsaved values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <unistd.h>

#include "platform/app.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

using testing::AppServicesFixture;

std::string ReadText(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as they are, which the comparisons of damaged files rely on.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class PlayerPrefsTest : public AppServicesFixture {
 protected:
  std::filesystem::path File() const { return folders_.writable / PlayerPrefs::kFileName; }
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
  PlayerPrefs::SetInt("remoteDownTime", 1700000000);
  PlayerPrefs::SetInt("negative", -5);
  PlayerPrefs::SetFloat("volume", 0.1f);
  // JSON has no number for NaN or infinity, so these two check that the file format carries them
  // in some other way.
  PlayerPrefs::SetFloat("nan", std::nanf(""));
  PlayerPrefs::SetFloat("-inf", -INFINITY);
  // Text beyond ASCII, quotes and a line break all need correct encoding or escaping to come back
  // unchanged.
  PlayerPrefs::SetString("name", "玩家 \"one\"\n");
  PlayerPrefs::SetString("deleted", "x");
  PlayerPrefs::DeleteKey("deleted");
  PlayerPrefs::Save();

  // Without this the getters would answer from memory and prove nothing about the file.
  PlayerPrefs::Reset();
  EXPECT_EQ(PlayerPrefs::GetInt("remoteDownTime"), 1700000000);
  EXPECT_EQ(PlayerPrefs::GetInt("negative"), -5);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
  // NaN compares unequal even to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
  EXPECT_EQ(PlayerPrefs::GetFloat("-inf"), -INFINITY);
  EXPECT_EQ(PlayerPrefs::GetString("name"), "玩家 \"one\"\n");
  EXPECT_FALSE(PlayerPrefs::HasKey("deleted"));
  // Exactly one entry means that the save left no temporary file behind.
  EXPECT_EQ(testing::FolderEntries(folders_.writable), std::vector<std::string>{PlayerPrefs::kFileName});
}

TEST_F(PlayerPrefsTest, EachKeyHasOneTypeAndOtherTypesGiveTheDefault) {
  PlayerPrefs::SetInt("k", 3);
  // Reading with the wrong type gives the caller's default; the stored 3 is not converted.
  EXPECT_EQ(PlayerPrefs::GetFloat("k", 9.5f), 9.5f);
  EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
  // Setting a key under another type replaces the old entry, so the integer is gone afterwards.
  PlayerPrefs::SetString("k", "now text");
  EXPECT_EQ(PlayerPrefs::GetInt("k", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "now text");
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_TRUE(PlayerPrefs::HasKey("k"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}

TEST_F(PlayerPrefsTest, ChangesReachTheFileOnlyOnSave) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::Save();
  PlayerPrefs::SetInt("a", 2);
  PlayerPrefs::Reset();  // a crash before the next save
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, DamagedFileStartsEmptyIsKeptAsBadAndWarns) {
  struct Case {
    const char* name;
    std::string content;
  };
  // The integer 4294967296 is 2^32, one more than 32 bits can hold. The garbage has an explicit
  // length of 4 because it contains a zero byte, at which a plain C string would end.
  const Case cases[] = {
      {"truncated JSON", "{\"ints\": {\"a\": 1"},
      {"not an object", "[1, 2]"},
      {"int out of range", R"({"ints": {"a": 4294967296}})"},
      {"wrong type in group", R"({"strings": {"a": 5}})"},
      {"key in two groups", R"({"ints": {"a": 1}, "strings": {"a": "x"}})"},
      {"binary garbage", std::string("\xff\xfe\x00\x01", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The store must forget the previous case first, or it would answer from memory and never look
    // at the new file.
    PlayerPrefs::Reset();
    Console::ClearRecent();
    // Removing the copy from the previous case makes sure that the one checked below was made by
    // this case.
    std::filesystem::remove(File().string() + ".bad");
    WriteText(File(), c.content);

    // This first access loads the file, finds it damaged, moves it to the ".bad" name and writes
    // the warning.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(std::filesystem::exists(File()));
    EXPECT_EQ(ReadText(File().string() + ".bad"), c.content);
    auto recent = Console::Recent();
    ASSERT_EQ(recent.size(), 1u);
    EXPECT_EQ(recent[0].type, LogType::Warning);
    EXPECT_NE(recent[0].text.find("damaged"), std::string::npos) << recent[0].text;

    PlayerPrefs::SetInt("a", 42);  // the next save writes a fresh file
    PlayerPrefs::Save();
    PlayerPrefs::Reset();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 42);
  }
}

TEST_F(PlayerPrefsTest, FailedSaveLeavesTheOldFileIntactAndKeepsTheValues) {
  PlayerPrefs::SetString("account", "old");
  PlayerPrefs::Save();
  const std::string before = ReadText(File());

  PlayerPrefs::SetString("account", "new");
  {
    // The new content cannot be written, so the save fails before any rename.
    testing::FileSizeLimit limit(4);
    // With at most 4 bytes per file the content cannot fit. The limit ends with the block, so the
    // later save can succeed.
    EXPECT_THROW(PlayerPrefs::Save(), IOException);
  }
  EXPECT_EQ(ReadText(File()), before);
  EXPECT_EQ(PlayerPrefs::GetString("account"), "new");
  // The failed attempt must also remove whatever part of a new file it had written.
  EXPECT_EQ(testing::FolderEntries(folders_.writable), std::vector<std::string>{PlayerPrefs::kFileName});

  PlayerPrefs::Save();  // still dirty: the next save writes
  PlayerPrefs::Reset();
  EXPECT_EQ(PlayerPrefs::GetString("account"), "new");
}

TEST_F(PlayerPrefsTest, SaveIntoAReadOnlyFolderFailsWithoutHarm) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::Save();
  // Without write permission on the folder no file can be created or renamed in it, though the
  // existing one stays readable.
  std::filesystem::permissions(folders_.writable, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  PlayerPrefs::SetInt("a", 2);
  EXPECT_THROW(PlayerPrefs::Save(), IOException);
  // Deleting files from a folder needs this permission too, so it is given back before the test
  // ends.
  std::filesystem::permissions(folders_.writable, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  PlayerPrefs::Reset();
  // The 2 existed only in memory and went with the reset; the file still holds the 1 that was
  // saved.
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST_F(PlayerPrefsTest, NewWritableFolderLoadsItsOwnFile) {
  PlayerPrefs::SetInt("where", 1);
  PlayerPrefs::Save();
  testing::TempFolder other;
  Application::SetWritableDataFolder(other.Path().string());
  // Changing the folder drops the loaded values, so the lookup goes to the new, empty folder.
  EXPECT_FALSE(PlayerPrefs::HasKey("where"));
  Application::SetWritableDataFolder(folders_.writable.string());
  EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
}

TEST_F(PlayerPrefsTest, WithoutAWritableFolderValuesStayInMemory) {
  Application::SetWritableDataFolder("");
  PlayerPrefs::SetInt("a", 5);
  // With no folder there is nowhere to write. Save returns without an exception and the values
  // stay readable.
  PlayerPrefs::Save();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
  EXPECT_TRUE(std::filesystem::is_empty(folders_.writable));
}

}  // namespace
}  // namespace kova::platform
