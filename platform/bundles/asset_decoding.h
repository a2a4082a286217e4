// Inside the bundle loader: one index entry of a bundle turned into the engine objects it
// gives, named as the entry. Main thread (it makes engine objects).
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/bundles/bundle_file.h"
#include "platform/engine/object.h"

namespace kova::platform::detail {

// Another asset of the same bundle as the bundle hands it out (so it is shared, and unloaded
// with the bundle): the own object of the first entry of that name and kind, or with `sprite`
// the sprite of that name of an atlas entry; null when there is none.
using AssetLookup = std::function<Object*(std::string_view name, AssetKind kind, std::string_view sprite)>;

// The entry's own object first, then its sub-assets (a sprite atlas: its picture, then one
// sprite per rectangle). A template's named assets are looked up through `sameBundle` now. FormatException or DecodingException, naming `bundlePath` and the
// entry's file, when the content does not decode; nothing of this entry is left made then.
std::vector<Object*> DecodeAsset(const BundleFile& bundle, const BundleAssetEntry& entry, std::string_view bundlePath,
                                 const AssetLookup& sameBundle);

}  // namespace kova::platform::detail
