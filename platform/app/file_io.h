// Whole-file reads and the atomic replace that the application services share (internal to
// platform/app). Both raise IOException with the path and the system's reason; any thread.
#pragma once

#include <string>
#include <string_view>

namespace kova::platform::detail {

// The file's bytes. A folder, a missing or an unreadable file raises.
std::string ReadWholeFile(const std::string& path);

// Writes `bytes` to `path` + ".tmp", flushes it to the disk, then renames it over `path`, so
// that `path` holds either its old content or the new one, never a part. On failure the
// temporary file is removed and `path` is untouched.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace kova::platform::detail
