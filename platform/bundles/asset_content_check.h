// Inside the packer: the check an asset's content must pass before it is packed, so that a
// bundle never ships what its loader would refuse. Pure (no engine): templates are checked as
// JSON only, since the component types they name belong to the client, not to the packer.
#pragma once

#include <filesystem>
#include <string>

#include "platform/bundles/asset_kind.h"
#include "platform/bundles/bundle_file.h"

namespace kova::platform::detail {

// FormatException, DecodingException or IOException naming `file` (or the picture an atlas
// names, read from beside it).
void CheckAssetContent(AssetKind kind, const std::string& bytes, const std::filesystem::path& file);

// The same checks over a bundle file read whole (kova-pack --check), each picture taken from
// the bundle as the loader takes it: an atlas's picture is the entry beside the atlas's own.
// The first failure raises, naming `source` and the entry.
void CheckBundleAssets(const BundleFile& bundle, const std::string& source);

}  // namespace kova::platform::detail
