/*
 * Runs many transfers at once on one libcurl multi handle. Add files a transfer as active or
 * refused; Pump lets libcurl work, then hands back the finished, refused and overdue ones with
 * their outcomes, and polls when there are none. The set owns a transfer from Add until it is
 * returned in an Ended pair.
 */
#include "platform/http/transfer_set.h"

#include <algorithm>

namespace kova::platform::http {

void EnsureCurl() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)ready;
}

TransferSet::TransferSet() {
  EnsureCurl();
  multi_ = curl_multi_init();
}

TransferSet::~TransferSet() {
  for (auto& transfer : active_) {
    // A handle must leave the multi handle before it is cleaned up, which active_.clear() does.
    curl_multi_remove_handle(multi_, transfer->Easy());
    transfer->Call().SetWake({});
  }
  active_.clear();
  curl_multi_cleanup(multi_);
}

void TransferSet::SetMaxConnectionsPerHost(long count) {
  curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, count);
}

void TransferSet::Add(std::unique_ptr<Transfer> transfer) {
  if (transfer->Refused() || curl_multi_add_handle(multi_, transfer->Easy()) != CURLM_OK) {
    refused_.push_back(std::move(transfer));
    return;
  }
  // The callback holds `this`, so Remove and the destructor clear it.
  transfer->Call().SetWake([this] { Wake(); });
  active_.push_back(std::move(transfer));
}

std::unique_ptr<Transfer> TransferSet::Remove(Transfer* transfer) {
  // The transfer must be in active_: the result is used without a check for the end.
  const auto it = std::find_if(active_.begin(), active_.end(), [transfer](const auto& t) { return t.get() == transfer; });
  std::unique_ptr<Transfer> owned = std::move(*it);
  active_.erase(it);
  curl_multi_remove_handle(multi_, owned->Easy());
  owned->Call().SetWake({});
  return owned;
}

TransferSet::Ended TransferSet::Pump(std::chrono::milliseconds maxWait) {
  Ended ended;
  for (auto& transfer : refused_) {
    HttpResponse response =
        transfer->Refused() ? *transfer->Refused() : transfer->End(HttpError::Transport, "libcurl refused the request");
    ended.emplace_back(std::move(transfer), std::move(response));
  }
  refused_.clear();

  int running = 0;
  curl_multi_perform(multi_, &running);
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    // Read before Remove, because taking the handle out of the multi handle invalidates `message`.
    const CURLcode code = message->data.result;
    std::unique_ptr<Transfer> owned = Remove(transfer);
    HttpResponse response = owned->Finish(code);
    ended.emplace_back(std::move(owned), std::move(response));
  }
  const auto now = Clock::now();
  std::chrono::milliseconds wait = maxWait;
  for (std::size_t i = 0; i < active_.size();) {
    if (std::optional<HttpResponse> overdue = active_[i]->Overdue(now)) {
      std::unique_ptr<Transfer> owned = Remove(active_[i].get());
      ended.emplace_back(std::move(owned), std::move(*overdue));
      // The next transfer has moved into place i, so i stays.
      continue;
    }
    wait = std::min(wait, active_[i]->UntilDeadline(now, maxWait));
    ++i;
  }
  // Outcomes in hand are returned at once, without waiting.
  if (ended.empty()) curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait.count()), nullptr);
  return ended;
}

TransferSet::Ended TransferSet::AbortAll(const std::string& text) {
  Ended ended;
  while (!active_.empty()) {
    // Taken from the back, so no other entries have to shift.
    std::unique_ptr<Transfer> owned = Remove(active_.back().get());
    HttpResponse response = owned->End(HttpError::Aborted, text);
    ended.emplace_back(std::move(owned), std::move(response));
  }
  return ended;
}

// Ends a poll early; libcurl allows this call from another thread.
void TransferSet::Wake() { curl_multi_wakeup(multi_); }

}  // namespace kova::platform::http
