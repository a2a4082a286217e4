// WebHttp for the scripts: its four operations and `errorMsg` (read and write) on the class
// table. The GET's reply reaches the script function as a table; the POSTs' abort handle is
// not script-facing.
#include "boot/lua/binders.h"
#include "boot/http/web_http.h"
#include "platform/lua.h"
#include "platform/lua/json_stack.h"

namespace kova::boot::lua {

namespace binding = platform::lua;

void BindWebHttp(lua_State* L) {
  platform::DeclareClass<WebHttp>("WebHttp");
  binding::Class<WebHttp>(L, "WebHttp")
      .Static("AsynGet", &WebHttp::AsynGet)
      .Static("HttpPost", [](const std::string& url, const std::string& param, bool isJson) {
        return WebHttp::HttpPost(url, param, isJson);
      })
      .Static("HttpPostReturn", &WebHttp::HttpPostReturn)
      .Static("Upload_Request", &WebHttp::Upload_Request)
      .StaticProperty("TIME_OUT", [] { return WebHttp::TIME_OUT; })
      .StaticProperty("errorMsg", &WebHttp::errorMsg, &WebHttp::SeterrorMsg);
}

}  // namespace kova::boot::lua
