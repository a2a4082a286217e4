// Inside the HTTP client: a libcurl multi handle and the transfers it drives. Pump() moves
// every transfer on, ends the ones that finished, were aborted or passed a deadline, and
// waits for network activity when none ended. One thread drives a set; Wake() is any thread's.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "platform/http/transfer.h"

namespace kova::platform::http {

class TransferSet {
 public:
  using Ended = std::vector<std::pair<std::unique_ptr<Transfer>, HttpResponse>>;

  TransferSet();
  ~TransferSet();  // drops what is still active without outcomes
  TransferSet(const TransferSet&) = delete;
  TransferSet& operator=(const TransferSet&) = delete;

  void SetMaxConnectionsPerHost(long count);
  // A transfer refused before it started ends in the next Pump.
  void Add(std::unique_ptr<Transfer> transfer);
  Ended Pump(std::chrono::milliseconds maxWait);
  // Ends every active transfer with Aborted.
  Ended AbortAll(const std::string& text);
  void Wake();
  bool Empty() const { return active_.empty() && refused_.empty(); }
  std::size_t ActiveCount() const { return active_.size(); }

 private:
  std::unique_ptr<Transfer> Remove(Transfer* transfer);

  CURLM* multi_;
  std::vector<std::unique_ptr<Transfer>> active_;
  std::vector<std::unique_ptr<Transfer>> refused_;
};

// libcurl's process set-up, done once before the first handle.
void EnsureCurl();

}  // namespace kova::platform::http
