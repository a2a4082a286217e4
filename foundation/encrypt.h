// Encrypt: scrambles and restores data blocks of resource files in place: in each scrambled
// 64-byte block 32 byte pairs from the swap table trade places, one byte of each rotated 3 bits.
// The swap table is a setting, never in the code: the configuration store reads it from its own
// settings file in the shipped folder and passes it to SetSwapTable before anything is scrambled.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace kova {

enum class EncryptType { Decode = 0, Encode = 1 };

// Main thread only (the table is plain static state). Data scrambled with one table can only be
// restored with the same table and the same table name.
class Encrypt {
 public:
  // Column j names swap j: row 0 the first position, row 1 the second, counted from 1 inside a
  // block. A table holds each of the positions 1 to 64 exactly once; no other table is taken.
  using SwapTable = std::array<std::array<std::int32_t, 32>, 2>;
  using ByteFunc = std::uint8_t (*)(std::uint8_t);

  static constexpr int MV = 3;       // rotation, bits
  static constexpr int MGROUP = 5;   // blocks with counter 0 to 5 at the start are scrambled
  static constexpr int INTV = 100;   // blocks passed over between two later scrambled blocks

  // In place; returns data. "ResConf" and "LUAScript" (exact case) scramble every block, any
  // other name the first six blocks and then one block in every 101. InvalidOperationException
  // when no swap table has been set.
  static std::span<std::uint8_t> database_encode(std::span<std::uint8_t> data, std::string_view table);
  static std::span<std::uint8_t> database_decode(std::span<std::uint8_t> data, std::string_view table);

  // The block pass. Refuses, before touching data, a swap table that is not a permutation of
  // the positions 1 to 64 (ArgumentException "swapArr"), a null func (ArgumentNullException)
  // and a negative interVal (ArgumentOutOfRangeException: the pass would never end).
  static std::span<std::uint8_t> Encryptt(std::span<std::uint8_t> data, EncryptType type, ByteFunc func,
                                          const SwapTable& swapArr, int conGourp, int interVal);

  // The whole file scrambled (restored) with an empty table name and written back; progress
  // lines go to standard output. The result is written to a temporary file of a unique name
  // beside it and renamed over it (platform::AtomicFileWriter), so a failed write leaves the
  // original whole and no temporary file. IOException when reading or writing fails.
  static void encode_file(const std::filesystem::path& pathFile);
  static void decode_file(const std::filesystem::path& pathFile);

  // The low 3 bits become the high 3 bits.
  static std::uint8_t loop_right_mv(std::uint8_t data);
  static std::uint8_t loop_left_mv(std::uint8_t data);

  // The table database_encode and database_decode use; a bad table is refused as by Encryptt
  // and the one set before stays.
  static void SetSwapTable(const SwapTable& table);
  // Back to no table (a fresh configuration in tests).
  static void ClearSwapTable();

 private:
  static const SwapTable& RequireSwapTable();
  static std::span<std::uint8_t> Run(std::span<std::uint8_t> data, std::string_view table, EncryptType type);

  static std::optional<SwapTable> _swaparr;
};

}  // namespace kova
