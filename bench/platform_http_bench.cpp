// HTTP on loopback: 1,000 small GETs through platform/http.h (all in flight on the HTTP worker,
// completions posted to the main-thread queue pumped in a tight loop; and one after another on
// the calling thread) against libcurl's easy interface doing the same requests one after another
// with the same connection policy ("Connection: close", no reuse). Then one engine frame while
// 20 requests wait in flight against the same frame with none.
#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <vector>

#include "http_server/local_http_server.h"
#include "platform/core/main_thread_queue.h"
#include "platform/engine.h"
#include "platform/http.h"

namespace {

using namespace kova::platform;
using kova::testing::LocalHttpServer;

constexpr int kRequests = 1000;

LocalHttpServer& Server() {
  static LocalHttpServer* server = [] {
    auto* s = new LocalHttpServer();  // lives for the program: benchmarks share it
    s->Reply("/small", 200, R"({"ok":1})");
    s->StallBeforeHeaders("/stall", std::chrono::seconds(60), "{}");
    return s;
  }();
  return *server;
}

HttpRequest Small() {
  HttpRequest request;
  request.url = Server().Url("/small");
  return request;
}

// The worker's connection limit queues the rest inside libcurl; the test server's listen backlog
// is small, so a thousand connections at once would be refused by the server, not the client.
void BM_HttpClientStartAllInFlight(benchmark::State& state) {
  const HttpRequest request = Small();
  HttpClient::SetMaxConnectionsPerHost(state.range(0));
  for (auto _ : state) {
    int done = 0;
    for (int i = 0; i < kRequests; ++i) {
      HttpClient::Start(request, [&done](HttpResponse response) {
        MainThreadQueue::Post([&done, ok = response.Ok()] { done += ok ? 1 : 1000000; });
      });
    }
    while (done < kRequests) MainThreadQueue::RunPending();
    if (done != kRequests) state.SkipWithError("a request failed");
  }
  HttpClient::SetMaxConnectionsPerHost(512);
  state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_HttpClientStartAllInFlight)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HttpClientSendOneAfterAnother(benchmark::State& state) {
  const HttpRequest request = Small();
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      if (!HttpClient::Send(request).Ok()) state.SkipWithError("a request failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_HttpClientSendOneAfterAnother)->Unit(benchmark::kMillisecond)->Iterations(5);

std::size_t Discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

void BM_BaselineCurlEasy(benchmark::State& state) {
  const std::string url = Server().Url("/small");
  for (auto _ : state) {
    for (int i = 0; i < kRequests; ++i) {
      CURL* easy = curl_easy_init();
      curl_slist* headers = curl_slist_append(nullptr, "Connection: close");
      curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
      curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
      curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
      if (curl_easy_perform(easy) != CURLE_OK) state.SkipWithError("a request failed");
      curl_slist_free_all(headers);
      curl_easy_cleanup(easy);
    }
  }
  state.SetItemsProcessed(state.iterations() * kRequests);
}
BENCHMARK(BM_BaselineCurlEasy)->Unit(benchmark::kMillisecond)->Iterations(5);

struct Idle : Behaviour {
 protected:
  void Update() override {}
};

// A frame of 1,000 idle components, with `inFlight` requests waiting on the HTTP worker.
void Frame(benchmark::State& state, int inFlight) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) GameObject::Create("idle")->AddComponent<Idle>();
  HttpRequest stalled;
  stalled.url = Server().Url("/stall");
  std::atomic<int> ended{0};
  std::vector<std::shared_ptr<HttpCall>> calls;
  for (int i = 0; i < inFlight; ++i) calls.push_back(HttpClient::Start(stalled, [&ended](HttpResponse) { ++ended; }));
  engine.Tick(1.0 / 60);
  for (auto _ : state) engine.Tick(1.0 / 60);
  for (auto& call : calls) call->Abort();
  while (ended < inFlight) std::this_thread::yield();
}

void BM_FrameWith20RequestsInFlight(benchmark::State& state) { Frame(state, 20); }
BENCHMARK(BM_FrameWith20RequestsInFlight);

void BM_BaselineIdleFrame(benchmark::State& state) { Frame(state, 0); }
BENCHMARK(BM_BaselineIdleFrame);

}  // namespace

BENCHMARK_MAIN();
