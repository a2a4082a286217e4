/*
 * Builds the diff zip in a work folder: the shipped sources are copied to a stage, the changed
 * files are laid over them, the whole stage is packed, and the bundles that took in a changed file
 * are zipped. StageChanges hands the changed paths to HoldsAny, which looks for them among the
 * sources the packer's plans name. The zip is written to disk and then read back, so the returned
 * DiffPackage carries its bytes and MD5.
 */
#include "host/devserver/diff_package.h"

#include <minizip/zip.h>

#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

#include "host/devserver/server_signing.h"
#include "platform/bundles/bundle_packer.h"

namespace kova::devserver {

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The changed files as paths inside the staging folder, made canonical for comparing.
std::set<fs::path> StageChanges(const fs::path& changes, const fs::path& stage) {
  std::set<fs::path> changed;
  for (const auto& entry : fs::recursive_directory_iterator(changes)) {
    if (!entry.is_regular_file()) continue;
    const fs::path target = stage / fs::relative(entry.path(), changes);
    // A changed file may be new and sit in a folder the shipped sources do not have.
    fs::create_directories(target.parent_path());
    fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing);
    changed.insert(fs::weakly_canonical(target));
  }
  return changed;
}

// One changed asset or attachment is enough. Source paths are made canonical as in StageChanges,
// since the set compares spelling.
bool HoldsAny(const platform::BundlePlan& plan, const std::set<fs::path>& changed) {
  for (const auto& asset : plan.assets) {
    if (changed.count(fs::weakly_canonical(asset.source)) != 0) return true;
  }
  for (const auto& [entry, source] : plan.attachments) {
    if (changed.count(fs::weakly_canonical(source)) != 0) return true;
  }
  return false;
}

void WriteZip(const fs::path& target, const fs::path& packed, const std::vector<std::string>& entries) {
  zipFile zip = zipOpen64(target.string().c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) throw std::runtime_error("cannot write " + target.string());
  bool ok = true;
  for (const std::string& entry : entries) {
    const std::string bytes = ReadFile(packed / entry);
    zip_fileinfo info{};
    // The chain stops at the first failing call. The zip64 flag is set from 0xffffffff bytes up,
    // where a size no longer fits the 32-bit fields of a plain zip.
    ok = zipOpenNewFileInZip64(zip, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                               Z_DEFAULT_COMPRESSION, bytes.size() >= 0xffffffffu) == ZIP_OK &&
         zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
         zipCloseFileInZip(zip) == ZIP_OK;
    if (!ok) break;
  }
  // zipClose comes first in the condition so that the handle is released after a failed entry too;
  // `ok` then still raises the error.
  if (zipClose(zip, nullptr) != ZIP_OK || !ok) throw std::runtime_error("cannot write " + target.string());
}

}  // namespace

DiffPackage BuildDiffPackage(const fs::path& bundles, const fs::path& changes, const fs::path& work, int version) {
  if (!fs::is_directory(bundles)) throw std::runtime_error("no bundle folder " + bundles.string());
  if (!fs::is_directory(changes)) throw std::runtime_error("no folder of changed files " + changes.string());
  const fs::path stage = work / "stage";
  const fs::path packed = work / "packed";
  // Leftovers of an earlier run in the same work folder would otherwise be packed along with the
  // new sources.
  fs::remove_all(stage);
  fs::remove_all(packed);
  fs::create_directories(stage);
  fs::copy(bundles, stage, fs::copy_options::recursive);
  const std::set<fs::path> changed = StageChanges(changes, stage);

  DiffPackage package;
  package.version = version;
  package.name = "diff-" + std::to_string(version) + ".zip";
  for (const auto& plan : platform::BundlePacker::Pack(stage, packed)) {
    if (HoldsAny(plan, changed)) package.entries.push_back(plan.fileName);
  }
  // Reached when the changes folder holds no files or none of its files went into a bundle.
  if (package.entries.empty()) throw std::runtime_error("no bundle holds a file of " + changes.string());
  const fs::path zipFile = work / package.name;
  WriteZip(zipFile, packed, package.entries);
  package.bytes = ReadFile(zipFile);
  package.md5 = Md5Hex(package.bytes);
  return package;
}

}  // namespace kova::devserver
