// The application's own services: which platform the client runs on, its three folders, the
// network reachability, quit requests, opening URLs, the target frame rate and the product
// facts. Every value is set by the host (or a test) before the client starts and read by the
// client; reads are safe from any thread, changes belong on the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kova::platform {

// The platform the client believes it runs on; the host chooses it (`--platform`).
enum class PlatformKind { Android, IOS, Editor };
// "android", "ios", "editor".
const char* PlatformKindName(PlatformKind kind);
// The kind named by one of the texts above (exact, lower case); none for any other text.
std::optional<PlatformKind> ParsePlatformKind(std::string_view name);

// How the device reaches the internet, in the order the client numbers it.
enum class Reachability { NotReachable = 0, CarrierData = 1, LocalNetwork = 2 };

class Application {
 public:
  // ---- platform ----
  static PlatformKind Platform();  // Android until set
  static void SetPlatform(PlatformKind kind);
  static bool IsEditor();          // the client runs inside the engine's editor
  // False only while the editor shows a scene without running it (editor tools, tests of
  // edit-time behaviour); the client itself always plays. True until set.
  static bool isPlaying();
  static void SetPlaying(bool playing);

  // ---- folders ----
  // Folder texts are kept without a trailing separator; all three are "" until set.
  static std::string WritableDataFolder();
  // The shipped data folder as the client sees it: on Android the package URL (the shipped
  // files are readable only through UrlReader), elsewhere the shipped folder's path.
  static std::string ShippedDataFolder();
  static std::string ApplicationDataPath();
  // Where the shipped files really are (the host's `--shipped`); on Android only UrlReader
  // and the bundle loader use it, through UrlReader::LocalPath.
  static std::string ShippedFolderPath();
  // "jar:file://" + application data path + "!/assets": the package URL of the shipped data.
  static std::string PackageUrl();

  // Changing the writable folder makes PlayerPrefs load afresh from the new folder on next use.
  static void SetWritableDataFolder(std::string folder);
  static void SetShippedFolderPath(std::string folder);
  static void SetApplicationDataPath(std::string folder);

  // ---- network ----
  static Reachability InternetReachability();  // LocalNetwork until set
  static void SetInternetReachability(Reachability reachability);

  // ---- quit ----
  // Records the request and tells every quit hook, once: a second Quit changes nothing. The
  // host ends the run after the current frame (quit callbacks, then destruction).
  static void Quit();
  static bool QuitRequested();
  // `key` identifies the hook; registering the same key again replaces its hook. Hooks run on
  // the thread that calls Quit, in registration order; one that throws is reported to the
  // engine console and the others still run.
  static void OnQuitRequested(const void* key, std::function<void()> hook);
  static void RemoveQuitHook(const void* key);

  // ---- open URL ----
  // Nothing is opened on this machine: the URL is recorded and written to the engine console
  // as "Open URL: " + url.
  static void OpenUrl(const std::string& url);
  static std::vector<std::string> OpenedUrls();

  // ---- frame rate ----
  // Frames per second the client asks for; -1 (the default) leaves the pace to the host.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // ---- product facts (the debug tools' environment tab) ----
  static std::string ProductName();    // "kova-client"
  static std::string Version();        // "1.0.0"
  static std::string CompanyName();    // "Kovaline"
  static std::string EngineVersion();  // the platform layer's version text
  static void SetProductName(std::string name);
  static void SetVersion(std::string version);
  static void SetCompanyName(std::string name);

  // A fresh application: defaults above, no quit request, no hooks, no opened URLs.
  static void Reset();
};

}  // namespace kova::platform
