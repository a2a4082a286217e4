/*
 * Maps archive entries to paths below one target folder and writes them there. Resolve works on
 * names alone, without touching the disk, and yields the UnzipPlace that Unpack later takes.
 * Unpack then creates the folders and compares their real location with the target's, since a name
 * check cannot see links on the disk. The const Unpack updates the remembered folder ready_, so
 * two threads must not unpack through one target at once.
 */
#include "foundation/unzip_target.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "platform/core/exception.h"
#include "platform/files.h"

namespace kova::detail {
namespace fs = std::filesystem;

namespace {

[[noreturn]] void Refuse(const platform::ZipEntry& entry, std::string_view why, const fs::path& folder) {
  throw platform::IOException(fmt::format("Zip entry {} is refused: {} {}", entry.name, why, folder.string()));
}

// The cast is needed because isalpha is undefined for negative char values.
bool NamesDrive(std::string_view name) {
  return name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':';
}

}  // namespace

UnzipTarget::UnzipTarget(const std::string& folder) {
  folder_ = fs::absolute(fs::path(folder)).lexically_normal();
  // A trailing "/" would add an empty last component, which the comparison in Resolve would then
  // demand of the entries' paths.
  if (!folder_.has_filename() && folder_.has_parent_path()) folder_ = folder_.parent_path();  // no trailing "/"
  platform::CreateFolders(folder_);
  // canonical needs an existing path, so it follows the creation.
  real_ = fs::canonical(folder_);
}

UnzipPlace UnzipTarget::Resolve(const platform::ZipEntry& entry) const {
  if (entry.isSymlink) Refuse(entry, "it is a symbolic link, and links are not unpacked into", folder_);
  std::string name = entry.name;
  std::replace(name.begin(), name.end(), '\\', '/');
  const bool isFolder = entry.isFolder || (!name.empty() && name.back() == '/');
  // For a folder, "\a\" has become "/a/" and now turns into "a/"; a file named "\a.txt" keeps its
  // slash and is refused next.
  if (isFolder && !entry.name.empty() && entry.name.front() == '\\') name.erase(0, 1);
  // Joining an absolute path with "/" would discard folder_ altogether.
  if (!name.empty() && name.front() == '/') Refuse(entry, "its name is absolute, outside", folder_);
  if (NamesDrive(name)) Refuse(entry, "its name names a drive, outside", folder_);

  const fs::path joined = (folder_ / fs::path(name)).lexically_normal();
  auto part = joined.begin();
  // With the folder /data/out, the entry "../outside/x" gives /data/outside/x: a text prefix test
  // would accept it, but the component "outside" differs from "out".
  for (const fs::path& own : folder_) {
    if (part == joined.end() || *part != own) Refuse(entry, "it leads outside", folder_);
    ++part;
  }
  // True when nothing but empty components is left, as for "a/..", which normalizes to the folder
  // itself.
  const bool namesFolder = std::all_of(part, joined.end(), [](const fs::path& p) { return p.empty(); });
  if (namesFolder && !isFolder) Refuse(entry, "it names no file inside", folder_);
  return UnzipPlace{joined, isFolder};
}

std::vector<UnzipPlace> UnzipTarget::ResolveAll(const platform::ZipReader& reader) const {
  std::vector<UnzipPlace> places;
  places.reserve(reader.Entries().size());
  for (const platform::ZipEntry& entry : reader.Entries()) places.push_back(Resolve(entry));
  return places;
}

void UnzipTarget::EnsureInside(const platform::ZipEntry& entry, const fs::path& folder) const {
  std::error_code error;
  const fs::path real = fs::canonical(folder, error);
  if (error) throw platform::IOException(fmt::format("Zip entry {}: {}: {}", entry.name, folder.string(), error.message()));
  auto part = real.begin();
  // Compared with real_, not folder_, because the target folder may itself be reached through a
  // link.
  for (const fs::path& own : real_) {
    if (part == real.end() || *part != own) Refuse(entry, "a link on its way leads outside", folder_);
    ++part;
  }
}

void UnzipTarget::PrepareFolder(const platform::ZipEntry& entry, const fs::path& folder) const {
  if (!ready_.empty() && folder == ready_) return;
  // Cleared first, so that after an exception no folder counts as ready.
  ready_.clear();
  platform::CreateFolders(folder);
  EnsureInside(entry, folder);
  ready_ = folder;
}

void UnzipTarget::Unpack(platform::ZipReader& reader, const platform::ZipEntry& entry, const UnzipPlace& place,
                         std::size_t blockSize, platform::Flush flush) const {
  if (place.isFolder) return PrepareFolder(entry, place.path);
  PrepareFolder(entry, place.path.parent_path());
  platform::AtomicFileWriter file(place.path.string());
  // Small blocks are gathered into larger writes: a file costs a few system calls, not one per block.
  std::vector<std::uint8_t> pending;
  // The entry's stated size is capped at 65536 before the cast, so a huge one neither reserves
  // much memory nor gets truncated.
  pending.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(entry.size, kWriteBytes)));
  reader.Stream(
      entry,
      [&](std::span<const std::uint8_t> block) {
        // With blocks of 40000 bytes the second would make 80000, so the first 40000 are written
        // before it is added. A block above 65536 bytes is not split.
        if (pending.size() + block.size() > kWriteBytes && !pending.empty()) {
          file.Write(pending);
          pending.clear();
        }
        pending.insert(pending.end(), block.begin(), block.end());
      },
      blockSize);
  // Writes what the last block left over; an exception from Stream leaves before this and before
  // Commit.
  file.Write(pending);
  file.Commit(flush);
}

}  // namespace kova::detail
