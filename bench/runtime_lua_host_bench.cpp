// The Lua host against the bare script runner, in one binary: host start to "Main.main" on the
// sample's loose scripts (the editor road) against what kova-lua does for an empty script (a
// fresh engine and state, every layer bound, the script run); DoDispatcher with a text against
// a raw lua_pcall of the same cached function; and the resident size of a fresh process idle
// after start-up on the sample against kova-lua on an empty script (counters, in kB).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "debugtools/debugtools.h"
#include "foundation/foundation.h"
#include "host/layers/every_layer.h"
#include "modules/modules.h"
#include "platform/console.h"
#include "platform/engine.h"
#include "platform/lua.h"
#include "runtime/luahost/lua_engine.h"
#include "runtime/luahost/lua_host_seams.h"

extern char** environ;

namespace {

using namespace kova;
namespace fs = std::filesystem;

fs::path SelfPath() { return fs::read_symlink("/proc/self/exe"); }
// build/bench/<this> → the worktree's sample scripts and build/host/kova-lua.
fs::path SampleScripts() { return SelfPath().parent_path().parent_path().parent_path() / "sample" / "bundles" / "lua"; }
fs::path KovaLua() { return SelfPath().parent_path().parent_path() / "host" / "kova-lua"; }

void SetUpProcess() {
  platform::Console::SetOutput([](platform::LogType, const std::string&) {});
  host::RegisterEveryLayer();
  LuaHostSeams::bindUpperLayers = [](lua_State* L) {
    modules::BindLua(L);
    debugtools::BindLua(L);
  };
  GLog::SetLogLevel(LogShowType::Editor, LogLevel::None);
  GLog::SetLogLevel(LogShowType::WriteFile, LogLevel::None);
}

void StartHostOnSample(platform::GameObject* parent) {
  SystemConfig::SetIsLuaFromAb(false);
  SystemConfig::SetLuaFilePathPackIn(SampleScripts().string());
  LuaEngine::Instance()->InitEngine(parent);
}

void BM_HostStartToMainMain(benchmark::State& state) {
  for (auto _ : state) {
    platform::Engine engine;
    StartHostOnSample(platform::GameObject::Create("KovaGame"));
    if (LuaEngine::Instance()->GetTable("Main") == std::nullopt) state.SkipWithError("the sample did not start");
    state.PauseTiming();
    LuaEngine::Instance()->DestroyClient(true, nullptr);
    LuaEngine::DestroyInstance();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HostStartToMainMain)->Unit(benchmark::kMillisecond);

// What kova-lua does for an empty script.
void BM_BareRunnerEmptyScript(benchmark::State& state) {
  for (auto _ : state) {
    platform::Engine engine;
    auto* looper = platform::GameObject::Create("LuaRunner")->AddComponent<platform::LuaLooper>();
    platform::LuaState lua;
    host::BindEveryLayer(lua.L());
    platform::OpenLuaRoutines(lua.L(), *looper);
    looper->SetState(lua);
    lua.DoString("");
    state.PauseTiming();
    platform::Object::DestroyImmediate(looper);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareRunnerEmptyScript)->Unit(benchmark::kMillisecond);

constexpr int kCallsPerLoop = 1000;
constexpr const char* kDispatchMain =
    "Main = {} function Main.main() end count = 0 Dispatcher = {dispatch = function(name, text) count = count + 1 end}";

// A host started on a one-line Dispatcher, for the call benchmarks.
class DispatchHost {
 public:
  DispatchHost() {
    std::ofstream(folder_ / "Main.lua") << kDispatchMain;
    SystemConfig::SetIsLuaFromAb(false);
    SystemConfig::SetLuaFilePathPackIn(folder_.string());
    LuaEngine::Instance()->InitEngine(platform::GameObject::Create("KovaGame"));
  }
  ~DispatchHost() {
    LuaEngine::Instance()->DestroyClient(true, nullptr);
    LuaEngine::DestroyInstance();
    fs::remove_all(folder_);
  }
  lua_State* L() const { return LuaEngine::Instance()->currClient()->luaState()->L(); }

 private:
  platform::Engine engine_;
  fs::path folder_ = fs::temp_directory_path() / ("kova-dispatch-bench-" + std::to_string(::getpid()));
  bool made_ = fs::create_directories(folder_);
};

void BM_DoDispatcherText(benchmark::State& state) {
  DispatchHost host;
  const std::string name = "PLAY_KOVA_UI_AUDIO";
  const std::string text = "click";
  LuaEngine& engine = *LuaEngine::Instance();
  for (auto _ : state) {
    for (int i = 0; i < kCallsPerLoop; ++i) engine.DoDispatcher(name, text);
  }
  state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}
BENCHMARK(BM_DoDispatcherText);

// Raw pcalls of the same function, kept in the registry: without a message handler, or with
// one standing on the stack, as the binding keeps one for the traceback of a failed call.
void RawPcalls(benchmark::State& state, bool withHandler) {
  DispatchHost host;
  lua_State* L = host.L();
  const std::string name = "PLAY_KOVA_UI_AUDIO";
  const std::string text = "click";
  lua_getglobal(L, "Dispatcher");
  lua_getfield(L, -1, "dispatch");
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);
  int handler = 0;
  if (withHandler) {
    lua_getglobal(L, "debug");
    lua_getfield(L, -1, "traceback");
    lua_remove(L, -2);
    handler = lua_gettop(L);
  }
  for (auto _ : state) {
    for (int i = 0; i < kCallsPerLoop; ++i) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
      lua_pushlstring(L, name.data(), name.size());
      lua_pushlstring(L, text.data(), text.size());
      if (lua_pcall(L, 2, 0, handler) != 0) lua_pop(L, 1);
    }
  }
  if (withHandler) lua_pop(L, 1);
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
  state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}

void BM_RawPcallOfTheCachedFunction(benchmark::State& state) { RawPcalls(state, false); }
BENCHMARK(BM_RawPcallOfTheCachedFunction);
void BM_RawPcallWithAHandler(benchmark::State& state) { RawPcalls(state, true); }
BENCHMARK(BM_RawPcallWithAHandler);

// ---- resident size of fresh processes ----

long ResidentKB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

// Runs a program and reads the number it prints last; -1 on a failure.
long RunForNumber(const std::vector<std::string>& args) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  if (spawned != 0) return -1;
  int status = 0;
  ::waitpid(pid, &status, 0);
  const std::size_t last = text.find_last_of("0123456789");
  if (last == std::string::npos) return -1;
  const std::size_t first = text.find_last_not_of("0123456789", last);
  return std::stol(text.substr(first == std::string::npos ? 0 : first + 1, last - (first == std::string::npos ? 0 : first + 1) + 1));
}

