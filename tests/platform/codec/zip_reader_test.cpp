/*
 * Builds small archives with ZipWriter in a temporary folder and checks what ZipReader lists,
 * reads, streams and refuses. The fixture writes one sample archive before each of its tests,
 * which then open it by path. Other tests write their own archive, and the damage tests change the
 * bytes on disk before reading. Broken content has to surface as DecodingException, while a path
 * that cannot be opened as a file gives IOException.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/testing.h"

namespace kova::platform {
namespace {

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::vector<std::uint8_t> RandomBytes(std::size_t size) {
  std::mt19937 random(11);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Where the data of the archive's first entry starts: after its local header.
std::size_t FirstEntryDataOffset(const std::vector<std::uint8_t>& zip) {
  // Both lengths are 16-bit little-endian fields, at offsets 26 and 28 of a local header whose
  // fixed part is 30 bytes. For "stored.txt" the bytes 0x0A 0x00 give 10, so without an extra
  // field the data starts at 40. The vector must hold at least those 30 bytes, as nothing checks
  // its size here.
  const std::size_t nameLength = zip[26] | (zip[27] << 8);
  const std::size_t extraLength = zip[28] | (zip[29] << 8);
  return 30 + nameLength + extraLength;
}

// A bundle-like archive with nested folders, a stored index, a large file and a UTF-8 name.
class SampleArchive : public ::testing::Test {
 protected:
  void SetUp() override {
    ZipWriter writer(path);
    writer.AddFile("bundle.json", std::string_view(R"({"assets":["main"]})"), false);
    // Given without a trailing slash, yet the listing test expects "assets/", so the slash is
    // added on the way. The next folder already has one and must not get a second.
    writer.AddFolder("assets");
    writer.AddFolder("assets/ui/");
    writer.AddFile("assets/ui/main.json", std::string_view("{\"name\":\"main\"}"));
    writer.AddFile("assets/ui/empty.txt", std::string_view(""));
    writer.AddFile("assets/big.bin", big);
    writer.AddFile("文字/名前.txt", std::string_view("utf-8"));
    // The archive has to be complete on disk before a test opens it for reading.
    writer.Close();
  }

  testing::TempFolder folder;
  // This initializer uses the folder, so the folder must stay declared above it: members are
  // initialized in declaration order.
  std::filesystem::path path = folder / "sample.ab";
  std::vector<std::uint8_t> big = RandomBytes(200000);
};

TEST_F(SampleArchive, ListsEntriesInArchiveOrder) {
  ZipReader reader(path);
  struct Expected {
    const char* name;
    std::uint64_t size;
    bool isFolder;
  };
  const Expected expected[] = {
      {"bundle.json", 19, false},     {"assets/", 0, true},           {"assets/ui/", 0, true},
      {"assets/ui/main.json", 15, false}, {"assets/ui/empty.txt", 0, false}, {"assets/big.bin", 200000, false},
      {"文字/名前.txt", 5, false},
  };
  // An assertion rather than an expectation, since the loop below would index past the end of a
  // shorter list.
  ASSERT_EQ(reader.Entries().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const ZipEntry& e = reader.Entries()[i];
    EXPECT_EQ(e.index, i);
    EXPECT_EQ(e.name, expected[i].name);
    EXPECT_EQ(e.size, expected[i].size) << e.name;
    EXPECT_EQ(e.isFolder, expected[i].isFolder) << e.name;
  }
  EXPECT_EQ(reader.Entries()[0].compressedSize, 19u);  // stored
  EXPECT_GT(reader.Entries()[5].compressedSize, 0u);
}

TEST_F(SampleArchive, ReadsAndStreamsEntries) {
  ZipReader reader(path);
  // Find returns a pointer that is null for an unknown name, so it may be dereferenced here only
  // because the fixture wrote these names.
  EXPECT_EQ(reader.Read(*reader.Find("bundle.json")), Bytes(R"({"assets":["main"]})"));
  EXPECT_EQ(reader.Read(*reader.Find("assets/ui/main.json")), Bytes("{\"name\":\"main\"}"));
  EXPECT_TRUE(reader.Read(*reader.Find("assets/ui/empty.txt")).empty());
  EXPECT_EQ(reader.Read(*reader.Find("文字/名前.txt")), Bytes("utf-8"));
  EXPECT_EQ(reader.Find("assets/missing.txt"), nullptr);
  // Names match by exact case: "assets/" exists, "ASSETS/" does not.
  EXPECT_EQ(reader.Find("ASSETS/"), nullptr);

  std::vector<std::uint8_t> joined;
  std::size_t blocks = 0;
  // The callback gets the data in order, in blocks of 1 to 2048 bytes, and has to copy what it
  // wants to keep.
  reader.Stream(*reader.Find("assets/big.bin"), [&](std::span<const std::uint8_t> block) {
    EXPECT_LE(block.size(), 2048u);
    EXPECT_FALSE(block.empty());
    joined.insert(joined.end(), block.begin(), block.end());
    ++blocks;
  });
  EXPECT_EQ(joined, big);
  // Integer division makes the bound 97. Blocks of at most 2048 bytes need 98 for 200000, so
  // handing over the whole entry in a few large pieces would fail here.
  EXPECT_GE(blocks, 200000u / 2048);
  // Entries can be read again, in any order.
  EXPECT_EQ(reader.Read(*reader.Find("assets/big.bin")), big);
  EXPECT_EQ(reader.Read(reader.Entries()[0]).size(), 19u);
}

TEST(ZipReaderTest, SymbolicLinkEntriesAreMarked) {
  testing::TempFolder folder;
  const auto path = folder / "links.zip";
  ZipWriter writer(path);
  writer.AddFile("plain.txt", std::string_view("text"));
  // The link's target is kept as the entry's data, which is why Read returns "../outside" further
  // down instead of following the link.
  writer.AddSymlink("link", "../outside");
  writer.AddFolder("dir");
  writer.Close();

  ZipReader reader(path);
  ASSERT_EQ(reader.Entries().size(), 3u);
  EXPECT_FALSE(reader.Entries()[0].isSymlink);
  EXPECT_TRUE(reader.Entries()[1].isSymlink);
  EXPECT_FALSE(reader.Entries()[1].isFolder);
  EXPECT_EQ(reader.Read(reader.Entries()[1]), Bytes("../outside"));
  EXPECT_FALSE(reader.Entries()[2].isSymlink);
}

TEST_F(SampleArchive, RefusesAnEntryOfAnotherArchive) {
  ZipReader reader(path);
  // No entry of the sample has this name, so the reader must notice the mismatch instead of
  // returning some other entry's data.
  ZipEntry foreign{0, "not-here.txt", 1, 1, false};
  EXPECT_THROW(reader.Read(foreign), ArgumentException);
}

TEST_F(SampleArchive, DamagedArchivesRaiseErrors) {
  const auto bytes = ReadFile(path);
  const auto cut = folder / "cut.ab";
  // A zip archive keeps its central directory at the end, so the first half alone has entry data
  // but no list of entries.
  WriteFile(cut, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + bytes.size() / 2));
  const auto text = folder / "text.ab";
  WriteFile(text, Bytes("just some text, no archive"));
  const auto empty = folder / "empty.ab";
  WriteFile(empty, {});
  // The exception comes from the constructor, so a damaged archive never yields a reader to work
  // with.
  for (const auto& damaged : {cut, text, empty}) EXPECT_THROW(ZipReader{damaged}, DecodingException) << damaged;
  EXPECT_THROW(ZipReader(folder / "missing.ab"), IOException);
  EXPECT_THROW(ZipReader(folder.Path()), IOException);  // a folder
}

TEST(ZipReaderTest, EntriesThatDoNotInflateRaiseErrors) {
  testing::TempFolder folder;
  struct Case {
    const char* name;
    bool compress;
  };
  const Case cases[] = {{"deflated.txt", true}, {"stored.txt", false}};
  for (const Case& c : cases) {
    const auto path = folder / (std::string(c.name) + ".zip");
    {
      // Close is not called here: leaving the scope has to finish the archive, because the file is
      // read back right after it.
      ZipWriter writer(path);
      writer.AddFile(c.name, std::string_view("a text long enough to be deflated, deflated, deflated"), c.compress);
      writer.AddFile("intact.txt", std::string_view("still fine"));
    }
    auto bytes = ReadFile(path);
    bytes[FirstEntryDataOffset(bytes)] = 0xFF;  // a reserved block type, or a changed byte that fails the CRC
    WriteFile(path, bytes);
    // Opening still succeeds, because the damage lies in the entry's data and not in the list of
    // entries. It shows only when that entry is read.
    ZipReader reader(path);
    // A try block is used because the message is checked too: it must name the entry. ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
      reader.Read(*reader.Find(c.name));
      ADD_FAILURE() << c.name << " read without error";
    } catch (const DecodingException& e) {
      EXPECT_NE(e.Message().find(c.name), std::string::npos) << e.Message();
    }
    // The failed read must leave the reader usable, and the damage must stay confined to its own
    // entry.
    EXPECT_EQ(reader.Read(*reader.Find("intact.txt")), Bytes("still fine"));
  }
}

}  // namespace
}  // namespace kova::platform
