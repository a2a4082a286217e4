// Inside the bundle loader: one index entry of a bundle turned into the engine objects it
// gives, named as the entry. Main thread (it makes engine objects).
#pragma once

#include <string_view>
#include <vector>

#include "platform/bundles/bundle_file.h"
#include "platform/engine/object.h"

namespace kova::platform::detail {

// The entry's own object first, then its sub-assets (a sprite atlas: its texture, then one
// sprite per rectangle). FormatException or DecodingException, naming `bundlePath` and the
// entry's file, when the content does not decode; nothing is left made then.
std::vector<Object*> DecodeAsset(const BundleFile& bundle, const BundleAssetEntry& entry, std::string_view bundlePath);

}  // namespace kova::platform::detail
