/*
 * Turns the text of a bundle's index into entries and back, keeping their order in both
 * directions. Parsing stops at the first bad entry and reports its position, counted from 0, so
 * the result is a complete index or an exception. Repeated names are accepted, and whether the
 * listed files exist is left to BundleFile::Read.
 */
#include "platform/bundles/bundle_index.h"

#include <fmt/format.h>

#include "platform/core/exception.h"
#include "platform/json.h"

namespace kova::platform {
namespace {

std::string RequiredText(const Json& entry, const char* key, std::string_view source, std::size_t index) {
  const auto it = entry.find(key);
  // The order of the tests matters: the value is read as a string only once it is known to be
  // there and to be one.
  if (it == entry.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    throw FormatException(fmt::format("{}: assets[{}] has no \"{}\" text", source, index, key));
  }
  return it->get<std::string>();
}

}  // namespace

BundleIndex BundleIndex::Parse(std::string_view json, std::string_view source) {
  const Json document = ParseJson(json, source);
  if (!document.is_object() || !document.contains("assets") || !document["assets"].is_array()) {
    throw FormatException(fmt::format("{}: no \"assets\" array", source));
  }
  BundleIndex index;
  std::size_t i = 0;
  for (const Json& entry : document["assets"]) {
    if (!entry.is_object()) throw FormatException(fmt::format("{}: assets[{}] is not an object", source, i));
    BundleAssetEntry asset;
    asset.name = RequiredText(entry, "name", source, i);
    const std::string kind = RequiredText(entry, "kind", source, i);
    const auto parsed = ParseAssetKind(kind);
    // Fails the whole index; the entry is not skipped.
    if (!parsed) throw FormatException(fmt::format("{}: assets[{}] has the unknown kind \"{}\"", source, i, kind));
    asset.kind = *parsed;
    asset.file = RequiredText(entry, "file", source, i);
    index.assets.push_back(std::move(asset));
    ++i;
  }
  return index;
}

std::string BundleIndex::ToJson() const {
  Json list = Json::array();
  for (const BundleAssetEntry& asset : assets) {
    list.push_back(Json{{"name", asset.name}, {"kind", std::string(AssetKindName(asset.kind))}, {"file", asset.file}});
  }
  return DumpJson(Json{{"assets", std::move(list)}}, 2) + "\n";
}

}  // namespace kova::platform
