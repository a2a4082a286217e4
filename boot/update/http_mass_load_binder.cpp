// HttpMassLoad and HttpLoaderVO for the scripts: the downloader's operations on the class table,
// the task's constructor, operations and members.
#include "boot/lua/binders.h"
#include "boot/update/http_mass_load.h"
#include "platform/lua.h"

namespace kova::boot::lua {

namespace binding = platform::lua;

// Scripts get the queue operations and the task's settings, but not shareKey, the loader's result
// handlers or Reset, which stay on the native side. A script can therefore fill in a task and
// queue it, while grouping and retry order remain under the downloader's control.
void BindHttpMassLoad(lua_State* L) {
  platform::DeclareClass<HttpLoaderVO>("HttpLoaderVO");
  // Members bound with Field are reached directly through their member pointers. Among the
  // properties, TotalSize is given a getter and a setter, while fileName, localPath, CurSize and
  // url are given a getter alone. A script sets the addresses through SetMainAndExtraUrl, and has
  // to do so before Load, which groups tasks by url().
  binding::Class<HttpLoaderVO>(L, "HttpLoaderVO")
      .Constructor<>()
      .Method("SetMainAndExtraUrl", &HttpLoaderVO::SetMainAndExtraUrl)
      .Method("ChangeToExtraUrl", &HttpLoaderVO::ChangeToExtraUrl)
      .Method("ReduceTryTimes", &HttpLoaderVO::ReduceTryTimes)
      .Method("ResetTryTimes", &HttpLoaderVO::ResetTryTimes)
      .Method("IsCheckTryTimesOk", &HttpLoaderVO::IsCheckTryTimesOk)
      .Method("ReshProgress", &HttpLoaderVO::ReshProgress)
      .Method("DownCompleteCheckMd5", &HttpLoaderVO::DownCompleteCheckMd5)
      .Field("version", &HttpLoaderVO::version)
      .Field("mLab", &HttpLoaderVO::mLab)
      .Field("md5", &HttpLoaderVO::md5)
      .Field("FailType", &HttpLoaderVO::FailType)
      .Field("downFileLgth", &HttpLoaderVO::downFileLgth)
      .Field("level", &HttpLoaderVO::level)
      .Field("onComplete", &HttpLoaderVO::onComplete)
      .Field("onProgress", &HttpLoaderVO::onProgress)
      .Field("onFail", &HttpLoaderVO::onFail)
      .Property("TotalSize", &HttpLoaderVO::TotalSize, &HttpLoaderVO::SetTotalSize)
      .Property("fileName", &HttpLoaderVO::fileName)
      .Property("localPath", &HttpLoaderVO::localPath)
      .Property("CurSize", &HttpLoaderVO::CurSize)
      .Property("url", &HttpLoaderVO::url);
  platform::DeclareClass<HttpMassLoad>("HttpMassLoad");
  // Load is overloaded, so its plain address would be ambiguous; a lambda for each signature picks
  // the overload. The level constants are wrapped in lambdas too, because StaticProperty is given
  // something to call, as with UseCout.
  binding::Class<HttpMassLoad>(L, "HttpMassLoad")
      .Static("Load", [](std::shared_ptr<HttpLoaderVO> vo) { HttpMassLoad::Load(std::move(vo)); })
      .Static("Load", [](const std::string& url, std::function<void()> onComplete,
                         HttpLoaderVO::ProgressAction onProgress, HttpLoaderVO::FailAction onFail,
                         std::int32_t level) { HttpMassLoad::Load(url, onComplete, onProgress, onFail, level); })
      .Static("Clear", &HttpMassLoad::Clear)
      .Static("Pause", &HttpMassLoad::Pause)
      .Static("Resume", &HttpMassLoad::Resume)
      .Static("IsPauseState", &HttpMassLoad::IsPauseState)
      .Static("IsDataNetWork", &HttpMassLoad::IsDataNetWork)
      .Static("IsWiFi", &HttpMassLoad::IsWiFi)
      .Static("IsNetReachable", &HttpMassLoad::IsNetReachable)
      .StaticProperty("UseCout", &HttpMassLoad::UseCout)
      .StaticProperty("LEVEL0", [] { return HttpMassLoad::LEVEL0; })
      .StaticProperty("LEVEL1", [] { return HttpMassLoad::LEVEL1; })
      .StaticProperty("LEVEL2", [] { return HttpMassLoad::LEVEL2; })
      .StaticProperty("LEVEL3", [] { return HttpMassLoad::LEVEL3; })
      .StaticProperty("LEVEL4", [] { return HttpMassLoad::LEVEL4; });
}

}  // namespace kova::boot::lua
