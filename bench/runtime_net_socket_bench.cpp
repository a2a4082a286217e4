// The game socket over loopback against the test game server: frames per second delivered to
// the read callback with the main loop stepped unpaced, and the delivery latency (the server's
// write to the read callback on the main thread) with frames sent one at a time, median and
// 99th percentile, beside a bare asio client reading the same frames on its own I/O thread.
#include <benchmark/benchmark.h>

#include <asio.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "foundation/loop_manager.h"
#include "platform/engine.h"
#include "runtime/net/net_socket.h"
#include "tests/support/game_server/game_server.h"

namespace {

using kova::LoopManager;
using kova::Com::KvEngine::Net::NetSocket;
using kova::Com::Net::NetStatus;
using Clock = std::chrono::steady_clock;
namespace wire = kova::testing::wire;
using Byteset = kova::testing::Byteset;
using namespace std::chrono_literals;

constexpr int kLatencyFrames = 2000;

std::int64_t Now() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(); }

// A frame whose body is the send time in nanoseconds, then padding to `size` bytes.
Byteset StampedFrame(std::size_t size) {
  Byteset body(std::max<std::size_t>(size, 8));
  const std::int64_t stamp = Now();
  std::memcpy(body.data(), &stamp, sizeof stamp);
  return wire::Frame(2, body);
}

std::int64_t StampOf(const std::uint8_t* body) {
  std::int64_t stamp;
  std::memcpy(&stamp, body, sizeof stamp);
  return stamp;
}

// A connected socket whose read callback runs `onBody`, and the server's side of it.
struct Connection {
  explicit Connection(NetSocket::ReadCallback onBody) {
    LoopManager::Dispose();
    socket->InitFuncs(std::move(onBody), [this](NetStatus status) { connected = status == NetStatus::Connected; });
    socket->Connect(server.Host(), server.Port());
    while (!connected) LoopManager::Loop();
    socket->StartRecive();
    session = server.WaitForClient();
  }
  ~Connection() {
    socket->Close();
    LoopManager::Dispose();
  }
  kova::platform::Engine engine;
  kova::testing::GameServer server;
  std::shared_ptr<NetSocket> socket = std::make_shared<NetSocket>();
  std::shared_ptr<kova::testing::GameSession> session;
  bool connected = false;
};

void SetPercentiles(benchmark::State& state, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

void BM_SocketFramesPerSecond(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  std::size_t delivered = 0;
  Connection connection([&delivered](std::shared_ptr<kova::ByteArray>) { ++delivered; });
  Byteset batch;
  for (int i = 0; i < 1000; ++i) {
    const Byteset frame = wire::Frame(2, Byteset(size, 'x'));
    batch.insert(batch.end(), frame.begin(), frame.end());
  }
  for (auto _ : state) {
    const std::size_t target = delivered + 20000;
    std::thread writer([&] {
      for (int i = 0; i < 20; ++i) connection.session->Send(batch);
    });
    while (delivered < target) LoopManager::Loop();
    writer.join();
  }
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * 20000), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SocketFramesPerSecond)->Arg(16)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SocketDeliveryLatency(benchmark::State& state) {
  std::vector<double> micros;
  Connection connection([&micros](std::shared_ptr<kova::ByteArray> body) {
    micros.push_back(static_cast<double>(Now() - StampOf(body->Buffer()->data())) / 1000.0);
  });
  for (auto _ : state) {
    micros.clear();
    std::atomic<bool> done{false};
    std::thread writer([&] {
      for (int i = 0; i < kLatencyFrames; ++i) {
        connection.session->Send(StampedFrame(64));
        std::this_thread::sleep_for(50us);
      }
      done = true;
    });
    while (micros.size() < static_cast<std::size_t>(kLatencyFrames)) LoopManager::Loop();
    writer.join();
  }
  SetPercentiles(state, micros);
}
BENCHMARK(BM_SocketDeliveryLatency)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: a bare asio client on its own I/O thread, the latency taken in its read handler.
void BM_BaselineBareAsioLatency(benchmark::State& state) {
  kova::testing::GameServer server;
  asio::io_context io;
  asio::ip::tcp::socket client(io);
  client.connect({asio::ip::make_address("127.0.0.1"), server.Port()});
  client.set_option(asio::ip::tcp::no_delay(true));
  auto session = server.WaitForClient();
  std::vector<double> micros;
  std::vector<std::uint8_t> buffer(4096);
  Byteset pending;
  std::function<void()> read = [&] {
    client.async_read_some(asio::buffer(buffer), [&](const asio::error_code& error, std::size_t got) {
      if (error) return;
      pending.insert(pending.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
      const std::int64_t now = Now();
      std::size_t at = 0;
      while (pending.size() - at >= 4 + 1 + 64) {
        micros.push_back(static_cast<double>(now - StampOf(pending.data() + at + 5)) / 1000.0);
        at += 4 + 1 + 64;
      }
      pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
      if (micros.size() < static_cast<std::size_t>(kLatencyFrames)) read();
    });
  };
  for (auto _ : state) {
    micros.clear();
    read();
    std::thread reader([&io] {
      io.restart();
      io.run();
    });
    for (int i = 0; i < kLatencyFrames; ++i) {
      session->Send(StampedFrame(64));
      std::this_thread::sleep_for(50us);
    }
    reader.join();
  }
  SetPercentiles(state, micros);
}
BENCHMARK(BM_BaselineBareAsioLatency)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
