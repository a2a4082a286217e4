// kova-pack: builds asset bundles from a folder tree, or lists the assets of bundle files.
// The packing itself is BundlePacker (platform/bundles/bundle_packer.h); this is its command line.
#include <fmt/format.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/asset_content_check.h"
#include "platform/bundles/bundle_file.h"
#include "platform/bundles/bundle_packer.h"
#include "host/pack/template_checks.h"
#include "platform/core/exception.h"

namespace {

using kova::platform::AssetKindName;
using kova::platform::BundleFile;
using kova::platform::BundlePacker;

constexpr std::string_view kHelp = R"(usage: kova-pack INPUT OUTPUT          build the bundles of the folder tree INPUT below OUTPUT
       kova-pack --check FILE.ab...     list the assets of bundle files (checking each whole)
       kova-pack --help

Folder convention:
  Every folder below INPUT that directly holds files is one bundle, named by its path from
  INPUT ("UI/Login/Prefabs/Login"), holding those files; files of subfolders go to their own
  folders' bundles. INPUT/groups.json makes bundles of files from anywhere in the tree:
    { "groups": [ { "bundle": "luascript/lua", "files": [ "lua/*" ] },
                  { "bundle": "luascript/modules_login", "files": [ "lua/Modules/Login" ] } ] }
  An item names a file, a folder (every file below it) or a folder and "/*" (only the files
  directly in it). A grouped file is packed only in its group.
  A bundle goes to OUTPUT/ + its name in lower case + ".ab" (no second ".ab" when the name
  already ends in exactly ".ab").
  An asset's kind comes from the end of its file name, in any case:
    .template.json template   .png .jpg .jpeg texture   .atlas.json sprite atlas
    .material.json material   .shader.json shader       .font.json font
    .audio.json audio clip    .video.json video clip    .skeleton.json skeleton data
    any other file: text (scripts, JSON, anything)
  Its name is the file name without that ending (a text asset's without its last extension);
  a shader's is the "shader" name in its descriptor. An atlas's picture is packed with it.
  The main asset comes first: the one named like its folder (any case), else the first file;
  in a group, the first file listed. The others follow by path.
  A material's texture properties name texture or atlas assets of its own bundle.
  Names starting with "." are skipped. A file directly in INPUT outside every group is an error.
  Templates are checked as the client loads them: a field its type does not have, or an asset
  ({"$asset": ...}) its own bundle does not hold, is an error (of packing and of --check).
)";

// The template check goes over the whole tree first, and any problem ends the run with status 1
// before BundlePacker::Pack is called. One bad template therefore stops every bundle of the tree,
// not just its own.
int Pack(const std::string& input, const std::string& output) {
  if (kova::pack::ReportTemplateProblems(input) != 0) return 1;
  for (const auto& plan : BundlePacker::Pack(input, output)) {
    fmt::print("{}: {} assets ({})\n", plan.fileName, plan.assets.size(), plan.name);
  }
  return 0;
}

// The status starts at 0 and can only be raised to 1, so one bad file among many decides the exit
// status however many good ones follow it.
int Check(const std::vector<std::string>& files) {
  int status = 0;
  for (const std::string& file : files) {
    try {
      const BundleFile bundle = BundleFile::Read(file);
      kova::platform::detail::CheckBundleAssets(bundle, file);
      fmt::print("{}: {} assets\n", file, bundle.index().assets.size());
      for (const auto& asset : bundle.index().assets) {
        fmt::print("  {}\t{}\t{}\t{} bytes\n", asset.name, AssetKindName(asset.kind), asset.file,
                   bundle.Find(asset.file)->size());
      }
      // Or-ing keeps an earlier failure: after a bad first file, a clean second one gives 1 | 0,
      // which is still 1.
      status |= kova::pack::ReportTemplateProblems(bundle, file);
    } catch (const std::exception& e) {
      // Every bad bundle is reported by its name, and the check goes on to the next.
      const auto* own = dynamic_cast<const kova::platform::Exception*>(&e);
      // The platform's exceptions carry their text in Message(); any other standard exception is
      // asked through what().
      const std::string message = own ? own->Message() : e.what();
      // The file name goes in front only when the message does not begin with it already, so
      // "a.ab: cut short" is not printed as "a.ab: a.ab: cut short".
      fmt::print(stderr, "kova-pack: {}{}\n", message.starts_with(file) ? "" : file + ": ", message);
      status = 1;
    }
  }
  return status;
}

}  // namespace

// Exit status 0 means done, 1 that packing or checking failed, and 2 that the command line fits
// none of the three forms.
int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    // The help text is passed as an argument and not as the format string, because the braces in
    // its JSON examples would be read as replacement fields.
    fmt::print("{}", kHelp);
    return 0;
  }
  try {
    // This test comes before the two-word form, since "--check a.ab" is also two words. "--check"
    // without a file matches neither and ends at the usage text.
    if (args.size() >= 2 && args[0] == "--check") return Check({args.begin() + 1, args.end()});
    // A first word starting with "-" is refused as INPUT, so a mistyped option gets the usage text
    // and is not taken for a folder.
    if (args.size() == 2 && !args[0].starts_with("-")) return Pack(args[0], args[1]);
  } catch (const std::exception& e) {
    fmt::print(stderr, "kova-pack: {}\n", e.what());
    return 1;
  }
  fmt::print(stderr, "{}", kHelp);
  return 2;
}
