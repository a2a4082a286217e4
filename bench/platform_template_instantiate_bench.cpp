// A 300-object screen (a canvas, a background, a title and 27 list rows of images, texts,
// shadows, a button, a toggle, a raw image and a canvas group): instantiating its template,
// loaded from its bundle with the atlas and the texture it names, against the baseline of
// building the same tree in code; beside them a clone of the live screen and the load of the
// template from its bundle file (load, decode the template and resolve its assets, unload).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app.h"
#include "platform/bundles.h"
#include "platform/bundles/bundle_packer.h"
#include "platform/engine.h"
#include "platform/platform.h"
#include "platform/render.h"
#include "platform/testing/temp_folder.h"
#include "platform/ui.h"

namespace {

using namespace kova::platform;
namespace fs = std::filesystem;

// Each row adds eleven objects: Row, Icon, Name, Desc, Count, Buy, BuyLabel, Mark, Check, Badge
// and Glow. The 3 are Shop, Background and Title, so 3 + 27 * 11 = 300. Run compares every
// produced tree with this total, so a GameObject added to or taken from BuildRow or BuildScreen
// needs the same change here.
constexpr int kRows = 27;
constexpr int kObjects = 3 + kRows * 11;  // 300

// PNG stores its integers with the most significant byte first, whatever the host's byte order: 64
// becomes the bytes 0, 0, 0, 64.
std::string BigEndian(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The length field counts only the data, while the checksum covers the type and the data together,
// which is why the two are joined before crc32 runs.
std::string PngChunk(const std::string& type, const std::string& data) {
  const std::string body = type + data;
  const auto crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return BigEndian(static_cast<std::uint32_t>(data.size())) + body + BigEndian(static_cast<std::uint32_t>(crc));
}

// An opaque RGBA picture, as a PNG file.
std::string Png(int width, int height) {
  std::string raw;
  for (int y = 0; y < height; ++y) {
    // Each PNG scanline starts with a filter byte; zero means the pixel bytes follow unfiltered.
    raw += '\0';
    // The widest picture made here is 64 pixels, so x * 4 reaches at most 252 and the gradient
    // does not wrap around.
    for (int x = 0; x < width; ++x) raw += {static_cast<char>(x * 4), static_cast<char>(y * 4), '\x80', '\xff'};
  }
  // compressBound gives the worst-case size for the buffer; compress then overwrites size with the
  // length really used, and the resize cuts off the unused tail, which would otherwise end up
  // inside the IDAT chunk.
  uLongf size = compressBound(raw.size());
  std::string deflated(size, '\0');
  compress(reinterpret_cast<Bytef*>(deflated.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), raw.size());
  deflated.resize(size);
  // Eight bits per channel and colour type 6 (RGBA), matching the four bytes written per pixel.
  // The braces build the string from a list of characters, so the zero bytes are kept rather than
  // ending it.
  const std::string header = BigEndian(width) + BigEndian(height) + std::string{'\x08', '\x06', '\0', '\0', '\0'};
  return "\x89PNG\r\n\x1a\n" + PngChunk("IHDR", header) + PngChunk("IDAT", deflated) + PngChunk("IEND", "");
}

// Borrowed pointers to assets loaded from a bundle. They are of use only while that bundle's
// assets stay loaded, so World fills a new Skin after it reloads the bundle.
struct Skin {
  Sprite* frame;
  Sprite* icon;
  Texture2D* badge;
};

// A null parent leaves the new object as a root, which BuildScreen uses for the canvas. Size and
// position are set after the parenting.
RectTransform* Rect(const char* name, Transform* parent, Vector2 size, Vector2 position = {}) {
  auto* rect = GameObject::Create(name)->AddComponent<RectTransform>();
  if (parent != nullptr) rect->SetParent(parent, false);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

// Returns the Text so that callers can put an effect such as Shadow or Outline on the same
// GameObject, which adds a component but no object to the count.
Text* Label(const char* name, Transform* parent, const std::string& text, int size, Vector2 position) {
  auto* label = Rect(name, parent, {160, 30}, position)->gameObject()->AddComponent<Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(TextAnchor::MiddleLeft);
  label->SetRaycastTarget(false);
  return label;
}

// Rows step down by 22 units though they are 60 high, so neighbours overlap: row 0 sits at 300 and
// row 26 at 300 - 26 * 22 = -272.
void BuildRow(Transform* list, int index, const Skin& skin) {
  RectTransform* row = Rect("Row", list, {900, 60}, {0, 300.0f - index * 22});
  auto* back = row->gameObject()->AddComponent<Image>();
  back->SetSprite(skin.frame);
  back->SetType(Image::Type::Sliced);
  auto* icon = Rect("Icon", row, {48, 48}, {-420, 0})->gameObject()->AddComponent<Image>();
  icon->SetSprite(skin.icon);
  icon->SetPreserveAspect(true);
  Label("Name", row, "物品 " + std::to_string(index), 24, {-300, 10});
  Label("Desc", row, "a useful thing", 16, {-300, -14})->gameObject()->AddComponent<Shadow>()->SetEffectDistance({1, -1});
  Label("Count", row, "x" + std::to_string(index * 3), 20, {0, 0})->gameObject()->AddComponent<Outline>();
  RectTransform* buy = Rect("Buy", row, {120, 44}, {300, 0});
  auto* buyImage = buy->gameObject()->AddComponent<Image>();
  buyImage->SetSprite(skin.frame);
  buy->gameObject()->AddComponent<Button>()->SetTargetGraphic(buyImage);
  Label("BuyLabel", buy, "购买", 22, {0, 0});
  RectTransform* mark = Rect("Mark", row, {40, 40}, {400, 0});
  auto* markImage = mark->gameObject()->AddComponent<Image>();
  markImage->SetSprite(skin.frame);
  auto* check = Rect("Check", mark, {30, 30})->gameObject()->AddComponent<Image>();
  check->SetSprite(skin.icon);
  // The toggle is added once both of its images exist: the box is its target graphic and the check
  // its on/off mark. Even rows start on and odd rows off, so the saved template holds both states.
  auto* toggle = mark->gameObject()->AddComponent<Toggle>();
  toggle->SetTargetGraphic(markImage);
  toggle->SetGraphic(check);
  toggle->SetIsOnWithoutNotify(index % 2 == 0);
  auto* badge = Rect("Badge", row, {24, 24}, {-440, 20})->gameObject()->AddComponent<RawImage>();
  badge->SetTexture(skin.badge);
  RectTransform* glow = Rect("Glow", row, {900, 60});
  glow->gameObject()->AddComponent<Image>()->SetColor({1, 1, 0.5f, 0.3f});
  glow->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
}

// The caller owns the returned root and destroys it. Rows hang under Background, not under the
// canvas root, so the tree is four levels deep at BuyLabel and Check, counting from Background.
GameObject* BuildScreen(const Skin& skin) {
  RectTransform* root = Rect("Shop", nullptr, {0, 0});
  root->gameObject()->AddComponent<Canvas>()->SetSortingOrder(10);
  auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1334, 750});
  root->gameObject()->AddComponent<GraphicRaycaster>();
  RectTransform* back = Rect("Background", root, {0, 0});
  // Anchors at opposite corners with a zero size delta stretch the background over its whole
  // parent.
  back->SetAnchorMin({0, 0});
  back->SetAnchorMax({1, 1});
  back->gameObject()->AddComponent<RawImage>()->SetTexture(skin.badge);
  Label("Title", root, "商店", 36, {0, 340});
  for (int i = 0; i < kRows; ++i) BuildRow(back, i, skin);
  return root->gameObject();
}

// Counts the object itself plus its subtree, so a leaf gives 1.
int CountObjects(const Transform& t) {
  int n = 1;
  for (int i = 0; i < t.childCount(); ++i) n += CountObjects(*t.GetChild(i));
  return n;
}

// The engine, the packed bundle (atlas, texture and the screen's template) and its loaded assets.
struct World {
  // Members are built in this order and destroyed in reverse: the engine exists before the
  // constructor body creates any object, and the folder outlives the engine.
  testing::TempFolder folder;
  Engine engine;
  fs::path bundleFile;
  AssetBundle* bundle = nullptr;
  Skin skin{};
  Template* screen = nullptr;

