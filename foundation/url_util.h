// UrlUtil: the signed GET address of the update service (the router) and the resource server
// address of a bundle, from the configuration store. A signature is the MD5 of the router
// signing text (SigningSettings), the time stamp and every parameter; each address carries the
// time stamp of its own making. Main thread. Every operation here is script-facing.
#pragma once

#include <map>
#include <string>

namespace kova {

class UrlUtil {
 public:
  // Parameters by name; iteration is the signing order (ascending byte-wise text order).
  using Params = std::map<std::string, std::string>;

  // FormatGetUrl of the shipped Router + "/client_api/GetAgentConfig.php" with the base
  // parameters and apkVersion, resVersion (decimal) and channelID (the SDK's "GET_CHANNEL_ID").
  static std::string GetUpdateUrl();
  // agentName, pfName (GetAllCfg), gameName (GameNameEn), deviceID, oid (GetSysCfg("OID")).
  static Params GetUrlBaseArgv();
  // agentName, pfName and gameName as above.
  static Params GetUrlBaseArgvSpec();
  // url + "?" + the escaped pairs joined by "&" + "&time=" + stamp + "&md5=" + digest, the
  // digest over the signing text, the stamp and "#" + key + "|" + value per pair, unescaped.
  // InvalidOperationException when the signing settings have not been loaded.
  static std::string FormatGetUrl(const std::string& url, const Params& argvLs);
  // `str` read as key=value pairs joined by "&" (parts after a second "=" dropped), then as
  // above. FormatException for a piece without "=", ArgumentException for a repeated key.
  static std::string FormatGetUrl(const std::string& url, const std::string& str);
  // The last address the device's own host name resolves to; IOException when it resolves to
  // none (the platform bridge of boot catches and logs it).
  static std::string GetLocalIp();
  // The first interface's hardware address as upper-case hexadecimal, no separators; "" when
  // there is none. Loopback interfaces (no real hardware address) are passed over; a system
  // that cannot list its interfaces raises IOException.
  static std::string GetMacAddress();
  // resStaticAddr + abName, then "?v=" + the shipped ResVersion unless abName already holds "?v".
  static std::string GetRemoteUrl(const std::string& abName);

  // The router's escaping: a blank becomes "+"; bytes outside 0x20 to 0x7E and the characters
  // @&;:<>=?"'/\!#%+$,{}|^[]` become "%" and two lower-case hexadecimal digits.
  static std::string Escape(const std::string& text);
};

}  // namespace kova
