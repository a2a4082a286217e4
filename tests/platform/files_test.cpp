/*
 * Exercises replacing a file as a whole. A fixture puts "old content" into data.json in a
 * temporary folder; the tests then write through AtomicFileWriter or ReplaceFileAtomically, read
 * the target back and list the folder to see what was left behind. Written bytes reach the target
 * at Commit, and a writer that ends before it leaves the old ones in place.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/core/exception.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

using testing::FolderEntries;

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AtomicFileWriterTest : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of this statement, so the old bytes are in the file
  // before a test body starts.
  void SetUp() override { std::ofstream(target_, std::ios::binary) << "old content"; }

  testing::TempFolder folder_;
  // Built from folder_, so it has to stay declared after it.
  std::string target_ = (folder_ / "data.json").string();
};

TEST_F(AtomicFileWriterTest, CommitReplacesTheFileAndLeavesNoTemporaryFile) {
  AtomicFileWriter writer(target_);
  writer.Write(std::string_view("new "));
  const std::vector<std::uint8_t> rest{'c', 'o', 'n', 't', 'e', 'n', 't'};
  writer.Write(rest);
  EXPECT_EQ(ReadText(target_), "old content");  // nothing visible before the commit
  writer.Commit();
  EXPECT_EQ(ReadText(target_), "new content");
  EXPECT_EQ(FolderEntries(folder_.Path()), std::vector<std::string>{"data.json"});
  // A commit ends the writer: further writes throw instead of being lost.
  EXPECT_THROW(writer.Write(std::string_view("late")), InvalidOperationException);
}

// The unflushed road (many files, one FlushFileSystem at the end) replaces the file just as well.
TEST_F(AtomicFileWriterTest, AnUnflushedCommitReplacesTheFileAndOneFlushFollows) {
  AtomicFileWriter writer(target_);
  writer.Write(std::string_view("new content"));
  writer.Commit(Flush::Later);
  EXPECT_EQ(ReadText(target_), "new content");
  EXPECT_EQ(FolderEntries(folder_.Path()), std::vector<std::string>{"data.json"});
  EXPECT_THROW(writer.Commit(Flush::Later), InvalidOperationException);
  EXPECT_NO_THROW(FlushFileSystem(folder_.Path()));
  EXPECT_THROW(FlushFileSystem(folder_ / "missing"), IOException);
}

TEST_F(AtomicFileWriterTest, AbandonedOrFailedWritesKeepTheOldFile) {
  {
    // Leaving the block destroys the writer without a Commit.
    AtomicFileWriter writer(target_);
    writer.Write(std::string_view("never committed"));
  }
  EXPECT_EQ(ReadText(target_), "old content");
  {
    // The text has 28 bytes and the limit is 4, so the write itself fails.
    testing::FileSizeLimit limit(4);
    EXPECT_THROW(ReplaceFileAtomically(target_, "a text longer than the limit"), IOException);
  }
  EXPECT_EQ(ReadText(target_), "old content");
  EXPECT_EQ(FolderEntries(folder_.Path()), std::vector<std::string>{"data.json"});
}

TEST_F(AtomicFileWriterTest, NeighbouringTemporaryNamesNeverMeet) {
  // A file named like a fixed temporary name is left alone by the writer of its neighbour.
  const std::string neighbour = target_ + ".tmp";
  std::ofstream(neighbour, std::ios::binary) << "neighbour";
  ReplaceFileAtomically(target_, "replaced");
  EXPECT_EQ(ReadText(neighbour), "neighbour");
  EXPECT_EQ(ReadText(target_), "replaced");
  // With no parent folder the constructor already throws, before any Write.
  EXPECT_THROW(AtomicFileWriter((folder_ / "missing" / "x").string()), IOException);
}

}  // namespace
}  // namespace kova::platform
