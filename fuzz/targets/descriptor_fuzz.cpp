// A bundle's descriptor (bundle.json) as the loader parses it.
#include <string_view>

#include "fuzz/fuzz_target.h"
#include "platform/bundles/bundle_index.h"

KOVA_FUZZ_TARGET(descriptor) {
  kova::platform::BundleIndex::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "bundle.json");
}
