// The platform services foundation reads that the platform layer does not offer yet: the
// engine clock, the local wall clock, the writable data folder, the running platform and a
// thread pool. Every read goes through here so that moving onto the platform's own headers
// touches this file only. The Set... controls are for tests; any thread may read.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

namespace kova::seam {

// Seconds of the engine clock (real time since first use unless a test sets it).
float EngineTime();
void SetEngineTime(std::optional<float> seconds);  // nullopt: back to real time

struct LocalDateTime {
  int year = 1970, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};
LocalDateTime LocalNow();
void SetLocalNow(std::optional<LocalDateTime> now);  // nullopt: back to the system clock

enum class RunningPlatform { Android, IOS, Editor };
RunningPlatform Platform();  // Android unless set, as the desktop host's default
void SetPlatform(RunningPlatform platform);

std::filesystem::path WritableDataFolder();  // a folder under the system's temporary folder unless set
void SetWritableDataFolder(std::filesystem::path folder);

// Hands `work` to a pool thread and returns at once.
void RunOnPool(std::function<void()> work);

}  // namespace kova::seam
