// What kova-devserver shares with the client from its signing file: the router signing text
// that signs the update check, and the game socket's scramble rules. The router's signature is
// checked the way the service checks it: the MD5 of the signing text, the "time" parameter and
// "#key|value" for every other parameter but "md5", in ascending key order. Values are never
// printed.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tests/support/game_server/game_server.h"

namespace kova::devserver {

struct ServerSigning {
  std::string routerSign;
  testing::ScrambleRules scramble;

  // std::runtime_error naming the key at fault (never its value).
  static ServerSigning Read(const std::filesystem::path& file);
};

// Parameters as the server received them (unescaped), by name.
using QueryParams = std::multimap<std::string, std::string>;

// Whether the "md5" parameter signs the others; false when "md5" or "time" is missing or repeated.
bool SignatureMatches(const QueryParams& params, const std::string& routerSign);

// The lower-case hexadecimal MD5 of `bytes`.
std::string Md5Hex(const std::string& bytes);

}  // namespace kova::devserver
