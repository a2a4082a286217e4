/*
 * Tests a reversible byte scrambler that works in place on 64-byte blocks: a table pairs the
 * positions of a block, and each pair swaps its bytes while one of them is rotated by 3 bits. The
 * table name chooses which blocks are touched, all of them or the first six and then one in every
 * 101. The swap table is shared state that must be set before encoding or decoding by name, so the
 * fixture sets it before a test and clears it after. ExpectBlockEncoded recomputes blocks on its
 * own, so the layout is checked apart from the round trip.
 */
#include "foundation/encrypt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/core/exception.h"
#include "platform/testing.h"

namespace kova {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A test table: the positions 1 + 29k mod 64 (29 is odd, so every position once), paired in turn.
Encrypt::SwapTable TestTable() {
  Encrypt::SwapTable table{};
  for (int j = 0; j < 32; ++j) {
    // Positions count from 1. Column 0 pairs 1 with 30, column 1 pairs 59 with 24; over both rows
    // 1 to 64 occur once each.
    table[0][static_cast<std::size_t>(j)] = 1 + (29 * (2 * j)) % 64;
    table[1][static_cast<std::size_t>(j)] = 1 + (29 * (2 * j + 1)) % 64;
  }
  return table;
}

Bytes RandomBytes(std::size_t length, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(length);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  return bytes;
}

// What one encoded 64-byte block at `offset` must hold, built from the layout rule alone: the
// first position takes the second's byte, the second the first's byte rotated right by 3.
void ExpectBlockEncoded(const Bytes& original, const Bytes& encoded, std::size_t offset, const Encrypt::SwapTable& t) {
  const std::size_t end = std::min(offset + 64, original.size());
  // Starts as a copy, so bytes whose pair is skipped below are expected unchanged.
  Bytes expected(original.begin() + static_cast<std::ptrdiff_t>(offset), original.begin() + static_cast<std::ptrdiff_t>(end));
  for (std::size_t j = 0; j < 32; ++j) {
    const std::size_t first = static_cast<std::size_t>(t[0][j]) - 1;
    const std::size_t second = static_cast<std::size_t>(t[1][j]) - 1;
    // In a short last block a pair counts only if both positions lie inside the data; with one
    // byte left no pair does.
    if (offset + first >= end || offset + second >= end) continue;
    const std::uint8_t a = original[offset + first];
    expected[first] = original[offset + second];
    // The shifts work on an int, and the cast drops the excess bits: 0x07 gives 0x00 | 0xE0, so
    // 0xE0.
    expected[second] = static_cast<std::uint8_t>((a >> 3) | (a << 5));
  }
  const Bytes actual(encoded.begin() + static_cast<std::ptrdiff_t>(offset), encoded.begin() + static_cast<std::ptrdiff_t>(end));
  EXPECT_EQ(actual, expected) << "block at " << offset;
}

class SwapTableFixture : public ::testing::Test {
 protected:
  void SetUp() override { Encrypt::SetSwapTable(table); }
  void TearDown() override { Encrypt::ClearSwapTable(); }

