/*
 * Plans bundles from a folder tree and writes them as zip archives. Planning lists the files once,
 * gives those named in the groups file to their groups, and makes one bundle of each remaining
 * folder; the steps share that list and point into it, so it must stay unchanged until the plans
 * are made. A plan holds names and source paths, not contents, so writing reads the sources again
 * and checks them then. Archives are first written under temporary names and renamed once they are
 * complete.
 */
#include "platform/bundles/bundle_packer.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "platform/files.h"
#include "platform/bundles/asset_content_check.h"
#include "platform/bundles/bundle_index.h"
#include "platform/bundles/descriptor_reader.h"
#include "platform/bundles/material_data.h"
#include "platform/bundles/shader_data.h"
#include "platform/bundles/sprite_atlas_data.h"
#include "platform/codec/zip_writer.h"
#include "platform/core/exception.h"
#include "platform/json.h"
#include "platform/text.h"

namespace kova::platform {
namespace {

namespace fs = std::filesystem;

struct KindSuffix {
  std::string_view suffix;  // lower case
  AssetKind kind;
};
// Compared with the end of the lower-cased leaf. A plain "data.json" matches no row and so stays
// Text.
constexpr std::array<KindSuffix, 15> kSuffixes{{
    {".template.json", AssetKind::Template},
    {".atlas.json", AssetKind::SpriteAtlas},
    {".material.json", AssetKind::Material},
    {".shader.json", AssetKind::Shader},
    {".font.json", AssetKind::Font},
    {".ttf", AssetKind::Font},
    {".otf", AssetKind::Font},
    {".ttc", AssetKind::Font},
    {".audio.json", AssetKind::AudioClip},
    {".video.json", AssetKind::VideoClip},
    {".skeleton.json", AssetKind::SkeletonData},
    {".mesh.json", AssetKind::Mesh},
    {".png", AssetKind::Texture},
    {".jpg", AssetKind::Texture},
    {".jpeg", AssetKind::Texture},
}};

std::string ReadText(const fs::path& file) { return ReadWholeFile(file.string()); }

// A file of the tree: its "/"-separated path from the input folder and where it is.
struct TreeFile {
  std::string path;
  fs::path source;
};

// A link is packed as the file it names only when that file lies inside the tree too:
// otherwise any file of the machine could end up in a shipped bundle.
void CheckLinkStaysInside(const fs::path& link, const fs::path& root) {
  std::error_code error;
  // Resolves the whole chain of links, so `root` must be canonical too. The comparison goes by
  // path component: with the root /a/in, a target /a/input/x is outside, though its text begins
  // the same. A link that cannot be resolved counts as outside.
  const fs::path target = fs::canonical(link, error);
  const bool inside = !error && std::mismatch(root.begin(), root.end(), target.begin(), target.end()).first == root.end();
  if (!inside) throw FormatException(fmt::format("{}: a link to a file outside the input folder", link.string()));
}

std::vector<TreeFile> ListTree(const fs::path& input) {
  std::error_code error;
  if (!fs::is_directory(input, error)) throw IOException(fmt::format("{}: no such folder", input.string()));
  const fs::path root = fs::canonical(input);
  std::vector<TreeFile> files;
  // The iterator does not descend into linked folders by default, so the link check is needed for
  // files alone.
  for (auto it = fs::recursive_directory_iterator(input); it != fs::recursive_directory_iterator(); ++it) {
    const std::string leaf = it->path().filename().string();
    if (!leaf.empty() && leaf.front() == '.') {
      // Skipping the entry alone would still walk into a hidden folder; this keeps its contents
      // out too.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    if (it->is_symlink()) CheckLinkStaysInside(it->path(), root);
    const std::string path = it->path().lexically_relative(input).generic_string();
    // Compared as a path from the input folder, so a file of the same leaf name deeper in the tree
    // is still packed.
    if (path == BundlePacker::kGroupsFile) continue;
    files.push_back(TreeFile{path, it->path()});
  }
  // Directory order is unspecified; sorting makes the same tree give the same plans on each run.
  std::sort(files.begin(), files.end(), [](const TreeFile& a, const TreeFile& b) { return a.path < b.path; });
  return files;
}

std::string FolderOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string LeafOf(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The kind and name a file gives; a shader's name is read from its descriptor.
PackedAsset AssetOf(const TreeFile& file, std::string entry) {
  const std::string leaf = LeafOf(file.path);
  const std::string lower = AsciiLower(leaf);
  PackedAsset asset{"", AssetKind::Text, std::move(entry), file.source};
  const auto match = std::find_if(kSuffixes.begin(), kSuffixes.end(), [&](const KindSuffix& s) {
    // Strictly longer, so the name left after cutting the suffix is never empty;
    // BundleIndex::Parse rejects an empty name.
    return lower.size() > s.suffix.size() && lower.ends_with(s.suffix);
  });
  if (match != kSuffixes.end()) {
    asset.kind = match->kind;
    // Cut from the leaf as written, so "Login.Template.json" gives "Login" with its capital kept.
    asset.name = leaf.substr(0, leaf.size() - match->suffix.size());
  } else {
    const auto dot = leaf.rfind('.');
    // Only the last extension goes: "config.lua.txt" becomes "config.lua", and "README" stays
    // whole.
    asset.name = dot == std::string::npos || dot == 0 ? leaf : leaf.substr(0, dot);
  }
  // The file's own name plays no part, so two shader files that declare one name clash in
  // MakePlan.
  if (asset.kind == AssetKind::Shader) asset.name = ShaderData::Parse(ReadText(file.source), file.source.string()).name;
  return asset;
}

// "a/b", "a/b/*": "/"-separated names inside the tree; "*" only last, after a folder.
bool IsTreePath(std::string_view item) {
  std::size_t start = 0;
  while (true) {
    const auto slash = item.find('/', start);
    const std::string_view part = item.substr(start, slash == std::string_view::npos ? slash : slash - start);
    // An empty part also catches a leading, doubled or trailing "/", and with it absolute paths.
    if (part.empty() || part == "." || part == "..") return false;
    if (part == "*") return slash == std::string_view::npos && start > 0;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// A bundle name as the client takes one: "/"-separated names, none empty, "." or "..", so
// that its file stays below the output folder.
bool IsBundleName(std::string_view name) {
  // A backslash separates folders on some platforms, and a NUL would end the path early in system
  // calls, so neither may hide inside a part.
  if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (true) {
    const auto slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? slash : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// The files a group item names, in path order.
std::vector<const TreeFile*> Expand(const std::vector<TreeFile>& files, const std::string& item, const fs::path& groups) {
  if (!IsTreePath(item)) {
    throw FormatException(fmt::format("{}: \"{}\" is not a path inside the input folder", groups.string(), item));
  }
  // Points into `files`. ReadGroups and Plan use these addresses as the identity of a file, so the
  // same list must be passed throughout.
  std::vector<const TreeFile*> named;
  const bool direct = item.ends_with("/*");
  const std::string folder = direct ? item.substr(0, item.size() - 2) : item;
  for (const TreeFile& f : files) {
    if (direct ? FolderOf(f.path) == folder : f.path == item || f.path.starts_with(item + "/")) named.push_back(&f);
  }
  if (named.empty()) throw FormatException(fmt::format("{}: \"{}\" names no file", groups.string(), item));
  return named;
}

struct Group {
  std::string bundle;
  std::vector<const TreeFile*> files;  // listed order, each once
};

std::vector<Group> ReadGroups(const fs::path& input, const std::vector<TreeFile>& files) {
  const fs::path path = input / BundlePacker::kGroupsFile;
  std::error_code error;
  // Without a groups file there are no groups, and Plan bundles by folder alone.
  if (!fs::exists(path, error)) return {};
  const detail::DescriptorReader read(ReadText(path), path.string());
  const auto list = read.document().find("groups");
  if (list == read.document().end() || !list->is_array()) read.Fail("no \"groups\" array");
  std::vector<Group> groups;
  std::map<const TreeFile*, std::string> owner;
  for (const Json& entry : *list) {
    if (!entry.is_object()) read.Fail("a group is not an object");
    Group group{read.Text(entry, "bundle"), {}};
    if (!IsBundleName(group.bundle)) {
      read.Fail(fmt::format("the bundle name \"{}\" is not a path inside the output folder", group.bundle));
    }
    const auto items = entry.find("files");
    if (items == entry.end() || !items->is_array()) read.Fail(fmt::format("group {} has no \"files\" array", group.bundle));
    for (const Json& item : *items) {
      if (!item.is_string()) read.Fail(fmt::format("group {} lists a non-text", group.bundle));
      for (const TreeFile* file : Expand(files, item.get<std::string>(), path)) {
        const auto [it, added] = owner.emplace(file, group.bundle);
        if (added) {
          group.files.push_back(file);
        } else if (it->second != group.bundle) {
          read.Fail(fmt::format("{} is in the groups {} and {}", file->path, it->second, group.bundle));
        }
      }
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

// The pictures the atlases of the tree name: packed with their atlases, never assets themselves.
std::map<std::string, std::string> AtlasPictures(const std::vector<TreeFile>& files) {
  std::map<std::string, std::string> pictures;  // picture path -> the atlas descriptor's path
  for (const TreeFile& file : files) {
    if (!AsciiLower(file.path).ends_with(".atlas.json")) continue;
    const auto atlas = SpriteAtlasData::Parse(ReadText(file.source), file.source.string());
    const std::string folder = FolderOf(file.path);
    // The texture is taken relative to its descriptor: "icons.png" in "ui/icons.atlas.json" gives
    // "ui/icons.png". It must equal a TreeFile path exactly to be recognised later.
    const std::string picture = folder.empty() ? atlas.texture : folder + "/" + atlas.texture;
    // MakePlan leaves pictures out of the assets, so such an atlas would drop itself from its
    // bundle.
    if (picture == file.path) {
      throw FormatException(fmt::format("{}: the atlas names itself as its picture", file.source.string()));
    }
    // Atlases may share a picture. The first descriptor is kept, and it serves only to name a
    // culprit in Plan's error.
    pictures.emplace(picture, file.path);
  }
  return pictures;
}

// Turns a list of files into a bundle's assets in that list's order, with atlas pictures as
// attachments outside the index. Throws when two assets share both name and kind.
BundlePlan MakePlan(std::string name, const std::vector<const TreeFile*>& files, bool grouped,
                    const std::map<std::string, std::string>& pictures) {
  BundlePlan plan{name, BundlePacker::BundleFileName(name), {}, {}};
  for (const TreeFile* file : files) {
    // Holds for grouped files too: a picture that a group lists travels only as the attachment of
    // an atlas.
    if (pictures.contains(file->path)) continue;
    // A group may draw on several folders, where leaves can repeat, so its entries keep their full
    // path. The files of a folder bundle all lie directly in that folder, so their leaves are
    // distinct.
    plan.assets.push_back(AssetOf(*file, grouped ? file->path : LeafOf(file->path)));
    PackedAsset& asset = plan.assets.back();
    if (asset.kind == AssetKind::SpriteAtlas) {
      const auto atlas = SpriteAtlasData::Parse(ReadText(asset.source), asset.source.string());
      const std::string folder = FolderOf(asset.file);
      // Placed beside the descriptor's entry in the archive, so the texture's relative name still
      // holds there. The source path is built separately, since a folder bundle's entries have
      // lost their folder.
      std::string entry = folder.empty() ? atlas.texture : folder + "/" + atlas.texture;
      const fs::path picture = asset.source.parent_path() / atlas.texture;
      // Two atlases on one picture share a single archive entry.
      if (std::none_of(plan.attachments.begin(), plan.attachments.end(), [&](const auto& a) { return a.first == entry; })) {
        plan.attachments.emplace_back(std::move(entry), picture);
      }
    }
  }
  if (!grouped) {
    // The asset named like the folder leads; the rest keep path order.
    const std::string folderName = AsciiLower(LeafOf(name));
    const auto main = std::find_if(plan.assets.begin(), plan.assets.end(),
                                   [&](const PackedAsset& a) { return AsciiLower(a.name) == folderName; });
    // Rotating moves one asset and keeps the others in order: for the bundle "ui/login", the
    // assets a, Login, z become Login, a, z. Groups skip this, so their first listed asset leads.
    if (main != plan.assets.end()) std::rotate(plan.assets.begin(), main, main + 1);
  }
  std::set<std::pair<std::string, AssetKind>> seen;
  for (const PackedAsset& asset : plan.assets) {
    // A name may repeat across kinds but not within one: "bg.png" and "bg.jpg" both give the
    // texture bg. The loader returns the first match, so the second could never be reached by name
    // and kind.
    if (!seen.emplace(asset.name, asset.kind).second) {
      throw FormatException(fmt::format("{}: bundle {} has two {} assets named {}", asset.source.string(), name,
                                        AssetKindName(asset.kind), asset.name));
    }
  }
  return plan;
}

// A material's textures are assets of its own bundle: the loader looks for them nowhere else.
void CheckMaterialTextures(const BundlePlan& plan, const PackedAsset& material, const std::string& bytes) {
  for (const MaterialValue& value : MaterialData::Parse(bytes, material.source.string()).values) {
    if (value.kind != MaterialValue::Kind::Texture) continue;
    const bool held = std::any_of(plan.assets.begin(), plan.assets.end(), [&](const PackedAsset& a) {
      // An atlas counts by its own asset name; the names of its sprites are not looked at.
      return a.name == value.texture && (a.kind == AssetKind::Texture || a.kind == AssetKind::SpriteAtlas);
    });
    if (!held) {
      throw FormatException(fmt::format("{}: property {} names the texture {}, which bundle {} does not hold",
                                        material.source.string(), value.name, value.texture, plan.name));
    }
  }
}

// Pictures are compressed already: stored as they are, they load faster.
bool Compressible(std::string_view entry) {
  // Judged by the entry's name and not by its content.
  const std::string lower = AsciiLower(entry);
  return !(lower.ends_with(".png") || lower.ends_with(".jpg") || lower.ends_with(".jpeg"));
}

}  // namespace

std::string BundlePacker::BundleFileName(std::string_view bundleName) {
  // The extension is the text from the last "." of the last segment, compared before lower-casing.
  const std::string_view leaf = bundleName.substr(bundleName.rfind('/') + 1);
  // "UI/Login" becomes "ui/login.ab" and "ui/login.ab" stays as it is, but "x.AB" becomes
  // "x.ab.ab", because the test sees the capitals.
  return AsciiLower(bundleName) + (leaf.ends_with(".ab") ? "" : ".ab");
}

std::vector<BundlePlan> BundlePacker::Plan(const fs::path& input) {
  const std::vector<TreeFile> files = ListTree(input);
  const std::vector<Group> groups = ReadGroups(input, files);
  const std::map<std::string, std::string> pictures = AtlasPictures(files);
  for (const auto& [picture, atlas] : pictures) {
    // Caught while planning, before any archive is begun. A picture must also be in the listed
    // tree: a hidden file does not count even though it exists on disk.
    if (std::none_of(files.begin(), files.end(), [&picture = picture](const TreeFile& f) { return f.path == picture; })) {
      throw IOException(fmt::format("{}: the atlas picture {} does not exist", (input / atlas).string(), picture));
    }
  }

  std::set<const TreeFile*> grouped;
  std::vector<BundlePlan> plans;
  for (const Group& group : groups) {
    grouped.insert(group.files.begin(), group.files.end());
    plans.push_back(MakePlan(group.bundle, group.files, true, pictures));
  }
  std::map<std::string, std::vector<const TreeFile*>> folders;
  for (const TreeFile& file : files) {
    // Pictures are passed over before the test for loose files below, so one lying directly in the
    // input folder is no error in itself.
    if (grouped.contains(&file) || pictures.contains(file.path)) continue;
    const std::string folder = FolderOf(file.path);
    if (folder.empty()) {
      throw FormatException(fmt::format("{}: a file directly in the input folder belongs to no bundle",
                                        file.source.string()));
    }
    // Keyed by the exact folder: "ui/a.png" and "ui/sub/b.png" go to two bundles, "ui" and
    // "ui/sub".
    folders[folder].push_back(&file);
  }
  for (const auto& [folder, list] : folders) plans.push_back(MakePlan(folder, list, false, pictures));

  // Brings equal file names together, so comparing neighbours finds each clash, such as the
  // folders "UI" and "ui", which both give "ui.ab".
  std::sort(plans.begin(), plans.end(), [](const BundlePlan& a, const BundlePlan& b) { return a.fileName < b.fileName; });
  for (std::size_t i = 1; i < plans.size(); ++i) {
    if (plans[i].fileName == plans[i - 1].fileName) {
      throw FormatException(fmt::format("{}: the bundles {} and {} are both written to {}", input.string(),
                                        plans[i - 1].name, plans[i].name, plans[i].fileName));
    }
  }
  return plans;
}

}  // namespace kova::platform

namespace kova::platform {

fs::path BundlePacker::WriteTemporary(const BundlePlan& plan, const fs::path& output) {
  const fs::path target = output / plan.fileName;
  // The file name may hold folders of its own, as "ui/login.ab" does, so the output folder alone
  // is not enough.
  fs::create_directories(target.parent_path());
  // Kept next to the target, so the later rename stays within one folder.
  const fs::path temporary = fs::path(target.string() + ".tmp");
  try {
    ZipWriter zip(temporary);
    BundleIndex index;
    for (const PackedAsset& asset : plan.assets) index.assets.push_back({asset.name, asset.kind, asset.file});
    zip.AddFile(kBundleIndexFile, index.ToJson());
    for (const PackedAsset& asset : plan.assets) {
      const std::string bytes = ReadText(asset.source);
      // Checks the very bytes that are added below, since the source may have changed after
      // planning.
      detail::CheckAssetContent(asset.kind, bytes, asset.source);
      if (asset.kind == AssetKind::Material) CheckMaterialTextures(plan, asset, bytes);
      zip.AddFile(asset.file, bytes, Compressible(asset.file));
    }
    for (const auto& [entry, source] : plan.attachments) zip.AddFile(entry, ReadText(source), Compressible(entry));
    // Closed inside the try, so a failure while finishing the archive also removes the temporary
    // file.
    zip.Close();
  } catch (...) {
    std::error_code ignored;
    // The writer is already destroyed when the handler runs. The error-code form does not throw,
    // so a failed removal cannot replace the exception being passed on.
    fs::remove(temporary, ignored);
    throw;
  }
  return temporary;
}

void BundlePacker::Write(const BundlePlan& plan, const fs::path& output) {
  const fs::path temporary = WriteTemporary(plan, output);
  // Replaces a bundle of that name that is already there.
  fs::rename(temporary, output / plan.fileName);
}

std::vector<BundlePlan> BundlePacker::Pack(const fs::path& input, const fs::path& output) {
  // Bundles written into the tree would be packed as text assets by the next run.
  const fs::path in = fs::weakly_canonical(input);
  // The weak form accepts an output folder that does not exist yet, which WriteTemporary creates.
  const fs::path out = fs::weakly_canonical(output);
  // True when the whole input path leads the output path, so the input folder itself is refused as
  // well.
  if (std::mismatch(in.begin(), in.end(), out.begin(), out.end()).first == in.end()) {
    throw ArgumentException(fmt::format("{}: the output folder lies inside the input folder", output.string()), "output");
  }
  std::vector<BundlePlan> plans = Plan(input);
  std::vector<fs::path> written;
  try {
    // Each archive is written and checked before the first rename, so bad content in a late bundle
    // leaves the earlier output untouched.
    for (const BundlePlan& plan : plans) written.push_back(WriteTemporary(plan, output));
  } catch (...) {
    std::error_code ignored;
    // Removes the archives that were completed; the one that failed has been removed by
    // WriteTemporary.
    for (const fs::path& temporary : written) fs::remove(temporary, ignored);
    throw;
  }
  // `written` was filled in plan order, so the same position pairs an archive with its final name.
  for (std::size_t i = 0; i < plans.size(); ++i) fs::rename(written[i], output / plans[i].fileName);
  return plans;
}

}  // namespace kova::platform
