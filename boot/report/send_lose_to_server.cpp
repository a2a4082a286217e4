/*
 * Delivers queued loss reports to one HTTP endpoint from a background thread. SendLose filters
 * repeated keys and fills the queue; Start launches a loop that alternates PostServer, which takes
 * and posts one report, with Wait, whose length PostServer returned. Stop clears the run flag,
 * then wakes the wait and aborts the post, which it finds through _wakeLock.
 */
#include "boot/report/send_lose_to_server.h"

#include "boot/http/web_http.h"
#include "foundation/glog.h"
#include "foundation/system_config.h"

namespace kova {
namespace {

constexpr std::int32_t kAfterSuccess = 100;
constexpr std::int32_t kAfterFailure = 5000;
constexpr std::int32_t kMaxFailures = 12;

std::atomic<std::int32_t> gAfterSuccess{kAfterSuccess};
std::atomic<std::int32_t> gAfterFailure{kAfterFailure};

}  // namespace

SendLoseToServer::SendLoseToServer() {
  const std::string debugEndpoint = SystemConfig::GetSysCfg("NLog");
  _routerUrl = SystemConfig::IsDebug() && !debugEndpoint.empty() ? debugEndpoint : SystemConfig::GetSysCfg("Log");
}

SendLoseToServer::~SendLoseToServer() {
  Stop();
  if (_mSendThread.joinable()) _mSendThread.join();
}

void SendLoseToServer::SendLose(const std::string& key, platform::Json report) {
  if (_sendNameDic.contains(key)) return;
  _sendNameDic[key] = true;
  _mData.Enqueue(std::move(report));
}

void SendLoseToServer::Start() {
  if (!_started) {
    _started = true;
    // Set before the thread exists: AsynSend tests the flag first and would return at once if it
    // were still false.
    _mAsynsend = true;
    _mSendThread = std::thread([this] { AsynSend(); });
  }
  GLog::Info("SendLoseToServer.Start");
}

void SendLoseToServer::Stop() {
  _mAsynsend = false;
  std::shared_ptr<platform::HttpCall> post;
  {
    // Taken after the flag is cleared, so Wait either sees false or is already waiting and gets
    // the notify. Likewise PostReqToServer either sees the flag or has left its call here to be
    // aborted.
    std::lock_guard guard(_wakeLock);
    post = _post;
  }
  _wake.notify_all();
  if (post) post->Abort();
}

bool SendLoseToServer::PostReqToServer(const platform::Json& report) {
  auto call = std::make_shared<platform::HttpCall>();
  {
    std::lock_guard guard(_wakeLock);
    if (!_mAsynsend) return false;  // stopped meanwhile: abandon before the post starts
    _post = call;
  }
  const bool ok = WebHttp::HttpPost(_routerUrl, platform::DumpJson(report), true, call);
  std::lock_guard guard(_wakeLock);
  _post.reset();
  return ok;
}

void SendLoseToServer::AsynSend() {
  while (_mAsynsend) Wait(PostServer());
}

std::int32_t SendLoseToServer::PostServer() {
  platform::Json report;
  if (!_mData.TryDequeue(report)) return gAfterFailure;
  if (PostReqToServer(report)) return gAfterSuccess;
  // A success does not reset the count. It is 0 at the first failure and 11 at the twelfth, where
  // 11 >= 11 stops the sender without requeuing that report; the 0 returned then means no further
  // wait.
  if (_errorTime++ >= kMaxFailures - 1) {
    Stop();
    return 0;
  }
  _mData.Enqueue(std::move(report));
  return gAfterFailure;
}

void SendLoseToServer::Wait(std::int32_t milliseconds) {
  std::unique_lock guard(_wakeLock);
  _wake.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return !_mAsynsend; });
}

void SendLoseToServer::SetWaitsForTests(std::int32_t afterSuccess, std::int32_t afterFailure) {
  gAfterSuccess = afterSuccess;
  gAfterFailure = afterFailure;
}

void SendLoseToServer::ResetWaits() { SetWaitsForTests(kAfterSuccess, kAfterFailure); }

}  // namespace kova
