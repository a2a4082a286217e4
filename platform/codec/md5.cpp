#include "platform/codec/md5.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <vector>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

constexpr std::size_t kFileBlock = 64 * 1024;

class Digest {
 public:
  Digest() : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_md5(), nullptr) != 1) Fail();
  }
  void Update(const void* data, std::size_t size) {
    if (EVP_DigestUpdate(context_.get(), data, size) != 1) Fail();
  }
  std::array<std::uint8_t, 16> Finish() {
    std::array<std::uint8_t, 16> digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context_.get(), digest.data(), &size) != 1 || size != digest.size()) Fail();
    return digest;
  }

 private:
  [[noreturn]] static void Fail() { throw InvalidOperationException("The MD5 digest could not be computed"); }
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
};

}  // namespace

std::array<std::uint8_t, 16> Md5(std::span<const std::uint8_t> data) {
  Digest digest;
  digest.Update(data.data(), data.size());
  return digest.Finish();
}

std::string Md5Hex(std::span<const std::uint8_t> data) { return HexLower(Md5(data)); }

std::string Md5Hex(std::string_view text) {
  return Md5Hex(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string Md5HexOfFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw IOException(fmt::format("File {} cannot be read", file.string()));
  Digest digest;
  std::vector<char> block(kFileBlock);
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    digest.Update(block.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) throw IOException(fmt::format("File {} could not be read to its end", file.string()));
  return HexLower(digest.Finish());
}

std::string HexLower(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

}  // namespace kova::platform
