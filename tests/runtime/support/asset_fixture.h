// The asset tests' fixture: a fresh engine and logger, the configuration store in bundle mode
// with its resource and JSON folders in a temporary directory, the routine host set, every
// static table of the pipeline and the cache empty, and helpers that pack real bundle files
// (zip archives with their index) from a few lines of content. A recording loader wraps the
// real bundle loader and lists every file load the pipeline asks for.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/bundles/bundle_packer.h"
#include "runtime/assets/ab_loader.h"
#include "tests/foundation/fixtures.h"

namespace kova::testing {

class RecordingLoader : public ILoader {
 public:
  explicit RecordingLoader(std::vector<std::string>& loads) : loads_(loads) {}
  void Load(const LoadDataVOPtr& vo, const Complete& complete, const LoadError& loadError) override {
    loads_.push_back(vo->abName);
    inner_.Load(vo, complete, loadError);
  }
  void Dispose() override {}
  bool inUse() const override { return false; }
  void SetinUse(bool) override {}

 private:
  std::vector<std::string>& loads_;
  ABLoader inner_;
};

class AssetFixture : public FreshEngine {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The shipped and the downloaded resource folders, and the two JSON folders.
  std::filesystem::path Shipped() const { return root_ / "shipped" / "res"; }
  std::filesystem::path Downloaded() const { return root_ / "data" / "res"; }
  std::filesystem::path ShippedJson() const { return root_ / "shipped" / "json"; }
  std::filesystem::path DownloadedJson() const { return root_ / "data" / "res" / "json"; }

  // Packs a bundle named `name` ("UI/Panel") holding `files` (file name, content) into `into`.
  void PackBundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files,
                  const std::filesystem::path& into);
  // A shipped bundle with one text asset "<last segment>.txt" holding `text`.
  void PackText(const std::string& name, const std::string& text = "text");
  void PackText(const std::string& name, const std::string& text, const std::filesystem::path& into);
  // A shipped bundle whose main asset is a template of one object named like the bundle's
  // last segment.
  void PackTemplate(const std::string& name);
  void WriteJson(const std::string& fileName, const std::string& text);
  // depends.json and alias.json read (synchronously: plain files).
  void ReadManifests(const std::string& depends, const std::string& alias = "");

  // Records every file load from now on.
  void RecordLoads();
  // Frames until `done` holds (asynchronous loads finish on the bundle worker).
  bool StepUntilDone(const std::function<bool()>& done) { return StepUntil(done); }
  // Lines logged since the test began, of one level ("[Error]", "[Warning]", "[Info]").
  std::vector<std::string> Lines(const std::string& level) const;
  bool Logged(const std::string& level, const std::string& part) const;
  void SetClock(double seconds);

  std::vector<std::string> loads_;
  int packs_ = 0;
};

}  // namespace kova::testing