  // Packing happens twice because the template refers to assets that must first be loaded from a
  // bundle. The first pack holds only the atlas and badge; the second adds the template saved over
  // them.
  World() {
    RegisterTypes();
    Screen::SetSize(1334, 750);
    const fs::path kit = folder / "tree/UI/Shop";
    fs::create_directories(kit);
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before Pack reads the tree.
    std::ofstream(kit / "sheet.png", std::ios::binary) << Png(64, 32);
    // The 64 x 32 sheet is cut into two 32 x 32 halves, frame on the left and icon on the right.
    std::ofstream(kit / "shop_common.atlas.json") << R"({"texture": "sheet.png", "sprites": [
        {"name": "frame", "rect": [0, 0, 32, 32], "border": [8, 8, 8, 8]}, {"name": "icon", "rect": [32, 0, 32, 32]}]})";
    std::ofstream(kit / "badge.png", std::ios::binary) << Png(16, 16);
    // The template is the code-built screen saved, over assets of the packed bundle.
    BundlePacker::Pack(folder / "tree", folder / "out");
    AssetBundle* assets = AssetBundle::LoadFromFile((folder / "out/ui/shop.ab").string());
    Skin built{assets->LoadAsset<Sprite>("frame"), assets->LoadAsset<Sprite>("icon"), assets->LoadAsset<Texture2D>("badge")};
    GameObject* made = BuildScreen(built);
    std::ofstream(kit / "Shop.template.json") << SaveTemplate(*made).dump();
    // The tree goes before the bundle is unloaded, since its components still point at the
    // bundle's sprites and texture.
    Object::DestroyImmediate(made);
    assets->Unload(true);
    BundlePacker::Pack(folder / "tree", folder / "out");
    bundleFile = folder / "out/ui/shop.ab";
    bundle = AssetBundle::LoadFromFile(bundleFile.string());
    skin = {bundle->LoadAsset<Sprite>("frame"), bundle->LoadAsset<Sprite>("icon"), bundle->LoadAsset<Texture2D>("badge")};
    screen = bundle->LoadAsset<Template>("Shop");
  }
};

