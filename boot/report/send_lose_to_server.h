// SendLoseToServer: posts the event-log documents (loss reports) to the event-log service from
// its own thread, one at a time, at most one per key and run: 100 ms after a post that worked,
// 5000 ms after an empty look or a failure, and never again after the 12th failure of the run.
// SendLose is main-thread; Start/Stop any thread. Stop cuts a wait or a post in flight short
// and never joins from the sender's own thread; the destructor (teardown) joins the thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "foundation/safe_queue.h"
#include "foundation/single.h"
#include "platform/http/http_call.h"
#include "platform/json.h"

namespace kova {

class SendLoseToServer : public Single<SendLoseToServer> {
 public:
  // The endpoint: syscfg "NLog" in debug builds when it is set, else syscfg "Log".
  SendLoseToServer();
  ~SendLoseToServer();

  // Queues `report` unless a report under `key` was queued before in this run.
  void SendLose(const std::string& key, platform::Json report);
  // Starts the thread when it is not running (a stopped sender is not restarted); always logs
  // "SendLoseToServer.Start".
  void Start();
  void Stop();
  // Serialises the report and posts it as JSON; true when the service answered 200.
  bool PostReqToServer(const platform::Json& report);

  const std::string& RouterUrl() const { return _routerUrl; }
  bool IsRunning() const { return _mAsynsend.load(); }

  // The waits after a post that worked and after an empty queue or a failure, in milliseconds
  // (100 and 5000); tests shorten them.
  static void SetWaitsForTests(std::int32_t afterSuccess, std::int32_t afterFailure);
  static void ResetWaits();

 private:
  void AsynSend();
  // One pass: the wait before the next, in milliseconds.
  std::int32_t PostServer();
  // Sleeps up to `milliseconds`; ends early when stopped.
  void Wait(std::int32_t milliseconds);

  SafeQueue<platform::Json> _mData;
  std::thread _mSendThread;
  std::atomic<bool> _mAsynsend{false};
  bool _started = false;  // a stopped sender stays stopped for the run
  std::int32_t _errorTime = 0;  // sender thread only
  std::map<std::string, bool> _sendNameDic;  // main thread only
  std::string _routerUrl;

  std::mutex _wakeLock;  // the waits and the post in flight
  std::condition_variable _wake;
  std::shared_ptr<platform::HttpCall> _post;
};

}  // namespace kova
