/*
 * Joins folder and file names into resource addresses and passes both kinds through Checked, while
 * the two name helpers cut extensions with the shared Extension.
 */
#include "modules/model2d/model2d_addresses.h"

#include "runtime/assets/loader_util.h"

namespace kova::model2d {
namespace {

// The check runs on the bundle name derived from the address, but the caller gets the address
// itself.
std::optional<std::string> Checked(std::string address) {
  if (!LoaderUtil::IsSafeBundleName(LoaderUtil::GetABName(address))) return std::nullopt;
  return address;
}

// The extension of the file name (dot included), "" without one; a leading dot is no extension.
std::string Extension(const std::string& file) {
  const auto slash = file.find_last_of("/\\");
  const auto dot = file.rfind('.');
  // In "a.b/model" the last dot lies before the slash and in "dir/.moc" right after it, so both
  // give no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == (slash == std::string::npos ? 0 : slash + 1)) {
    return "";
  }
  return file.substr(dot);
}

}  // namespace

std::optional<std::string> SettingsAddress(const std::string& path) {
  return Checked(kServantRoot + path + "/" + path + ".model");
}

std::optional<std::string> FileAddress(const std::string& name, const std::string& file) {
  return Checked(kServantRoot + name + "/" + file);
}

std::string TextureName(const std::string& file) {
  const std::string extension = Extension(file);
  if (extension.empty()) return file;
  std::string name = file;
  // The search covers the whole path: "x.png/y.png" becomes "x/y".
  for (auto at = name.find(extension); at != std::string::npos; at = name.find(extension, at)) name.erase(at, extension.size());
  return name;
}

std::string PhysicsName(const std::string& file) {
  const auto slash = file.find_last_of("/\\");
  // "sub/body.json" is cut to "body.json" here and to "body" below.
  const std::string bare = slash == std::string::npos ? file : file.substr(slash + 1);
  const std::string extension = Extension(bare);
  return bare.substr(0, bare.size() - extension.size());
}

}  // namespace kova::model2d
