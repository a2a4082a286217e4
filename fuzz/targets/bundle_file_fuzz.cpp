// A bundle file as the loader reads it (zip, descriptor, every entry) and as kova-pack --check
// checks it (templates as JSON, pictures decoded, atlases against their pictures).
#include "fuzz/fuzz_target.h"
#include "fuzz/scratch_folder.h"
#include "platform/bundles/asset_content_check.h"
#include "platform/bundles/bundle_file.h"

KOVA_FUZZ_TARGET(bundle_file) {
  const auto file = kova::fuzz::InputFile("input.ab", data, size);
  const kova::platform::BundleFile bundle = kova::platform::BundleFile::Read(file);
  kova::platform::detail::CheckBundleAssets(bundle, file.string());
}
