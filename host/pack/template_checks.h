// kova-pack's template checks: every template of a bundle is checked as the client will load it
// (its types and fields against every layer's registered types, the assets it names against
// its own bundle), so a bundle never ships a template the client would only half load.
#pragma once

#include <filesystem>
#include <string>

#include "platform/bundles/bundle_file.h"

namespace kova::pack {

// The problems of the bundle file's templates on standard error; 1 when there are any, else 0.
int ReportTemplateProblems(const platform::BundleFile& bundle, const std::string& file);
// The same for every bundle of the tree before anything is packed.
int ReportTemplateProblems(const std::filesystem::path& input);

}  // namespace kova::pack
