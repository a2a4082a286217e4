// The index of a bundle file, "bundle.json": its assets in order, the main asset first, each
// with its name, kind and the archive file that holds it. Pure: any thread.
//   { "assets": [ { "name": "Login", "kind": "template", "file": "Login.template.json" },
//                 { "name": "bg", "kind": "texture", "file": "bg.png" } ] }
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/asset_kind.h"

namespace kova::platform {

inline constexpr std::string_view kBundleIndexFile = "bundle.json";

struct BundleAssetEntry {
  std::string name;  // what LoadAsset asks for; names may repeat across kinds
  AssetKind kind = AssetKind::Text;
  std::string file;  // the archive entry, "/"-separated

  friend bool operator==(const BundleAssetEntry&, const BundleAssetEntry&) = default;
};

struct BundleIndex {
  std::vector<BundleAssetEntry> assets;

  // FormatException naming `source` and the offending entry: not JSON, no "assets" array, an
  // entry without a non-empty text "name" or "file", or with an unknown "kind".
  static BundleIndex Parse(std::string_view json, std::string_view source);
  // The JSON text Parse reads back, pretty-printed.
  std::string ToJson() const;
};

}  // namespace kova::platform
