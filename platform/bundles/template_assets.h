// The assets a template names ({"$asset": ...}, platform/engine/template.h), found in the
// template's own bundle: when the bundle loads the template, and when kova-pack checks a bundle
// before it ships. A field's declared class decides which kinds of asset may answer: a sprite
// field an atlas's sprite, a texture field a texture or an atlas's picture, a font field a font,
// and so on (AssetKindsFor).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/asset_decoding.h"
#include "platform/bundles/asset_kind.h"
#include "platform/bundles/bundle_file.h"
#include "platform/core/class_info.h"
#include "platform/engine/template.h"

namespace kova::platform {

// The kinds of asset, in the order they are tried, that give an object of `fieldClass`; empty
// when no asset does.
std::vector<AssetKind> AssetKindsFor(const ClassInfo& fieldClass);

// Checks every template of `bundle` as the client will load it: FormatException texts of
// templates that fail the check, every field a type does not have (a warning at run time, an
// error here), and every named asset the bundle does not hold. Each text names `bundleName`,
// the template's file and the element at fault. Types must be registered.
std::vector<std::string> CheckBundleTemplates(const BundleFile& bundle, std::string_view bundleName);

namespace detail {

// The resolver a bundle hands a template it loads.
Template::AssetResolver TemplateAssetResolver(AssetLookup lookup);

}  // namespace detail
}  // namespace kova::platform
