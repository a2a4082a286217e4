/*
 * Prepares the asset pipeline for a test and fills its folders. SetUp points the configuration at
 * folders under root_ and then empties the pipeline's static tables; TearDown empties them again,
 * so no state passes between tests. The pack helpers write source files into a numbered folder and
 * turn them into bundles, which the loaders then find in the configured folders. Tests must read
 * the manifests after writing bundles and JSON, and can look through the captured log by level.
 */
#include "tests/runtime/support/asset_fixture.h"

#include "foundation/loop_manager.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/assets/asset_record_manager.h"
#include "runtime/assets/load_data_pool.h"
#include "runtime/assets/loader_config_manager.h"
#include "runtime/assets/loader_util.h"
#include "runtime/assets/mass_loader.h"
#include "runtime/assets/memory_dispose.h"
#include "runtime/assets/res_pool.h"
#include "runtime/entry/game_seams.h"
#include <fstream>

namespace kova::testing {

namespace {

// Runs at both ends of a test, because these tables are static and would outlive the fixture. A
// new static table in the pipeline has to be reset here too.
void ResetAssetTables() {
  MemoryDispose::Open(false);
  MemoryDispose::Dispose();
  MassLoader::Reset();
  LoadDataPool::Dispose();
  ResPool::Destroy();
  LoaderConfigManager::Reset();
  LoaderUtil::Reset();
  AssetLoader::Reset();
  AssetRecordManager::Clear();
  AssetRecordManager::openPredict = false;
  GameSeams::Reset();
  LoopManager::Dispose();
}

void Write(const std::filesystem::path& file, const std::string& text) {
  // Bundle names may hold slashes, so the folders in between are created first.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

void AssetFixture::SetUp() {
  FreshEngine::SetUp();
  SystemConfig::Reset();
  SystemConfig::Setmain(host_);
  SystemConfig::Init(R"({"DebugMode": true})");
  SystemConfig::SetIsResFromAB(true);
  SystemConfig::SetIsLuaFromAb(true);
  SystemConfig::SetResPathPackIn(Shipped().string());
  SystemConfig::SetResPathPackOut(Downloaded().string());
  SystemConfig::SetJsonPathPackIn(ShippedJson().string());
  SystemConfig::SetJsonPathPackOut(DownloadedJson().string());
  std::filesystem::create_directories(Shipped());
  std::filesystem::create_directories(Downloaded());
  ResetAssetTables();
}

void AssetFixture::TearDown() {
  ResetAssetTables();
  SystemConfig::Reset();
  FreshEngine::TearDown();
}

void AssetFixture::PackBundle(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files,
                              const std::filesystem::path& into) {
  // Each pack gets a fresh source folder, since the packer takes a whole folder and would
  // otherwise pack earlier bundles again. The first pack of "UI/Panel" writes under src1/UI/Panel.
  const auto source = root_ / ("src" + std::to_string(++packs_));
  for (const auto& [file, content] : files) Write(source / name / file, content);
  platform::BundlePacker::Pack(source, into);
}

void AssetFixture::PackText(const std::string& name, const std::string& text) { PackText(name, text, Shipped()); }

void AssetFixture::PackText(const std::string& name, const std::string& text, const std::filesystem::path& into) {
  // "UI/Panel" gives "Panel". Without a slash, rfind returns npos, and adding 1 wraps to 0, so the
  // whole name is kept.
  const std::string leaf = name.substr(name.rfind('/') + 1);
  PackBundle(name, {{leaf + ".txt", text}}, into);
}

void AssetFixture::PackTemplate(const std::string& name) {
  const std::string leaf = name.substr(name.rfind('/') + 1);
  PackBundle(name, {{leaf + ".template.json", R"({"name": ")" + leaf + R"(", "children": [{"name": "Child"}]})"}},
             Shipped());
}

void AssetFixture::WriteJson(const std::string& fileName, const std::string& text) {
  Write(ShippedJson() / fileName, text);
}

void AssetFixture::ReadManifests(const std::string& depends, const std::string& alias) {
  WriteJson("depends.json", depends);
  // No alias text means an empty JSON list, so the file always exists and parses.
  WriteJson("alias.json", alias.empty() ? "[]" : alias);
  bool done = false;
  LoaderConfigManager::FindManifest([&done] { done = true; });
  // The callback writes to a local variable, so it must have run by the time FindManifest returns.
  ASSERT_TRUE(done);
}

// The loader holds a reference to loads_, so it must not be used after the fixture is gone.
void AssetFixture::RecordLoads() { MassLoader::SetLoader(std::make_unique<RecordingLoader>(loads_)); }

std::vector<std::string> AssetFixture::Lines(const std::string& level) const {
  std::vector<std::string> found;
  for (const auto& line : captured_.Lines()) {
    if (line.find(level) != std::string::npos) found.push_back(line);
  }
  return found;
}

// The level and the part must be on the same line.
bool AssetFixture::Logged(const std::string& level, const std::string& part) const {
  for (const auto& line : Lines(level)) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

void AssetFixture::SetClock(double seconds) { engine_->SetTime(seconds); }

}  // namespace kova::testing
