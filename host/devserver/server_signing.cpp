/*
 * Reads the signing file into a ServerSigning and checks a request's signature against its router
 * text. Read tests the type of each value before converting it. SignatureMatches rebuilds the
 * signed text from the received parameters and compares its Md5Hex, the helper that also gives the
 * diff package its checksum.
 */
#include "host/devserver/server_signing.h"

#include <openssl/evp.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace kova::devserver {

ServerSigning ServerSigning::Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the signing file " + file.string());
  const auto json = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
  if (!json.is_object()) throw std::runtime_error("the signing file " + file.string() + " is no JSON object");
  ServerSigning signing;
  const auto sign = json.find("RouterSign");
  if (sign == json.end() || !sign->is_string()) throw std::runtime_error("the signing file has no text \"RouterSign\"");
  signing.routerSign = sign->get<std::string>();
  const auto strides = json.find("ScrambleStrides");
  const auto mask = json.find("ScrambleKeyMask");
  // The scramble keys are optional as a pair: if either is absent, the defaults of ScrambleRules
  // stay in place.
  if (strides == json.end() || mask == json.end()) return signing;
  if (!strides->is_array() || !mask->is_number_integer()) {
    throw std::runtime_error("the signing file's \"ScrambleStrides\" or \"ScrambleKeyMask\" is malformed");
  }
  for (const auto& rule : *strides) {
    if (!rule.is_array() || rule.size() != 2 || !rule[0].is_number_integer() || !rule[1].is_number_integer()) {
      throw std::runtime_error("the signing file's \"ScrambleStrides\" is malformed");
    }
    signing.scramble.strides.emplace_back(rule[0].get<std::int32_t>(), static_cast<std::uint8_t>(rule[1].get<int>()));
  }
  signing.scramble.keyMask = static_cast<std::uint8_t>(mask->get<int>());
  return signing;
}

bool SignatureMatches(const QueryParams& params, const std::string& routerSign) {
  // Exactly one of each, so the find() calls below cannot hit end() or pick among duplicates.
  if (params.count("md5") != 1 || params.count("time") != 1) return false;
  // With the signing text S, time=5, b=2 and a=1 this ends as "S5#a|1#b|2": the multimap iterates
  // by key, whatever order the parameters came in.
  std::string text = routerSign + params.find("time")->second;
  for (const auto& [key, value] : params) {
    if (key == "md5" || key == "time") continue;
    text += "#" + key + "|" + value;
  }
  return Md5Hex(text) == params.find("md5")->second;
}

std::string Md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    // High half first: 0xAF gives "af", and MD5's 16 bytes give 32 characters.
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

}  // namespace kova::devserver
