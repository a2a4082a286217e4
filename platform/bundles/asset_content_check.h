// Inside the packer: the check an asset's content must pass before it is packed, so that a
// bundle never ships what its loader would refuse. Pure (no engine): templates are checked as
// JSON only, since the component types they name belong to the client, not to the packer.
#pragma once

#include <filesystem>
#include <string>

#include "platform/bundles/asset_kind.h"

namespace kova::platform::detail {

// FormatException, DecodingException or IOException naming `file` (or the picture an atlas
// names, read from beside it).
void CheckAssetContent(AssetKind kind, const std::string& bytes, const std::filesystem::path& file);

}  // namespace kova::platform::detail
