// Where the character-model view finds its files: the settings named after the model path,
// and the model, texture, motion and physics files below the folder the settings name. Every
// address is checked as a bundle name before it is used: one that could leave the resource
// folders (a "../" in the path, the settings' name or a file) is refused. Pure: any thread.
#pragma once

#include <optional>
#include <string>

namespace kova::model2d {

inline constexpr const char* kServantRoot = "Model2D/Servant/";

// "Model2D/Servant/{path}/{path}.model"; none when unsafe.
std::optional<std::string> SettingsAddress(const std::string& path);
// "Model2D/Servant/" + name + "/" + file; none when unsafe.
std::optional<std::string> FileAddress(const std::string& name, const std::string& file);
// A texture file without its extension: every occurrence of the extension text (dot included)
// is removed, as the settings' texture list is matched against bundle names.
std::string TextureName(const std::string& file);
// A physics file by its bare name: no directory, no extension.
std::string PhysicsName(const std::string& file);

}  // namespace kova::model2d
