// Inside the HTTP client: one request bound to its libcurl easy handle, with the deadlines the
// request's time-outs give and the outcome its callbacks and libcurl report. Used by one thread
// at a time (the one whose multi handle drives it).
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/http/http_call.h"
#include "platform/http/http_client.h"
#include "platform/http/http_request.h"
#include "platform/http/http_response.h"

namespace kova::platform::http {

using Clock = std::chrono::steady_clock;

class Transfer {
 public:
  // `trustedCertificates`: a PEM file of authorities, "" for the system's.
  Transfer(HttpRequest request, std::shared_ptr<HttpCall> call, const std::string& trustedCertificates);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  CURL* Easy() const { return easy_; }
  HttpCall& Call() const { return *call_; }
  // A request refused before it started (a bad address): its outcome, else none.
  const std::optional<HttpResponse>& Refused() const { return refused_; }

  // The failure that must end the request now (an abort, a passed deadline), else none.
  std::optional<HttpResponse> Overdue(Clock::time_point now);
  // How long until the next deadline (at most `cap`).
  std::chrono::milliseconds UntilDeadline(Clock::time_point now, std::chrono::milliseconds cap) const;
  // The outcome once libcurl has ended the exchange with `code`.
  HttpResponse Finish(CURLcode code);
  HttpResponse End(HttpError error, std::string text);

  HttpClient::Completion onDone;  // asynchronous requests only

 private:
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnRead(char* buffer, std::size_t size, std::size_t count, void* self);
  void Configure(const std::string& trustedCertificates);
  bool DeliverHead();
  void Fail(HttpError error, std::string text);

  HttpRequest request_;
  std::shared_ptr<HttpCall> call_;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  std::optional<HttpResponse> refused_;

  HttpResponse response_;
  long currentStatus_ = 0;       // of the reply whose headers are arriving
  bool currentHasLocation_ = false;
  bool headersComplete_ = false;  // the final reply's headers are in
  bool headDelivered_ = false;
  Clock::time_point started_;
  Clock::time_point lastActivity_;  // the start, the last byte sent, then the last body byte
  std::optional<HttpResponse> failure_;  // decided inside a callback
};

}  // namespace kova::platform::http
