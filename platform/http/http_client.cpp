#include "platform/http/http_client.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "platform/core/exception.h"
#include "platform/core/main_thread_queue.h"
#include "platform/http/transfer_set.h"

namespace kova::platform {
namespace {

using http::Transfer;
using http::TransferSet;

// The longest a driver sleeps before it looks at aborts and deadlines again; an abort or a new
// request wakes it at once.
constexpr std::chrono::milliseconds kPollCap{200};

struct Settings {
  std::mutex lock;
  long maxPerHost = 512;
  std::string trustedCertificates;
};

Settings& settings() {
  static Settings s;
  return s;
}

std::string TrustedCertificates() {
  std::lock_guard guard(settings().lock);
  return settings().trustedCertificates;
}

void Complete(Transfer& transfer, HttpResponse response) {
  if (!transfer.onDone) return;
  try {
    transfer.onDone(std::move(response));
  } catch (...) {
    Console::ReportCurrentException();
  }
}

// The HTTP worker: one thread and one multi handle for every asynchronous request.
class Worker {
 public:
  Worker() : thread_([this] { Run(); }) {}
  ~Worker() {
    stop_.store(true);
    set_.Wake();
    thread_.join();
  }

  void Submit(std::unique_ptr<Transfer> transfer) {
    // Until it gets a place, an abort of the request only marks that a waiting one ended.
    transfer->Call().SetWake([this] {
      waitingAborted_.store(true);
      set_.Wake();
    });
    {
      std::lock_guard guard(lock_);
      incoming_.push_back(std::move(transfer));
    }
    set_.Wake();
  }
  void LimitChanged() {
    limitChanged_.store(true);
    set_.Wake();
  }

 private:
  void Run() {
    while (!stop_.load()) {
      if (limitChanged_.exchange(false)) {
        std::lock_guard guard(settings().lock);
        limit_ = static_cast<std::size_t>(std::max(1L, settings().maxPerHost));
        set_.SetMaxConnectionsPerHost(settings().maxPerHost);
      }
      {
        // Beyond the limit requests wait here, in order, rather than in libcurl's own pending
        // list, which it walks on every pass.
        std::lock_guard guard(lock_);
        while (!incoming_.empty() && set_.ActiveCount() < limit_) {
          set_.Add(std::move(incoming_.front()));
          incoming_.pop_front();
        }
      }
      for (auto& [transfer, response] : set_.Pump(kPollCap)) Complete(*transfer, std::move(response));
      AbortWaiting();
    }
    std::deque<std::unique_ptr<Transfer>> incoming;
    {
      std::lock_guard guard(lock_);
      incoming.swap(incoming_);
    }
    for (auto& transfer : incoming) Complete(*transfer, transfer->End(HttpError::Aborted, "the HTTP client shut down"));
    for (auto& [transfer, response] : set_.AbortAll("the HTTP client shut down")) Complete(*transfer, std::move(response));
  }

  // Requests still waiting for a free place that were aborted end at once.
  void AbortWaiting() {
    if (!waitingAborted_.exchange(false)) return;
    std::vector<std::unique_ptr<Transfer>> aborted;
    {
      std::lock_guard guard(lock_);
      for (auto it = incoming_.begin(); it != incoming_.end();) {
        if ((*it)->Call().IsAborted()) {
          aborted.push_back(std::move(*it));
          it = incoming_.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (auto& transfer : aborted) Complete(*transfer, transfer->End(HttpError::Aborted, "the request was aborted"));
  }

  TransferSet set_;
  std::mutex lock_;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  std::size_t limit_ = 512;
  std::atomic<bool> waitingAborted_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> limitChanged_{true};
  std::thread thread_;
};

struct WorkerSlot {
  std::mutex lock;
  std::unique_ptr<Worker> worker;
};

WorkerSlot& slot() {
  // Made after the main-thread queue, so the worker is joined before that queue goes away.
  MainThreadQueue::Pending();
  static WorkerSlot s;
  return s;
}

}  // namespace

std::shared_ptr<HttpCall> HttpClient::Start(HttpRequest request, Completion onDone) {
  auto call = std::make_shared<HttpCall>();
  auto transfer = std::make_unique<Transfer>(std::move(request), call, TrustedCertificates());
  transfer->onDone = std::move(onDone);
  WorkerSlot& s = slot();
  std::lock_guard guard(s.lock);
  if (!s.worker) s.worker = std::make_unique<Worker>();
  s.worker->Submit(std::move(transfer));
  return call;
}

HttpResponse HttpClient::Send(HttpRequest request, std::shared_ptr<HttpCall> call) {
  TransferSet set;
  set.Add(std::make_unique<Transfer>(std::move(request), std::move(call), TrustedCertificates()));
  for (;;) {
    TransferSet::Ended ended = set.Pump(kPollCap);
    if (!ended.empty()) return std::move(ended.front().second);
  }
}

void HttpClient::SetMaxConnectionsPerHost(long count) {
  {
    std::lock_guard guard(settings().lock);
    settings().maxPerHost = count;
  }
  WorkerSlot& s = slot();
  std::lock_guard guard(s.lock);
  if (s.worker) s.worker->LimitChanged();
}

void HttpClient::SetTrustedCertificates(std::string pemPath) {
  std::lock_guard guard(settings().lock);
  settings().trustedCertificates = std::move(pemPath);
}

void HttpClient::Shutdown() {
  std::unique_ptr<Worker> worker;
  {
    WorkerSlot& s = slot();
    std::lock_guard guard(s.lock);
    worker = std::move(s.worker);
  }
  worker.reset();
}

}  // namespace kova::platform