void BM_IdleResidentSize(benchmark::State& state) {
  const fs::path script = fs::temp_directory_path() / ("kova-rss-" + std::to_string(::getpid()) + ".lua");
  std::ofstream(script) << "for line in io.lines('/proc/self/status') do "
                           "local kb = line:match('^VmRSS:%s*(%d+)') if kb then print(kb) end end";
  long host = 0;
  long runner = 0;
  for (auto _ : state) {
    host = RunForNumber({SelfPath().string(), "--idle-host-rss"});
    runner = RunForNumber({KovaLua().string(), script.string()});
  }
  fs::remove(script);
  if (host <= 0 || runner <= 0) state.SkipWithError("a child process failed");
  state.counters["host_kB"] = static_cast<double>(host);
  state.counters["kova_lua_kB"] = static_cast<double>(runner);
  state.counters["ratio"] = runner > 0 ? static_cast<double>(host) / static_cast<double>(runner) : 0;
}
BENCHMARK(BM_IdleResidentSize)->Iterations(1)->Unit(benchmark::kMillisecond);

// The child of BM_IdleResidentSize: the host started on the sample, a few idle frames, its size.
int IdleHostResidentSize() {
  platform::Engine engine;
  StartHostOnSample(platform::GameObject::Create("KovaGame"));
  for (int i = 0; i < 10; ++i) engine.Tick(1.0 / 60);
  std::printf("%ld\n", ResidentKB());
  LuaEngine::Instance()->DestroyClient(true, nullptr);
  LuaEngine::DestroyInstance();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  SetUpProcess();
  if (argc == 2 && std::string(argv[1]) == "--idle-host-rss") return IdleHostResidentSize();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
