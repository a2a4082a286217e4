// Start to the first frame of the loading screen: a fresh engine, the first scene's boot
// object with Launcher, frames stepped without pacing until the loading screen shows with its
// background, on first-package bundles of a realistic size (a 1334 x 750 background and a
// 1024 x 1024 atlas of noisy pictures, about 6 MB packed, and a font of 6000 glyphs). The
// baseline, in the same run: a fresh engine loading the same three bundles with the bundle
// loader alone, decoding what the loading screen needs of them (every start-up asset and the
// background; the font bundle is opened, as the boot keeps it for later).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "boot/boot.h"
#include "boot/main/launcher.h"
#include "boot/screens/apk_loading.h"
#include "foundation/foundation.h"
#include "platform/app.h"
#include "platform/bundles.h"
#include "platform/bundles/bundle_packer.h"
#include "platform/console.h"
#include "platform/engine.h"
#include "platform/platform.h"
#include "platform/testing/app_harness.h"
#include "platform/testing/temp_folder.h"
#include "platform/ui.h"

namespace {

using namespace kova;
using namespace kova::platform;
namespace fs = std::filesystem;

void Chunk(std::ofstream& out, const char* type, const std::vector<std::uint8_t>& data) {
  auto be32 = [&](std::uint32_t v) {
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.write(bytes, 4);
  };
  be32(static_cast<std::uint32_t>(data.size()));
  std::uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  out.write(type, 4);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  be32(crc);
}

// An RGBA PNG of gently noisy pixels, which compresses about as photographs and painted
// backgrounds do.
void WriteNoisyPng(const fs::path& path, int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(height) * (width * 4 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      raw.push_back(static_cast<std::uint8_t>(x * 255 / width + random() % 24));
      raw.push_back(static_cast<std::uint8_t>(y * 255 / height + random() % 24));
      raw.push_back(static_cast<std::uint8_t>(128 + random() % 24));
      raw.push_back(255);
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
  packed.resize(packedSize);
  std::vector<std::uint8_t> header(13);
  for (int i = 0; i < 4; ++i) {
    header[i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    header[4 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  std::ofstream out(path, std::ios::binary);
  out.write("\x89PNG\r\n\x1a\n", 8);
  Chunk(out, "IHDR", header);
  Chunk(out, "IDAT", packed);
  Chunk(out, "IEND", {});
}

std::string FontWithGlyphs(int count) {
  std::string json = R"({"size": 24, "ascent": 21, "lineHeight": 30, "glyphs": {)";
  for (int i = 0; i < count; ++i) {
    const char32_t c = U'\u4e00' + static_cast<char32_t>(i);
    const std::string utf8 = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    json += (i ? "," : "") + std::string("\"") + utf8 + R"(": {"advance": 24, "uv": [0, 0, 0.01, 0.01]})";
  }
  return json + "}}";
}

// The bundle tree, packed once: the sample's templates with a large atlas picture, a large
// background and a large font.
struct Package {
  platform::testing::TempFolder folder;
  fs::path bundles;  // the packed bundle files

  Package() {
    const fs::path tree = folder / "tree";
    const fs::path startUp = tree / "UI/1FirstRes/Prefabs/1FirstRes";
    fs::create_directories(startUp);
    for (const char* name : {"ApkLoading.template.json", "SystemAlert.template.json", "FirstResAtlas.atlas.json"}) {
      fs::copy_file(fs::path("sample/bundles/UI/1FirstRes/Prefabs/1FirstRes") / name, startUp / name);
    }
    WriteNoisyPng(startUp / "firstres.png", 1024, 1024, 1);
    fs::create_directories(tree / "UI/1FirstRes/Textures/Loading");
    WriteNoisyPng(tree / "UI/1FirstRes/Textures/Loading/Loading.png", 1334, 750, 2);
    fs::create_directories(tree / "Font/msyh");
    std::ofstream(tree / "Font/msyh/msyh.font.json") << FontWithGlyphs(6000);
    bundles = folder / "bundles";
    BundlePacker::Pack(tree, bundles);
  }
};

const Package& ThePackage() {
  static const Package package;
  return package;
}

void BM_BootToTheLoadingScreen(benchmark::State& state) {
  const Package& package = ThePackage();
  platform::testing::TempFolder root;
  const platform::testing::AppFolders folders = platform::testing::PointFoldersAt(root);
  std::ofstream(folders.shipped / "syscfg.json")
      << R"({"DebugMode":"false","AppVersion":"100","ResVersion":"1","Lang":"chinese_s","OID":""})";
  fs::create_directories(folders.appData / "OriginalResource");
  fs::create_directories(folders.writable / "android/res");
  fs::copy(package.bundles, folders.writable / "android/res", fs::copy_options::recursive);
  Application::SetPlatform(PlatformKind::Editor);  // the shipped files are read at once, as files
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    boot::ResetState();
    state.ResumeTiming();
    {
      Engine engine;
      GameObject::Create("UIRoot")->AddComponent<RectTransform>()->gameObject()->AddComponent<CanvasScaler>();
      GameObject::Create("Launcher")->AddComponent<Launcher>();
      ApkLoading& loading = *Single<ApkLoading>::Instance();
      while (!(loading.IsLoading() && loading.BackGround()->texture() != nullptr)) {
        engine.Tick(1.0 / 60);
        ++frames;
        if (frames > 1000 * (state.iterations() + 1)) {
          state.SkipWithError("the loading screen never showed");
          break;
        }
      }
      state.PauseTiming();
      boot::ResetState();
    }
    state.ResumeTiming();
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BootToTheLoadingScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoaderAloneOnTheSameBundles(benchmark::State& state) {
  const Package& package = ThePackage();
  for (auto _ : state) {
    Engine engine;
    // What the loading screen needs of each bundle: the font bundle open, every start-up asset,
    // the background picture.
    AssetBundle* font = AssetBundle::LoadFromFile((package.bundles / "font/msyh.ab").string());
    AssetBundle* startUp = AssetBundle::LoadFromFile((package.bundles / "ui/1firstres/prefabs/1firstres.ab").string());
    AssetBundle* background =
        AssetBundle::LoadFromFile((package.bundles / "ui/1firstres/textures/loading.ab").string());
    if (font == nullptr || startUp == nullptr || background == nullptr || startUp->LoadAllAssets().empty() ||
        background->LoadAllAssets().empty()) {
      state.SkipWithError("a bundle did not load");
    }
  }
}
BENCHMARK(BM_LoaderAloneOnTheSameBundles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Console::SetOutput([](LogType, const std::string&) {});
  platform::RegisterTypes();
  foundation::RegisterTypes();
  boot::RegisterTypes();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
