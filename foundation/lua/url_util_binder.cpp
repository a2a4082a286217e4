// UrlUtil for the scripts: every public operation as a function of the table. Parameters cross
// as a table of texts (`UrlUtil.FormatGetUrl(url, {pfName = "p"})`) or as a key=value text
// (`UrlUtil.FormatGetUrl(url, "a=1&b=2")`), chosen by the Lua type; the base parameters come
// back as such a table. Signing before the signing settings are loaded raises.
#include "foundation/lua/binders.h"
#include "foundation/url_util.h"
#include "platform/lua.h"

namespace kova::foundation::lua {

namespace binding = platform::lua;

void BindUrlUtil(lua_State* L) {
  using Params = UrlUtil::Params;
  platform::DeclareClass<UrlUtil>("UrlUtil");
  binding::Class<UrlUtil>(L, "UrlUtil")
      .Static("GetUpdateUrl", &UrlUtil::GetUpdateUrl)
      .Static("GetUrlBaseArgv", &UrlUtil::GetUrlBaseArgv)
      .Static("GetUrlBaseArgvSpec", &UrlUtil::GetUrlBaseArgvSpec)
      .Static("FormatGetUrl", static_cast<std::string (*)(const std::string&, const Params&)>(&UrlUtil::FormatGetUrl))
      .Static("FormatGetUrl",
              static_cast<std::string (*)(const std::string&, const std::string&)>(&UrlUtil::FormatGetUrl))
      .Static("GetLocalIp", &UrlUtil::GetLocalIp)
      .Static("GetMacAddress", &UrlUtil::GetMacAddress)
      .Static("GetRemoteUrl", &UrlUtil::GetRemoteUrl)
      .Static("Escape", &UrlUtil::Escape);
}

}  // namespace kova::foundation::lua