  const Encrypt::SwapTable table = TestTable();
};

TEST(EncryptRotationTest, RotatesByThreeBits) {
  struct Case {
    std::uint8_t in, right, left;
  };
  // For 0xA5, bits 10100101, the low 101 moves to the top and gives 10110100, 0xB4; the other way
  // the top 101 comes round to the bottom and gives 00101101, 0x2D.
  const Case cases[] = {{0x00, 0x00, 0x00}, {0x07, 0xE0, 0x38}, {0x01, 0x20, 0x08},
                        {0x80, 0x10, 0x04}, {0xFF, 0xFF, 0xFF}, {0xA5, 0xB4, 0x2D}};
  for (const auto& c : cases) {
    EXPECT_EQ(Encrypt::loop_right_mv(c.in), c.right) << int(c.in);
    EXPECT_EQ(Encrypt::loop_left_mv(c.in), c.left) << int(c.in);
    EXPECT_EQ(Encrypt::loop_left_mv(Encrypt::loop_right_mv(c.in)), c.in) << int(c.in);
  }
}

TEST_F(SwapTableFixture, RoundTripsForEveryTableNameAndLength) {
  const char* names[] = {"ResConf", "LUAScript", "resconf", "LuaScript", "", "Other"};
  // The lengths sit around the edges: one block of 64, the first six blocks ending at 384, and the
  // later block at 6784, which is absent, cut short to 16 bytes, or whole at lengths 6784, 6800
  // and 6848. At 13249 the next one has a single byte.
  const std::size_t lengths[] = {0, 1, 40, 63, 64, 65, 383, 384, 385, 6783, 6784, 6800, 6848, 13249, 20000};
  for (const char* name : names) {
    for (std::size_t length : lengths) {
      const Bytes original = RandomBytes(length, static_cast<unsigned>(length) + 7);
      Bytes data = original;
      EXPECT_EQ(Encrypt::database_encode(data, name).data(), data.data());
      // Lengths 0 and 1 hold no pair and stay as they are, so a change is required only from a
      // full block up.
      if (length >= 64) {
        EXPECT_NE(data, original) << name << " " << length;
      }
      Encrypt::database_decode(data, name);
      EXPECT_EQ(data, original) << name << " " << length;
    }
  }
}

TEST_F(SwapTableFixture, ScramblesTheBlocksTheTableNameSelects) {
  struct Case {
    const char* name;
    std::size_t length;
    std::vector<std::size_t> blocks;  // offsets of the scrambled blocks; all other bytes unchanged
  };
  std::vector<std::size_t> everyBlock;
  for (std::size_t offset = 0; offset < 20000; offset += 64) everyBlock.push_back(offset);
  // Names are matched by exact case: resconf gets the sparse choice, ResConf all blocks. In the
  // sparse choice the first six blocks end at 384, 100 blocks or 6400 bytes are skipped, and 6784
  // is next; from there the step is 6464, to 13248 and 19712.
  const Case cases[] = {
      {"", 20000, {0, 64, 128, 192, 256, 320, 6784, 13248, 19712}},
      {"resconf", 20000, {0, 64, 128, 192, 256, 320, 6784, 13248, 19712}},
      {"Other", 6800, {0, 64, 128, 192, 256, 320, 6784}},
      {"ResConf", 20000, everyBlock},
      {"LUAScript", 20000, everyBlock},
      {"", 40, {0}},
      {"ResConf", 100, {0, 64}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.length));
    const Bytes original = RandomBytes(c.length, 99);
    Bytes data = original;
    Encrypt::database_encode(data, c.name);
    // The scrambled blocks are put back to their original bytes in this copy; what then still
    // differs was changed outside them.
    Bytes untouched = data;
    for (std::size_t offset : c.blocks) {
      ExpectBlockEncoded(original, data, offset, table);
      const std::size_t end = std::min(offset + 64, c.length);
      std::copy(original.begin() + static_cast<std::ptrdiff_t>(offset), original.begin() + static_cast<std::ptrdiff_t>(end),
                untouched.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    EXPECT_EQ(untouched, original) << "bytes outside the scrambled blocks changed";
  }
}

TEST_F(SwapTableFixture, ADifferentTableNameOnTheWayBackRestoresOnlyShortData) {
  struct Case {
    const char* encodeName;
    const char* decodeName;
    std::size_t length;
    bool restored;
  };
  // Both choices cover the same blocks up to 384 bytes. At 450 the full block at 384 is scrambled
  // by one name and skipped by the other, so the way back leaves it changed. ResConf and LUAScript
  // select alike, so 9000 bytes survive a change between them.
  const Case cases[] = {
      {"ResConf", "", 384, true},
      {"ResConf", "", 385, true},  // a one-byte last block holds no pair
      {"ResConf", "", 450, false},
      {"", "LUAScript", 450, false},
      {"", "ResConf", 100, true},
      {"ResConf", "LUAScript", 9000, true},
  };
  for (const auto& c : cases) {
    const Bytes original = RandomBytes(c.length, 5);
    Bytes data = original;
    Encrypt::database_encode(data, c.encodeName);
    Encrypt::database_decode(data, c.decodeName);
    EXPECT_EQ(data == original, c.restored) << c.encodeName << " / " << c.decodeName << " " << c.length;
  }
}

TEST(EncryptTableTest, RefusesABadSwapTableBeforeTouchingTheData) {
  struct Case {
    const char* name;
    int row, column;
    std::int32_t value;
  };
  const Encrypt::SwapTable good = TestTable();
  // A valid table holds each position from 1 to 64 once over both rows. The last three cases put
  // an existing position in a second place, which also loses the one it replaces.
  const Case cases[] = {
      {"position 0", 0, 0, 0},
      {"negative position", 1, 5, -3},
      {"position 65", 1, 31, 65},
      {"repeated within a row", 0, 1, good[0][0]},
      {"repeated across the rows", 1, 0, good[0][0]},
      {"a pair of one position", 1, 7, good[0][7]},
  };
  for (const auto& c : cases) {
    Encrypt::SwapTable bad = good;
    bad[static_cast<std::size_t>(c.row)][static_cast<std::size_t>(c.column)] = c.value;
    const Bytes original = RandomBytes(200, 1);
    Bytes data = original;
    try {
      Encrypt::Encryptt(data, EncryptType::Encode, &Encrypt::loop_right_mv, bad, Encrypt::MGROUP, 0);
      ADD_FAILURE() << c.name << ": Encryptt took it";
    } catch (const platform::ArgumentException& e) {
      EXPECT_EQ(e.ParamName(), "swapArr") << c.name;
    }
    // The table is checked before the first block, so a refused call leaves no half-scrambled
    // data.
    EXPECT_EQ(data, original) << c.name;
    EXPECT_THROW(Encrypt::SetSwapTable(bad), platform::ArgumentException) << c.name;
  }
}

TEST(EncryptTableTest, ScramblingWithoutATableFails) {
  // The table is shared state, so the test clears it itself and does not depend on what ran
  // before.
  Encrypt::ClearSwapTable();
  Bytes data = RandomBytes(64, 2);
  EXPECT_THROW(Encrypt::database_encode(data, "ResConf"), platform::InvalidOperationException);
  EXPECT_THROW(Encrypt::database_decode(data, ""), platform::InvalidOperationException);
}

TEST_F(SwapTableFixture, ARefusedTableKeepsTheOneSetBefore) {
  Encrypt::SwapTable bad = table;
  bad[0][0] = 0;
  EXPECT_THROW(Encrypt::SetSwapTable(bad), platform::ArgumentException);
  const Bytes original = RandomBytes(64, 3);
  Bytes data = original;
  // Encodes with the stored table, which must still be the fixture's and not the refused one.
  Encrypt::database_encode(data, "");
  ExpectBlockEncoded(original, data, 0, table);
}

TEST_F(SwapTableFixture, BlockPassRefusesANegativeIntervalAndANullFunction) {
  Bytes data = RandomBytes(640, 4);
  EXPECT_THROW(Encrypt::Encryptt(data, EncryptType::Encode, &Encrypt::loop_right_mv, table, 5, -1),
               platform::ArgumentOutOfRangeException);
  // The exception type tells which argument was refused: the interval of -1 above, the null
  // function here.
  EXPECT_THROW(Encrypt::Encryptt(data, EncryptType::Decode, nullptr, table, 5, 0), platform::ArgumentNullException);
}

// The output is `prefix`, a count of milliseconds and a line break.
bool IsLineWithMilliseconds(const std::string& out, const std::string& prefix) {
  // At least one digit and the line break must follow the prefix; without the size check all_of
  // would accept an empty count.
  if (out.size() < prefix.size() + 2 || out.compare(0, prefix.size(), prefix) != 0 || out.back() != '\n') return false;
  const std::string digits = out.substr(prefix.size(), out.size() - prefix.size() - 1);
  return std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

class ScrambledFileFixture : public SwapTableFixture {
 protected:
  Bytes ReadFile() const {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  void WriteFile(const Bytes& bytes) const {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  platform::testing::TempFolder folder;
  // Declared after folder because members are initialised in this order and the path is built from
  // it.
  const std::filesystem::path path = folder / "data.ab";
};

TEST_F(ScrambledFileFixture, EncodesAndDecodesAWholeFileInPlace) {
  // 14000 bytes reach past the blocks at 6784 and 13248, so the spaced blocks are covered as well
  // as the first six.
  const Bytes original = RandomBytes(14000, 8);
  WriteFile(original);

  ::testing::internal::CaptureStdout();
  Encrypt::encode_file(path);
  const std::string encodeOut = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(IsLineWithMilliseconds(encodeOut, "===========" + path.string() + "\n=========encode==========cost time:"))
      << encodeOut;
  // The file must hold what the in-memory call gives with an empty table name.
  Bytes expected = original;
  Encrypt::database_encode(expected, "");
  EXPECT_EQ(ReadFile(), expected);

  ::testing::internal::CaptureStdout();
  Encrypt::decode_file(path);
  const std::string decodeOut = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(IsLineWithMilliseconds(decodeOut, "==============decode=====cost time:")) << decodeOut;
  EXPECT_EQ(ReadFile(), original);
  // One entry in the folder means that the two rewrites left no temporary file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(ScrambledFileFixture, FileFailuresReachTheCallerAndLeaveTheFileWhole) {
  EXPECT_THROW(Encrypt::decode_file(folder / "missing.ab"), platform::IOException);

  const Bytes original = RandomBytes(500, 9);
  WriteFile(original);
  {
    // A write that fails half way: the file stays as it was, no temporary file stays beside it.
    platform::testing::FileSizeLimit limit(100);
    ::testing::internal::CaptureStdout();
    // The file has 500 bytes and the limit is 100, so the new contents cannot be written in full.
    EXPECT_THROW(Encrypt::encode_file(path), platform::IOException);
    ::testing::internal::GetCapturedStdout();
  }
  EXPECT_EQ(ReadFile(), original);
  EXPECT_EQ(platform::testing::FolderEntries(folder.Path()), (std::vector<std::string>{"data.ab"}));
}

TEST_F(ScrambledFileFixture, AStrayFileOfAFixedTemporaryNameIsNoObstacle) {
  const Bytes original = RandomBytes(500, 10);
  WriteFile(original);
  // The name a fixed-name rewrite would use, taken by a folder (a leftover or another writer).
  std::filesystem::create_directory(folder / "data.ab.scramble.tmp");
  ::testing::internal::CaptureStdout();
  // Both calls have to succeed with that name taken, which a rewrite through a fixed name could
  // not do.
  Encrypt::encode_file(path);
  Encrypt::decode_file(path);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(ReadFile(), original);
}

}  // namespace
}  // namespace kova
