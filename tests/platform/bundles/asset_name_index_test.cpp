#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bundles/asset_name_index.h"

namespace kova::platform::detail {
namespace {

std::vector<std::size_t> ScanFor(const BundleIndex& index, std::string_view name) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < index.assets.size(); ++i) {
    if (index.assets[i].name == name) found.push_back(i);
  }
  return found;
}

std::vector<std::size_t> Listed(std::span<const std::size_t> positions) { return {positions.begin(), positions.end()}; }

// The index answers what a walk over the entries answers, in index order: names repeated
// across kinds, an empty name, names that differ only at the end, and bundles from empty to
// large enough that names share slots and runs wrap past the table's end.
TEST(AssetNameIndexTest, AnswersInIndexOrderAsAWalkWould) {
  for (const int size : {0, 1, 7, 40, 3000}) {
    BundleIndex index;
    std::vector<std::size_t> atlases;
    for (int i = 0; i < size; ++i) {
      const AssetKind kind = i % 5 == 0 ? AssetKind::SpriteAtlas : (i % 2 ? AssetKind::Text : AssetKind::Texture);
      const std::string name = i % 11 == 0 ? "" : "ui/icon" + std::to_string(i % (size / 3 + 1));
      if (kind == AssetKind::SpriteAtlas) atlases.push_back(static_cast<std::size_t>(i));
      index.assets.push_back({name, kind, "f" + std::to_string(i)});
    }
    const AssetNameIndex names(index);
    EXPECT_EQ(Listed(names.Atlases()), atlases) << size;
    std::vector<std::string> asked = {"", "ui/icon", "ui/icon0x", "missing"};
    for (int k = 0; k <= size / 3 + 1; ++k) asked.push_back("ui/icon" + std::to_string(k));
    for (const std::string& name : asked) EXPECT_EQ(Listed(names.Named(name)), ScanFor(index, name)) << size << " " << name;
  }
  EXPECT_TRUE(AssetNameIndex().Named("any").empty());
}

}  // namespace
}  // namespace kova::platform::detail
