/*
 * Runs the platform's template checks on one bundle file or on the planned bundles of a folder
 * tree, and turns the problems found into lines on standard error and a status of 0 or 1. Both
 * entry points register the types first.
 */
#include "host/pack/template_checks.h"

#include <fmt/format.h>

#include <cstdio>
#include <vector>

#include "host/layers/every_layer.h"
#include "platform/bundles/bundle_packer.h"
#include "platform/bundles/template_assets.h"

namespace kova::pack {
namespace {

// The types the client registers, in its order, once.
void RegisterClientTypes() {
  // The initialiser of a local static runs once, so checking many files in one run registers the
  // types a single time.
  static const bool registered = [] {
    host::RegisterEveryLayer();
    return true;
  }();
  (void)registered;
}

int Report(const std::vector<std::string>& problems) {
  for (const std::string& problem : problems) fmt::print(stderr, "kova-pack: {}\n", problem);
  return problems.empty() ? 0 : 1;
}

}  // namespace

int ReportTemplateProblems(const platform::BundleFile& bundle, const std::string& file) {
  RegisterClientTypes();
  return Report(platform::CheckBundleTemplates(bundle, file));
}

int ReportTemplateProblems(const std::filesystem::path& input) {
  RegisterClientTypes();
  int status = 0;
  for (const platform::BundlePlan& plan : platform::BundlePacker::Plan(input)) {
    status |= Report(platform::CheckBundleTemplates(plan));
  }
  return status;
}

}  // namespace kova::pack
