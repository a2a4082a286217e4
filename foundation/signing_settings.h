// SigningSettings: the texts shared with the update service that sign router addresses, and
// the swap table of Encrypt. They are settings, never literals in the code: the shipped file
// "signing.json" (a JSON object, below) holds them, SystemConfig's load reads it before its
// callback, and the environment variable KOVA_SIGNING, when set, holds the whole file text
// instead (tests). Their values are never logged, and neither is the file's text. Main thread.
//
//   { "RouterSign":    text signing UrlUtil::FormatGetUrl (35 characters for the service),
//     "RouterUrlSign": text signing FileUtils::FormatRouterUrl (23 characters),
//     "SwapTable":     [[32 positions], [32 positions]]: Encrypt::SwapTable, 1 to 64, each once,
//     "AppKey":        the event-log service's application key of this client (17 characters),
//     "ScrambleStrides": [[divisor, stride], ...]: the game socket's stride schedule (below),
//     "ScrambleKeyMask": 0 to 255, the game socket's key mask,
//     "ConsoleAppKey":   the debug console's event-log application key (13 characters),
//     "ClientLogSign":   text signing the debug console's client-log forms (35 characters) }
// The two console texts are optional: without them the console's uploads fail.
// The two scramble settings are shared with the game server and come together or not at all
// (a file may hold neither: scrambled sends then raise); a file with only one is refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/routine.h"

namespace kova {

class SigningSettings {
 public:
  static constexpr std::string_view kFileName = "signing.json";
  static constexpr const char* kEnvironmentVariable = "KOVA_SIGNING";

  // A routine: the settings text from KOVA_SIGNING when it is set, else from `path` (through
  // the URL reader over later frames when it holds "://", else from the disk at once), then
  // Apply. A file that cannot be read or does not hold valid settings gives the Error line
  // "读取签名配置失败：<path>：<reason>" (the reason never quotes the text) and changes nothing.
  static platform::Routine Load(std::string path);
  // Takes every value of `text`, or none: FormatException (without quoting the text) for a
  // text that is no JSON object with two non-empty texts and a valid swap table.
  static void Apply(std::string_view text);

  static bool IsLoaded();
  // InvalidOperationException before the settings have been applied: an address signed with
  // an empty text would only be refused by the service.
  static const std::string& RouterSign();
  static const std::string& RouterUrlSign();
  static const std::string& AppKey();
  // The debug console's texts; InvalidOperationException also when the file has none.
  static const std::string& ConsoleAppKey();
  static const std::string& ClientLogSign();

  // The game socket's outbound scramble. The stride of a sequence number is the stride of the
  // first rule whose divisor divides it; the last rule's divisor is 1, so every number has one.
  // Strides are 1 to 255. InvalidOperationException without scramble settings.
  static bool HasScramble();
  static std::uint8_t ScrambleStride(std::int32_t sequence);
  static std::uint8_t ScrambleKeyMask();

  // No settings and no swap table (tests).
  static void Reset();
};

}  // namespace kova