// Built on the first call and shared by every benchmark here, so packing and loading are paid
// once, outside the timed loops.
World& TheWorld() {
  static World world;
  return world;
}

// The count and the destruction are timed along with make, at the same tree size for each variant,
// so the differences between variants come from make while the ratios are dampened.
template <class Make>
void Run(benchmark::State& state, Make&& make) {
  World& world = TheWorld();
  for (auto _ : state) {
    GameObject* root = make(world);
    if (root == nullptr || CountObjects(*root->transform()) != kObjects) state.SkipWithError("not the screen");
    Object::DestroyImmediate(root);
  }
  // This tick runs after timing has ended, unlike the one in BM_LoadTemplateFromBundle, which is
  // part of each measured iteration.
  world.engine.Tick(0);
  // Items are objects, so the reported rate is objects per second, not screens.
  state.SetItemsProcessed(state.iterations() * kObjects);
}

void BM_InstantiateLoadedTemplate(benchmark::State& state) {
  Run(state, [](World& w) { return Instantiate(*w.screen); });
}
BENCHMARK(BM_InstantiateLoadedTemplate)->Unit(benchmark::kMicrosecond);

// Baseline: the same tree built by the code the template was saved from.
void BM_BaselineBuildSameTreeInCode(benchmark::State& state) {
  Run(state, [](World& w) { return BuildScreen(w.skin); });
}
BENCHMARK(BM_BaselineBuildSameTreeInCode)->Unit(benchmark::kMicrosecond);

void BM_CloneLiveScreen(benchmark::State& state) {
  World& world = TheWorld();
  // The original is made before the timed loop and destroyed after it, so only the copies are
  // measured.
  GameObject* original = Instantiate(*world.screen);
  Run(state, [original](World&) { return Instantiate(*original); });
  Object::DestroyImmediate(original);
}
BENCHMARK(BM_CloneLiveScreen)->Unit(benchmark::kMicrosecond);

// Beside them: the template's load from its bundle file, its atlas and texture resolved.
void BM_LoadTemplateFromBundle(benchmark::State& state) {
  World& world = TheWorld();
  const std::string path = world.bundleFile.string();
  for (auto _ : state) {
    AssetBundle* bundle = AssetBundle::LoadFromFile(path);
    if (bundle == nullptr || bundle->LoadAsset<Template>("Shop") == nullptr) state.SkipWithError("no template");
    bundle->Unload(true);
    world.engine.Tick(0);
  }
}
BENCHMARK(BM_LoadTemplateFromBundle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
