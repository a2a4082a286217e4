/*
 * Thin calls into the platform codec; only the file digest catches failures, the others let them
 * through.
 */
#include "foundation/md5_util.h"

#include "foundation/glog.h"
#include "platform/codec/md5.h"

namespace kova {

std::string Md5Util::CreateMd5(std::string_view str) { return platform::Md5Hex(str); }

std::array<std::uint8_t, 16> Md5Util::CreateMd5(std::span<const std::uint8_t> data) { return platform::Md5(data); }

// Takes any length, not just a digest: bytes 0x0A, 0xFF give "0aff".
std::string Md5Util::FormatMd5(std::span<const std::uint8_t> data) { return platform::HexLower(data); }

std::optional<std::string> Md5Util::BuildFileMd5(const std::string& filename) {
  try {
    return platform::Md5HexOfFile(filename);
  } catch (const std::exception& e) {
    GLog::Except(e);
    return std::nullopt;
  }
}

}  // namespace kova
