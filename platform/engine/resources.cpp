/*
 * Loads assets from the built-in folder by relative path and caches them. Load checks the path,
 * locates a file and answers from the cache while that asset lives. Otherwise it reads the bytes
 * and makes a Sprite from a .png or a TextAsset from another file. A rejected path or a missing
 * file gives null quietly; a read or decode error is also logged.
 */
#include "platform/engine/resources.h"

#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "platform/bundles/image_texture.h"
#include "platform/core/exception.h"
#include "platform/engine/engine_state.h"
#include "platform/render/sprite.h"

namespace kova::platform {
namespace {

constexpr const char* kTextExtensions[] = {".txt", ".json", ".bytes", ".lua", ".xml", ".csv",
                                           ".html", ".htm", ".yaml", ".fnt"};
constexpr const char* kPictureExtension = ".png";

// A relative path that stays inside the folder: no root, no "..", no empty name.
bool IsSafe(const std::filesystem::path& path) {
  if (path.empty() || path.has_root_path()) return false;
  for (const auto& part : path) {
    if (part == "..") return false;
  }
  return true;
}

std::filesystem::path Locate(const std::filesystem::path& folder, const std::filesystem::path& relative) {
  // With an error code, is_regular_file answers false on failure instead of throwing.
  std::error_code error;
  const std::filesystem::path exact = folder / relative;
  if (std::filesystem::is_regular_file(exact, error)) return exact;
  // Table order decides between files that share a name: "config" finds config.txt before
  // config.json, and config.png last.
  for (const char* extension : kTextExtensions) {
    std::filesystem::path candidate = exact;
    // Appends to the name and keeps what is there: "level.1" becomes "level.1.txt".
    candidate += extension;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  std::filesystem::path picture = exact;
  picture += kPictureExtension;
  if (std::filesystem::is_regular_file(picture, error)) return picture;
  return {};
}

}  // namespace

void Resources::SetBuiltinFolder(std::filesystem::path folder) {
  detail::EngineState& state = detail::RequireState();
  state.builtinFolder = std::move(folder);
  // The object table owns the assets, so this destroys none of them; later loads just look in the
  // new folder.
  state.loadedResources.clear();
}

std::filesystem::path Resources::builtinFolder() { return detail::RequireState().builtinFolder; }

Object* Resources::Load(std::string_view path) {
  detail::EngineState& state = detail::RequireState();
  const std::filesystem::path relative(path);
  if (state.builtinFolder.empty() || !IsSafe(relative)) return nullptr;
  const std::filesystem::path file = Locate(state.builtinFolder, relative);
  if (file.empty()) return nullptr;
  // By the file found, so "config" and "config.json" are one asset.
  const std::string key = file.lexically_normal().string();
  if (auto cached = state.loadedResources.find(key); cached != state.loadedResources.end()) {
    if (Object* object = cached->second.Get()) return object;
    // The cached asset was destroyed, so its entry goes and the file is read again.
    state.loadedResources.erase(cached);
  }
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    Console::Error(fmt::format("Built-in resource '{}' could not be read", file.string()));
    return nullptr;
  }
  Object* asset = nullptr;
  if (file.extension() == kPictureExtension) {
    try {
      Texture2D* texture = LoadImageTexture(bytes, file.stem().string());
      asset = Object::Create<Sprite>(texture, Rect{0, 0, static_cast<float>(texture->width()),
                                                   static_cast<float>(texture->height())});
      asset->SetName(file.stem().string());
    } catch (const Exception& e) {
      Console::Error(fmt::format("Built-in picture '{}' could not be decoded: {}", file.string(), e.what()));
      return nullptr;
    }
  } else {
    asset = Object::Create<TextAsset>(file.stem().string(), std::move(bytes));
  }
  // Reached only on success, so a file that failed to read or decode is tried again by the next
  // Load.
  state.loadedResources[key] = asset;
  return asset;
}

}  // namespace kova::platform
