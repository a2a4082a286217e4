// The diff package kova-devserver serves: the shipped bundle sources with the changed files laid
// over them are packed the way kova-pack packs them, and every bundle that holds a changed file
// goes into one zip under its bundle file name ("luascript/modules_home.ab"), as the client
// unzips it over its resource folder. Built once at start; throws on a changed file that does
// not pack (the packer's message) or a folder that cannot be read.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kova::devserver {

struct DiffPackage {
  std::string name;                  // "diff-<version>.zip", the last segment of its address
  std::string bytes;                 // the zip
  std::string md5;                   // lower-case hexadecimal, the reply's "sign"
  int version = 0;                   // the resource version it brings
  std::vector<std::string> entries;  // the bundle files inside, in order
};

// `work` is emptied and used for the staging and packing folders.
DiffPackage BuildDiffPackage(const std::filesystem::path& bundles, const std::filesystem::path& changes,
                             const std::filesystem::path& work, int version);

}  // namespace kova::devserver
