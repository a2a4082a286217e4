// Whole-file reads and whole-file replacement. A file the client rewrites whole (preferences,
// the writable configuration, unpacked archive entries) goes through AtomicFileWriter: the
// bytes go to a fresh temporary file beside the target, are flushed to the disk and then
// renamed over it, so a crash or a failed write never leaves a cut file. Any thread. A writer of
// many files may skip the flush of each (Flush::Later) and make them durable at once with
// FlushFileSystem before it records that they are in place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace kova::platform {

// The file's bytes. A folder, a missing or an unreadable file raises IOException with the path
// and the system's reason.
std::string ReadWholeFile(const std::string& path);
// The same for a settings, configuration or descriptor file: only a regular file (not a device,
// a pipe or a folder) of at most Limits().settingsFileBytes, else IOException saying which.
// A file that grows while it is read stops at the limit as well.
std::string ReadSettingsFile(const std::string& path);

// Creates the folder with every missing parent; an existing folder is fine. IOException when a
// part cannot be made (a file in the way, no permission).
void CreateFolders(const std::filesystem::path& folder);

// Whether Commit flushes the file and its folder entry to the disk (Now), or leaves that to a
// later FlushFileSystem (Later: after a crash, or a kill inside Commit, the target may hold its
// old content or be missing; a writer using it repeats its work when it finds it unfinished).
enum class Flush { Now, Later };

// Writes one file in pieces, then puts it in place with Commit. Until Commit has returned, the
// target keeps its old content (or stays absent); a writer dropped without Commit, or a failing
// Commit, removes its temporary file. Failures raise IOException naming the path.
class AtomicFileWriter {
 public:
  // Creates the temporary file in the target's folder (which must exist), named after the
  // target with a unique suffix, so writers of neighbouring files never meet.
  explicit AtomicFileWriter(std::string path);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::span<const std::uint8_t> bytes);
  void Write(std::string_view bytes);
  // Flushes (unless Flush::Later), closes and renames over the target. Writing after Commit
  // raises InvalidOperationException.
  void Commit(Flush flush = Flush::Now);

 private:
  std::string path_;
  std::string temp_;
  int fd_ = -1;
};

// The whole file at once through an AtomicFileWriter.
void ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Flushes every written file of the file system holding `folder` to the disk, the writes of
// Flush::Later commits included. IOException when the folder cannot be opened or the flush fails.
void FlushFileSystem(const std::filesystem::path& folder);

// Removes the temporary files AtomicFileWriter left in `folder` when the process was killed
// mid-write (names ending in ".tmp-" and six characters); returns how many went. A missing
// folder has none. Call it before this process writes there.
int RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

}  // namespace kova::platform
