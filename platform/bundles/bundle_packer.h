// The bundle packer behind kova-pack: bundle files built from a folder tree. Plain file work:
// any thread, no engine. Every error names the file at fault. A bundle file is replaced whole
// or not at all, and Pack replaces none when any bundle of the tree has an error.
//
// The folder convention:
// - Every folder below the input folder that directly holds files is one bundle, named by its
//   path from the input folder ("UI/Login/Prefabs/Login"), holding those files (the files of
//   its subfolders go to their own folders' bundles).
// - "groups.json" in the input folder makes bundles of files from anywhere in the tree:
//     { "groups": [ { "bundle": "luascript/lua", "files": [ "lua/*" ] },
//                   { "bundle": "luascript/modules_login", "files": [ "lua/Modules/Login" ] } ] }
//   An item names a file, a folder (every file below it) or a folder and "/*" (only the files
//   directly in it), "/"-separated from the input folder. A grouped file is packed only there.
// - A bundle's file is its name in lower case (ASCII letters) plus ".ab", unless the name
//   already ends in exactly ".ab": "UI/Login" goes to OUTPUT/ui/login.ab.
// - An asset's kind comes from the end of its file name, in any case:
//     .template.json template   .png .jpg .jpeg texture   .atlas.json sprite atlas
//     .material.json material   .shader.json shader       .font.json font
//     .audio.json audio clip    .video.json video clip   .skeleton.json skeleton data
//     any other file: text (scripts, JSON, anything)
//   Its name is the file name without that ending (a text asset's without its last extension),
//   but a shader's is the "shader" name in its descriptor. The picture an atlas names is packed
//   with the atlas and is no asset of its own.
// - The main asset comes first: in a folder's bundle the asset named like the folder (in any
//   case), else its first file; in a group's, its first file. The others follow by file path.
// - Names starting with "." are skipped. Errors: a file directly in the input folder outside
//   every group, a file in two groups, two bundles with one file name, two assets of one name
//   and kind in a bundle, a material naming a texture its bundle does not hold, and content
//   that does not check (JSON, pictures, descriptors).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bundles/asset_kind.h"

namespace kova::platform {

struct PackedAsset {
  std::string name;
  AssetKind kind = AssetKind::Text;
  std::string file;               // the archive entry
  std::filesystem::path source;   // the file packed
};

struct BundlePlan {
  std::string name;      // "UI/Login"
  std::string fileName;  // "ui/login.ab", below the output folder
  std::vector<PackedAsset> assets;  // the main asset first
  // Files packed for the assets without being assets: atlas pictures (archive entry, source).
  std::vector<std::pair<std::string, std::filesystem::path>> attachments;
};

class BundlePacker {
 public:
  static constexpr std::string_view kGroupsFile = "groups.json";

  // The file name of a bundle by the client's rule (see above).
  static std::string BundleFileName(std::string_view bundleName);
  // The bundles of a tree, by file name. FormatException or IOException on an error above.
  static std::vector<BundlePlan> Plan(const std::filesystem::path& input);
  // Checks every asset's content, then writes the bundle below `output` (folders made as
  // needed) through a temporary file that replaces the old one only when complete.
  static void Write(const BundlePlan& plan, const std::filesystem::path& output);
  // Plan, then every bundle checked and written, or none. ArgumentException when `output` is
  // `input` or lies inside it.
  static std::vector<BundlePlan> Pack(const std::filesystem::path& input, const std::filesystem::path& output);

 private:
  // Checks and writes the bundle beside its final place; returns that temporary file.
  static std::filesystem::path WriteTemporary(const BundlePlan& plan, const std::filesystem::path& output);
};

}  // namespace kova::platform
