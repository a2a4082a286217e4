#include "foundation/encrypt.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/core/exception.h"
#include "platform/files.h"

namespace kova {
namespace {

constexpr std::size_t kBlock = 64;
constexpr std::size_t kSwaps = 32;

// A position outside 1 to 64 would reach before the block (0 reads index -1 of the first block)
// or into the next one; a position in two pairs would make decoding miss the original.
void CheckSwapTable(const Encrypt::SwapTable& table) {
  std::bitset<kBlock + 1> seen;
  for (const auto& row : table) {
    for (const std::int32_t position : row) {
      if (position < 1 || position > static_cast<std::int32_t>(kBlock)) {
        throw platform::ArgumentException(
            fmt::format("Swap table position {} is outside 1 to {}.", position, kBlock), "swapArr");
      }
      if (seen.test(static_cast<std::size_t>(position))) {
        throw platform::ArgumentException(fmt::format("Swap table position {} occurs twice.", position), "swapArr");
      }
      seen.set(static_cast<std::size_t>(position));
    }
  }
}

bool ScramblesEveryBlock(std::string_view table) { return table == "ResConf" || table == "LUAScript"; }

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw platform::IOException(fmt::format("Cannot open {} for reading.", path.string()));
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw platform::IOException(fmt::format("Cannot read {}.", path.string()));
  return bytes;
}

// Written to a temporary file of a unique name beside it and renamed over it, as every whole-file
// rewrite of the client is (two rewrites of one file, or a stray file of a fixed name, never
// meet); the file keeps its permissions.
void ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::error_code error;
  const std::filesystem::perms permissions = std::filesystem::status(path, error).permissions();
  platform::AtomicFileWriter writer(path.string());
  writer.Write(bytes);
  writer.Commit();
  if (!error) std::filesystem::permissions(path, permissions, error);
}

template <class Step>
long long ElapsedMilliseconds(Step step) {
  const auto begin = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
}

}  // namespace

std::optional<Encrypt::SwapTable> Encrypt::_swaparr;

std::span<std::uint8_t> Encrypt::database_encode(std::span<std::uint8_t> data, std::string_view table) {
  return Run(data, table, EncryptType::Encode);
}

std::span<std::uint8_t> Encrypt::database_decode(std::span<std::uint8_t> data, std::string_view table) {
  return Run(data, table, EncryptType::Decode);
}

std::span<std::uint8_t> Encrypt::Run(std::span<std::uint8_t> data, std::string_view table, EncryptType type) {
  const ByteFunc func = type == EncryptType::Encode ? &loop_right_mv : &loop_left_mv;
  return Encryptt(data, type, func, RequireSwapTable(), MGROUP, ScramblesEveryBlock(table) ? 0 : INTV);
}

std::span<std::uint8_t> Encrypt::Encryptt(std::span<std::uint8_t> data, EncryptType type, ByteFunc func,
                                          const SwapTable& swapArr, int conGourp, int interVal) {
  CheckSwapTable(swapArr);
  if (func == nullptr) throw platform::ArgumentNullException("The byte function is null.", "func");
  if (interVal < 0) {
    throw platform::ArgumentOutOfRangeException(fmt::format("Interval {} is negative.", interVal), "interVal");
  }
  // Encode moves the second position's byte to the first and the first's, rotated, to the
  // second; decode runs the same swaps with the rows exchanged.
  const auto& from = swapArr[type == EncryptType::Encode ? 0 : 1];
  const auto& to = swapArr[type == EncryptType::Encode ? 1 : 0];
  // 64-bit steps: a large interval must not wrap the offset back into the data.
  const std::uint64_t longStep = kBlock + static_cast<std::uint64_t>(interVal) * kBlock;
  std::uint64_t a = 0;
  for (std::int64_t i = 0; a < data.size(); ++i) {
    const std::uint64_t end = std::min<std::uint64_t>(a + kBlock, data.size());
    for (std::size_t j = 0; j < kSwaps; ++j) {
      const std::uint64_t b = a + static_cast<std::uint64_t>(from[j]) - 1;
      const std::uint64_t c = a + static_cast<std::uint64_t>(to[j]) - 1;
      if (b < end && c < end) {
        const std::uint8_t t = func(data[b]);
        data[b] = data[c];
        data[c] = t;
      }
    }
    a += i < conGourp ? kBlock : longStep;
  }
  return data;
}

void Encrypt::encode_file(const std::filesystem::path& pathFile) {
  fmt::print("==========={}\n", pathFile.string());
  std::vector<std::uint8_t> bytes = ReadWholeFile(pathFile);
  const long long ms = ElapsedMilliseconds([&] { database_encode(bytes, ""); });
  fmt::print("=========encode==========cost time:{}\n", ms);
  std::fflush(stdout);
  ReplaceFile(pathFile, bytes);
}

void Encrypt::decode_file(const std::filesystem::path& pathFile) {
  std::vector<std::uint8_t> bytes = ReadWholeFile(pathFile);
  const long long ms = ElapsedMilliseconds([&] { database_decode(bytes, ""); });
  fmt::print("==============decode=====cost time:{}\n", ms);
  std::fflush(stdout);
  ReplaceFile(pathFile, bytes);
}

std::uint8_t Encrypt::loop_right_mv(std::uint8_t data) {
  return static_cast<std::uint8_t>((data >> MV) | (data << (8 - MV)));
}

std::uint8_t Encrypt::loop_left_mv(std::uint8_t data) {
  return static_cast<std::uint8_t>((data << MV) | (data >> (8 - MV)));
}

void Encrypt::SetSwapTable(const SwapTable& table) {
  CheckSwapTable(table);
  _swaparr = table;
}

void Encrypt::ClearSwapTable() { _swaparr.reset(); }

const Encrypt::SwapTable& Encrypt::RequireSwapTable() {
  if (!_swaparr) {
    throw platform::InvalidOperationException("No swap table is set: the configuration store sets it before use.");
  }
  return *_swaparr;
}

}  // namespace kova
