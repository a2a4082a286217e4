/*
 * Builds request addresses from configuration values and reads the device's network identity.
 * GetUpdateUrl collects its parameters in layers, from GetUrlBaseArgvSpec through GetUrlBaseArgv
 * to its own three, and hands them to FormatGetUrl, which signs and escapes them. The text
 * overload of FormatGetUrl parses its pairs into the same map and ends in the same signing code.
 * GetRemoteUrl stands apart: it neither signs nor escapes.
 */
#include "foundation/url_util.h"

#include <fmt/format.h>

#include <string_view>

#include "foundation/boot_services.h"
#include "foundation/md5_util.h"
#include "foundation/number_text.h"
#include "foundation/signing_settings.h"
#include "foundation/system_config.h"
#include "foundation/time_util.h"
#include "platform/core/exception.h"
#include "platform/net/network_info.h"

namespace kova {
namespace {

// "%" and "+" must be in this set because Escape gives both a meaning of their own.
constexpr std::string_view kEscaped = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

}  // namespace

std::string UrlUtil::GetUpdateUrl() {
  // The map sorts by key, so the order of the assignments does not affect the address or the
  // signature.
  Params params = GetUrlBaseArgv();
  params["apkVersion"] = std::to_string(SystemConfig::AppVersion());
  params["resVersion"] = std::to_string(SystemConfig::ResVersion());
  params["channelID"] = BootServices::GetString("GET_CHANNEL_ID", "");
  return FormatGetUrl(SystemConfig::GetSysCfg("Router") + "/client_api/GetAgentConfig.php", params);
}

UrlUtil::Params UrlUtil::GetUrlBaseArgv() {
  Params params = GetUrlBaseArgvSpec();
  params["deviceID"] = SystemConfig::deviceId();
  params["oid"] = SystemConfig::GetSysCfg("OID");
  return params;
}

UrlUtil::Params UrlUtil::GetUrlBaseArgvSpec() {
  return {{"agentName", SystemConfig::GetAllCfg("AgentName")},
          {"pfName", SystemConfig::GetAllCfg("PfName")},
          {"gameName", SystemConfig::GetSysCfg("GameNameEn")}};
}

std::string UrlUtil::FormatGetUrl(const std::string& url, const Params& argvLs) {
  // Read once: the time sent and the time signed must be the same text, or the digest would not
  // match the address.
  const std::string stamp = TimeUtil::TimeStamp();
  std::string signedText = SigningSettings::RouterSign() + stamp;
  std::string address = url + "?";
  bool first = true;
  for (const auto& [key, value] : argvLs) {
    if (!first) address += '&';
    first = false;
    // The address takes the escaped form, the digest the raw one. For a = "1 2" and b = "3" the
    // query is "a=1+2&b=3", while "#a|1 2#b|3" is added to the signed text.
    address += Escape(key) + "=" + Escape(value);
    signedText += "#" + key + "|" + value;
  }
  return address + "&time=" + stamp + "&md5=" + Md5Util::CreateMd5(signedText);
}

std::string UrlUtil::FormatGetUrl(const std::string& url, const std::string& str) {
  // Nothing is unescaped here, so the values must arrive raw: "%20" would leave as "%2520".
  Params params;
  for (std::string_view piece : detail::SplitAt(str, '&')) {
    const std::vector<std::string_view> parts = detail::SplitAt(piece, '=');
    if (parts.size() < 2) throw platform::FormatException(fmt::format("\"{}\" is no key=value pair", piece));
    // emplace keeps the first value and reports the repeat, where an assignment would silently
    // overwrite it.
    if (!params.emplace(std::string(parts[0]), std::string(parts[1])).second) {
      throw platform::ArgumentException(fmt::format("The key \"{}\" occurs twice", parts[0]), "str");
    }
  }
  return FormatGetUrl(url, params);
}

std::string UrlUtil::GetLocalIp() { return platform::ResolveHostAddresses(platform::LocalHostName()).back(); }

std::string UrlUtil::GetMacAddress() {
  for (const platform::NetworkInterface& interface : platform::NetworkInterfaces()) {
    if (interface.loopback || interface.hardwareAddress.empty()) continue;
    std::string text;
    // Two digits per byte keep leading zeros: 0A 1B gives "0A1B".
    for (std::uint8_t byte : interface.hardwareAddress) text += fmt::format("{:02X}", byte);
    return text;
  }
  return {};
}

std::string UrlUtil::GetRemoteUrl(const std::string& abName) {
  // A name that brings its own version keeps it; otherwise "ui.ab" with version 12 ends in
  // "ui.ab?v=12".
  if (abName.find("?v") != std::string::npos) return SystemConfig::resStaticAddr() + abName;
  return SystemConfig::resStaticAddr() + abName + "?v=" + SystemConfig::GetSysCfg("ResVersion");
}

std::string UrlUtil::Escape(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so that bytes from 0x80 up compare as large values and print as two digits. UTF-8
    // text is escaped byte by byte: C3 A9 becomes "%c3%a9".
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
      escaped += '+';
    } else if (byte < 0x20 || byte > 0x7E || kEscaped.find(c) != std::string_view::npos) {
      escaped += fmt::format("%{:02x}", byte);
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace kova
