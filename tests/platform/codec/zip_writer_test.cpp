/*
 * Checks the bytes and names ZipWriter puts into an archive and the calls it refuses. Results are
 * read back as raw text or through ZipReader, after the writer has been closed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/codec.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteSample(const std::filesystem::path& path) {
  ZipWriter writer(path);
  writer.AddFolder("a/");
  writer.AddFile("a/b.txt", std::string_view("content"));
  writer.Close();
}

TEST(ZipWriterTest, SameInputGivesTheSameBytes) {
  testing::TempFolder folder;
  // The output may depend on the input alone, so something like the current time must not get into
  // the archive.
  WriteSample(folder / "one.zip");
  WriteSample(folder / "two.zip");
  EXPECT_EQ(ReadText(folder / "one.zip"), ReadText(folder / "two.zip"));
  EXPECT_EQ(ReadText(folder / "one.zip").substr(0, 4), std::string("PK\x03\x04", 4));
}

TEST(ZipWriterTest, NamesAreStoredAsGivenAndClosedWritersRefuseEntries) {
  testing::TempFolder folder;
  ZipWriter writer(folder / "names.zip");
  writer.AddFile("../outside.txt", std::string_view("kept for the unpacker's own check"));
  // The refused call leaves the writer usable: it still closes properly, and the reader later
  // finds just the one valid entry.
  EXPECT_THROW(writer.AddFile("", std::string_view("x")), ArgumentException);
  writer.Close();
  writer.Close();  // closing twice is harmless
  EXPECT_THROW(writer.AddFolder("late"), InvalidOperationException);
  ZipReader reader(folder / "names.zip");
  ASSERT_EQ(reader.Entries().size(), 1u);
  EXPECT_EQ(reader.Entries()[0].name, "../outside.txt");
  // The writer does not create missing parent folders, and the failure shows at construction.
  EXPECT_THROW(ZipWriter(folder / "no-such-folder" / "x.zip"), IOException);
}

}  // namespace
}  // namespace kova::platform
