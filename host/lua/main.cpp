// kova-lua [--frames N] [--limit NAME=VALUE]... [--screenshot FILE.png [--at-frame N]] FILE.lua
// [args...]: runs a Lua file in a fresh engine and Lua state with every layer's types registered
// and classes bound, then steps frames on a virtual clock (1/60 s each) while routines the script started are
// pending, at most N frames (default 1,000,000). With --screenshot it steps at least to frame
// --at-frame (default 1) and writes what the screen shows after it as a PNG (the screen is
// 1334 x 750); a screenshot that cannot be written makes the exit status 1.
// `print` writes its text to standard output as it is; engine console lines, binding warnings
// and notes go to standard error. Exit 0 on success; 1 with the message and traceback on a Lua
// error, on an error reported while frames ran (a failed routine), or when routines are still
// pending at the bound; 2 on a bad command line. `os.exit(code)` ends the run at once. The file's
// folder is the script reader's root (`require("support.check")` reads support/check.lua
// there); the script sees `arg` (arg[0] the file, then the arguments). The client's writable,
// shipped and application data folders are a fresh temporary folder, removed at the end. The
// signing settings come from KOVA_SIGNING when it is set, as the client's configuration load
// takes them (invalid ones end the run); without it, signing an address raises.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/signing_settings.h"
#include "host/layers/every_layer.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/core/limits.h"
#include "platform/engine.h"
#include "platform/lua.h"
#include "platform/platform.h"
#include "platform/render.h"

namespace {

using namespace kova;
namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: kova-lua [--frames N] [--limit NAME=VALUE]... [--screenshot FILE.png [--at-frame N]] FILE.lua [args...]\n";

struct Screenshot {
  std::string path;  // none when empty
  long atFrame = 1;
};
constexpr double kFrameTime = 1.0 / 60;

void Write(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
}

// A fresh folder under the system's temporary folder, removed with its content.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "kova-lua-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw platform::IOException("cannot make a temporary folder");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// `arg` as the stand-alone interpreter gives it.
void SetArguments(lua_State* L, const std::string& file, const std::vector<std::string>& args) {
  lua_createtable(L, static_cast<int>(args.size()), 1);
  lua_pushlstring(L, file.data(), file.size());
  lua_rawseti(L, -2, 0);
  for (std::size_t i = 0; i < args.size(); ++i) {
    lua_pushlstring(L, args[i].data(), args[i].size());
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  lua_setglobal(L, "arg");
}

int Run(const fs::path& file, const std::vector<std::string>& args, long frameBound, const Screenshot& screenshot) {
  ScratchFolder scratch;
  const std::string data = scratch.path().string();
  for (const char* sub : {"data", "appdata", "shipped"}) fs::create_directories(scratch.path() / sub);
  platform::Application::SetWritableDataFolder(data + "/data");
  platform::Application::SetApplicationDataPath(data + "/appdata");
  platform::Application::SetShippedFolderPath(data + "/shipped");
  platform::Console::SetOutput([](platform::LogType, const std::string& text) { Write(stderr, text); });

  bool failed = false;
  platform::LuaBinding::SetLogHooks({
      [](const std::string& text) { Write(stdout, text); },
      [&failed](const std::string& text) {
        failed = true;
        Write(stderr, text);
      },
      [](const std::string& text) { Write(stderr, "warning: " + text); },
      [](const std::string& text) { Write(stderr, text); },
  });
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  platform::LuaBinding::SetScriptReader(std::make_shared<platform::LuaScriptReader>(folder.string()));

  const char* signing = std::getenv(SigningSettings::kEnvironmentVariable);
  if (signing != nullptr && *signing != '\0') SigningSettings::Apply(signing);

  double clock = 0;
  platform::Engine engine;
  engine.SetRealClock([&clock] { return clock; });
  host::RegisterEveryLayer();
  platform::GameObject* runner = platform::GameObject::Create("LuaRunner");
  auto* looper = runner->AddComponent<platform::LuaLooper>();

  int status = 0;
  {
    platform::LuaState state;
    lua_State* L = state.L();
    host::BindEveryLayer(L);
    platform::OpenLuaRoutines(L, *looper);
    looper->SetState(state);
    SetArguments(L, file.string(), args);
    try {
      state.DoFile(file.stem().string());
      long frames = 0;
      const long shotFrame = screenshot.path.empty() ? 0 : screenshot.atFrame;
      while ((platform::PendingLuaRoutines(L) > 0 || frames < shotFrame) && frames < frameBound && !failed) {
        clock += kFrameTime;
        engine.Tick(kFrameTime);
        ++frames;
        if (frames == shotFrame) {
          try {
            platform::WriteScreenPng(screenshot.path);
          } catch (const platform::Exception& e) {
            Write(stderr, "kova-lua: " + e.Message());
            status = 1;
          }
        }
      }
      if (platform::PendingLuaRoutines(L) > 0 && !failed) {
        Write(stderr, "kova-lua: routines still pending after " + std::to_string(frames) + " frames");
        status = 1;
      }
    } catch (const platform::LuaException& e) {
      Write(stderr, e.Message());
      if (!e.Traceback().empty()) Write(stderr, e.Traceback());
      status = 1;
    }
  }
  std::fflush(stdout);
  platform::LuaBinding::SetLogHooks({});
  platform::LuaBinding::SetScriptReader(nullptr);
  return failed ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  long frameBound = 1'000'000;
  std::size_t next = 0;
  Screenshot screenshot;
  auto number = [&](long& out, long least) {
    char* end = nullptr;
    out = std::strtol(words[next + 1].c_str(), &end, 10);
    return end != words[next + 1].c_str() && *end == '\0' && out >= least;
  };
  while (next + 1 < words.size() && words[next].starts_with("--")) {
    bool good = true;
    if (words[next] == "--frames") {
      good = number(frameBound, 0);
    } else if (words[next] == "--at-frame") {
      good = number(screenshot.atFrame, 1);
    } else if (words[next] == "--screenshot") {
      screenshot.path = words[next + 1];
    } else if (words[next] == "--limit") {
      try {
        platform::SetLimit(words[next + 1]);
      } catch (const platform::Exception& e) {
        std::fprintf(stderr, "kova-lua: %s\n%s", e.Message().c_str(), kUsage);
        return 2;
      }
    } else {
      good = false;
    }
    if (!good) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    next += 2;
  }
  if (next >= words.size() || !words[next].ends_with(".lua")) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const fs::path file = words[next];
  if (!fs::is_regular_file(file)) {
    std::fprintf(stderr, "kova-lua: no such file: %s\n", file.c_str());
    return 2;
  }
  try {
    return Run(file, std::vector<std::string>(words.begin() + static_cast<long>(next) + 1, words.end()), frameBound,
               screenshot);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kova-lua: %s\n", kova::platform::DescribeException(e).c_str());
    return 1;
  }
}
