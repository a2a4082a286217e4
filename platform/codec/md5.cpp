/*
 * Computes MD5 digests of memory or of a file and writes bytes as hexadecimal text. Digest wraps
 * OpenSSL's context in a fixed order: the constructor starts it, Update may run many times, and
 * Finish ends it. The in-memory functions feed it once, while Md5HexOfFile feeds it block by
 * block, which gives the same digest as one pass over the whole content.
 */
#include "platform/codec/md5.h"

#include <fmt/format.h>
#include <openssl/evp.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

constexpr std::size_t kFileBlock = 1024 * 1024;

class Digest {
 public:
  Digest() : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    // OpenSSL can refuse MD5 at run time, as under a FIPS setup, so each result is checked. If
    // this throws, the already built context_ member still frees the context.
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

struct Descriptor {
  explicit Descriptor(int opened) : fd(opened) {}
  // A copy would close the same descriptor twice.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    // The wrapper is built before the result of open is tested, so it can hold -1.
    if (fd >= 0) ::close(fd);
  }
  int fd;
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
  const Descriptor opened(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  const int descriptor = opened.fd;
  if (descriptor < 0) throw IOException(fmt::format("File {} cannot be read: {}", file.string(), std::strerror(errno)));
  ::posix_fadvise(descriptor, 0, 0, POSIX_FADV_SEQUENTIAL);  // a hint: read ahead further
  Digest digest;
  std::vector<char> block(kFileBlock);
  for (;;) {
    const ssize_t n = ::read(descriptor, block.data(), block.size());
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the read before any data came, so the same read is simply tried
      // again.
      if (errno == EINTR) continue;
      throw IOException(fmt::format("File {} could not be read to its end: {}", file.string(), std::strerror(errno)));
    }
    // A read may return less than a full block, so only n bytes count; the rest of the buffer is
    // left from earlier. A file of 2.5 MiB can arrive as 1, 1 and 0.5 MiB, then 0 ends the loop.
    digest.Update(block.data(), static_cast<std::size_t>(n));
  }
  return HexLower(digest.Finish());
}

std::string HexLower(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    // The high half comes first and leading zeros stay: 0x05 becomes "05" and 0xA7 becomes "a7".
    text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

}  // namespace kova::platform
