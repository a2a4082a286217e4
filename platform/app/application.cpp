/*
 * Keeps the application's values in one State behind one mutex; getters and setters reach it
 * through short lambdas passed to Locked. Getters hand back copies, so a caller holds no reference
 * into the guarded data. Work that needs several values or calls outside code, such as quit hooks
 * and the console, happens after the lock is released. Quit latches a flag that stays set until
 * Reset.
 */
#include "platform/app/application.h"

#include <mutex>
#include <utility>

#include "platform/console.h"

namespace kova::platform {
namespace {

constexpr const char* kEngineVersion = "kova-platform 1.0";

// These initializers are the defaults of a fresh application: Reset assigns State{}, so a new
// field needs its default here.
struct State {
  PlatformKind platform = PlatformKind::Android;
  std::string writable;
  std::string shipped;
  std::string appData;
  Reachability reachability = Reachability::LocalNetwork;
  bool quitRequested = false;
  // A vector of pairs instead of a map keeps registration order; keys are compared by address and
  // not dereferenced.
  std::vector<std::pair<const void*, std::function<void()>>> quitHooks;
  std::vector<std::string> openedUrls;
  int targetFrameRate = -1;
  bool playing = true;
  std::string productName = "kova-client";
  std::string version = "1.0.0";
  std::string companyName = "Kovaline";
};

std::mutex& lock() {
  static std::mutex instance;
  return instance;
}

State& state() {
  static State instance;
  return instance;
}

// Runs f while holding the lock. The plain auto return type copies the result before the guard is
// released. f must not call another Application function that locks, because std::mutex is not
// recursive.
template <class F>
auto Locked(F&& f) {
  std::lock_guard guard(lock());
  return f(state());
}

// "/a/b/" → "/a/b"; a lone "/" stays.
std::string WithoutTrailingSeparator(std::string folder) {
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  // Repeated separators go too: "/a/b//" gives "/a/b", while "" and "/" skip the loop.
  return folder;
}

}  // namespace

const char* PlatformKindName(PlatformKind kind) {
  switch (kind) {
    case PlatformKind::Android: return "android";
    case PlatformKind::IOS: return "ios";
    case PlatformKind::Editor: return "editor";
  }
  // Reached when the value matches no enumerator, for example after a cast from an integer.
  return "android";
}

std::optional<PlatformKind> ParsePlatformKind(std::string_view name) {
  // A new PlatformKind must be added to this list as well, or its name parses as nullopt.
  for (PlatformKind kind : {PlatformKind::Android, PlatformKind::IOS, PlatformKind::Editor}) {
    if (name == PlatformKindName(kind)) return kind;
  }
  return std::nullopt;
}

PlatformKind Application::Platform() {
  return Locked([](State& s) { return s.platform; });
}
void Application::SetPlatform(PlatformKind kind) {
  Locked([kind](State& s) { s.platform = kind; });
}
bool Application::IsEditor() { return Platform() == PlatformKind::Editor; }
bool Application::isPlaying() {
  return Locked([](State& s) { return s.playing; });
}
void Application::SetPlaying(bool playing) {
  Locked([playing](State& s) { s.playing = playing; });
}

std::string Application::WritableDataFolder() {
  return Locked([](State& s) { return s.writable; });
}
std::string Application::ShippedDataFolder() {
  // Each call takes the lock in turn, so this must stay outside Locked.
  return Platform() == PlatformKind::Android ? PackageUrl() : ShippedFolderPath();
}
std::string Application::ApplicationDataPath() {
  return Locked([](State& s) { return s.appData; });
}
std::string Application::ShippedFolderPath() {
  return Locked([](State& s) { return s.shipped; });
}
std::string Application::PackageUrl() { return "jar:file://" + ApplicationDataPath() + "!/assets"; }

void Application::SetWritableDataFolder(std::string folder) {
  Locked([&folder](State& s) { s.writable = WithoutTrailingSeparator(std::move(folder)); });
}
void Application::SetShippedFolderPath(std::string folder) {
  Locked([&folder](State& s) { s.shipped = WithoutTrailingSeparator(std::move(folder)); });
}
void Application::SetApplicationDataPath(std::string folder) {
  Locked([&folder](State& s) { s.appData = WithoutTrailingSeparator(std::move(folder)); });
}

Reachability Application::InternetReachability() {
  return Locked([](State& s) { return s.reachability; });
}
void Application::SetInternetReachability(Reachability reachability) {
  Locked([reachability](State& s) { s.reachability = reachability; });
}

void Application::Quit() {
  // The hooks run outside the lock: a hook may read the application's state.
  auto hooks = Locked([](State& s) {
    // A later Quit gets an empty list, so its loop does nothing. The decltype gives both returns
    // the one type the lambda needs.
    if (s.quitRequested) return decltype(s.quitHooks){};
    s.quitRequested = true;
    // A copy, so hooks may add or remove hooks while the loop runs. A hook removed by an earlier
    // one in the same run is still called.
    return s.quitHooks;
  });
  for (auto& [key, hook] : hooks) {
    try {
      hook();
    } catch (...) {
      Console::ReportCurrentException();
    }
  }
}
bool Application::QuitRequested() {
  return Locked([](State& s) { return s.quitRequested; });
}
void Application::OnQuitRequested(const void* key, std::function<void()> hook) {
  Locked([&](State& s) {
    for (auto& entry : s.quitHooks) {
      if (entry.first == key) {
        // Replacing in place keeps the key's original position in the calling order.
        entry.second = std::move(hook);
        return;
      }
    }
    // A hook added after the quit request is stored but not run by it.
    s.quitHooks.emplace_back(key, std::move(hook));
  });
}
void Application::RemoveQuitHook(const void* key) {
  Locked([key](State& s) { std::erase_if(s.quitHooks, [key](const auto& entry) { return entry.first == key; }); });
}

void Application::OpenUrl(const std::string& url) {
  Locked([&url](State& s) { s.openedUrls.push_back(url); });
  // Logged after the lock is released, so console code may read the application's state.
  Console::Log("Open URL: " + url);
}
std::vector<std::string> Application::OpenedUrls() {
  return Locked([](State& s) { return s.openedUrls; });
}

int Application::TargetFrameRate() {
  return Locked([](State& s) { return s.targetFrameRate; });
}
void Application::SetTargetFrameRate(int framesPerSecond) {
  Locked([framesPerSecond](State& s) { s.targetFrameRate = framesPerSecond; });
}

std::string Application::ProductName() {
  return Locked([](State& s) { return s.productName; });
}
std::string Application::Version() {
  return Locked([](State& s) { return s.version; });
}
std::string Application::CompanyName() {
  return Locked([](State& s) { return s.companyName; });
}
std::string Application::EngineVersion() { return kEngineVersion; }
void Application::SetProductName(std::string name) {
  Locked([&name](State& s) { s.productName = std::move(name); });
}
void Application::SetVersion(std::string version) {
  Locked([&version](State& s) { s.version = std::move(version); });
}
void Application::SetCompanyName(std::string name) {
  Locked([&name](State& s) { s.companyName = std::move(name); });
}

void Application::Reset() {
  // Hooks are dropped without being called, and Quit can run again.
  Locked([](State& s) { s = State{}; });
}

}  // namespace kova::platform
