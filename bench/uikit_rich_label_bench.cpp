// The rich-text label against plain labels, for a 2,000-character chat message with 20 tags (8
// links, 6 images, 6 emoji among Chinese and Latin text), on a 600-wide wrapping label:
// - ParseAndLayout: setting the mark-up (parsed at once) and one mesh rebuild (text, symbol
//   layout, underlines); baseline PlainLayout: the same visible text (the links' texts kept,
//   each picture a blank) set on a plain label and rebuilt. Goal: at most 3x.
// - ScrollFrames: 200 such messages stacked in a masked scroll content that moves 37 units a
//   frame, once laid out (the emoji tables delivered, the frames playing); baseline: the same
//   list of plain labels. Goal: at most 1.2x per frame. The links-only pair shows the share of
//   the text and its underlines; the rest is the pictures' (one graphic each, in the clip pass).
// Atlases and the emoji table are answered inside the load call by a loader over kept prefabs.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/platform.h"
#include "platform/ui.h"
#include "uikit/uikit.h"

namespace {

using namespace kova::platform;
using kova::CAtlas;
using kova::CEmoji;
using kova::CLabel;
using kova::CRichLabel;
using kova::HtmlUtil;
using kova::ItemVo;

struct Message {
  std::string markup;
  std::string plain;
};

// Tag k of 20 after each 100-character stretch of text; without pictures every tag is a link.
Message MakeMessage(bool pictures) {
  const std::string words = "今天的副本掉落了很多装备,good luck team!";  // 21 + 10 characters
  Message m;
  int characters = 0;
  for (int k = 0; k < 20; ++k) {
    while (characters < (k + 1) * 95) {
      m.markup += words;
      m.plain += words;
      characters += 31;
    }
    if (k % 10 < 4 || !pictures) {
      m.markup += HtmlUtil::Link("玩家" + std::to_string(k), "player:" + std::to_string(k));
      m.plain += "<color=#00ff00ff>[玩家" + std::to_string(k) + "]</color>";
    } else if (k % 10 < 7) {
      m.markup += HtmlUtil::Img("Chat.star", 1, 24, "gift:" + std::to_string(k));
      m.plain += "<size=24>" + std::string(HtmlUtil::BLANK) + "</size>";
    } else {
      m.markup += HtmlUtil::Emo("&" + std::to_string(k % 3 + 1) + ";", 1, 24);
      m.plain += "<size=24>" + std::string(HtmlUtil::BLANK) + "</size>";
    }
    characters += 6;
  }
  return m;
}

const Message& TheMessage(bool pictures = true) {
  static const Message withPictures = MakeMessage(true);
  static const Message linksOnly = MakeMessage(false);
  return pictures ? withPictures : linksOnly;
}

RectTransform* MakeRect(const char* name, Transform* parent, Vector2 size) {
  auto* rect = GameObject::Create(name)->AddComponent<RectTransform>();
  if (parent != nullptr) rect->SetParent(parent, false);
  rect->SetSizeDelta(size);
  return rect;
}

// The chat atlas and the emoji table, answered inside the load call.
class Assets {
 public:
  Assets() {
    GameObject* atlasPrefab = GameObject::Create("Chat");
    atlasPrefab->SetActive(false);
    auto* atlas = atlasPrefab->AddComponent<CAtlas>();
    auto* texture = Object::Create<Texture2D>(64, 64);
    atlas->mainTexture = texture;
    atlas->AddSprite(Object::Create<Sprite>(texture, Rect{0, 0, 24, 24}, Vector2{0.5f, 0.5f}, 100.0f, Vector4{}, "star"));
    for (int f = 1; f <= 4; ++f) {
      atlas->AddSprite(Object::Create<Sprite>(texture, Rect{0, 0, 24, 24}, Vector2{0.5f, 0.5f}, 100.0f, Vector4{},
                                              "e_" + std::to_string(f)));
    }
    GameObject* tablePrefab = GameObject::Create("EMoji");
    tablePrefab->SetActive(false);
    auto* table = tablePrefab->AddComponent<CEmoji>();
    table->atlas = atlas;
    for (int e = 1; e <= 3; ++e) table->AddEmoji("&" + std::to_string(e) + ";", "e_", 8);
    prefabs_["UI/Chat/Prefabs/Chat"] = atlasPrefab;
    prefabs_["EMoji.CEmoji"] = tablePrefab;
    kova::KovaUIAgent::InitLoadProxy(nullptr, [this](const std::string& path, kova::ItemVoCallback callBack) {
      auto found = prefabs_.find(path);
      if (found == prefabs_.end()) return;
      auto item = std::make_shared<ItemVo>();
      std::string lower = path;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      item->abName = lower + ".ab";
      GameObject* prefab = found->second;
      item->getObject = [prefab]() -> Object* { return prefab; };
      item->getInstance = [prefab]() -> Object* { return Instantiate(*prefab); };
      item->onRelease = [] {};
      callBack(item);
    });
  }
  ~Assets() { kova::KovaUIAgent::InitLoadProxy(nullptr, nullptr); }

 private:
  std::map<std::string, GameObject*> prefabs_;
};

void RegisterOnce() {
  static const bool registered = [] {
    kova::platform::RegisterTypes();
    kova::uikit::RegisterTypes();
    return true;
  }();
  (void)registered;
}

RectTransform* MakeCanvas() {
  Screen::SetSize(1334, 750);
  auto* root = MakeRect("Canvas", nullptr, {1334, 750});
  root->gameObject()->AddComponent<Canvas>();
  return root;
}

template <class Label>
Label* MakeLabel(Transform* parent) {
  RectTransform* rect = MakeRect("Chat", parent, {600, 1600});
  auto* label = rect->gameObject()->AddComponent<Label>();
  label->SetFontSize(20);
  return label;
}

// Two texts differing in their last character, so every set parses or lays out again.
void ParseAndLayout(benchmark::State& state) {
  RegisterOnce();
  Engine engine;
  Assets assets;
  auto* label = MakeLabel<CRichLabel>(MakeCanvas());
  engine.Tick(1.0 / 60);
  const std::string texts[2] = {TheMessage().markup + "a", TheMessage().markup + "b"};
  int i = 0;
  for (auto _ : state) {
    label->SetHtmlText(texts[i++ & 1]);
    label->Rebuild();
  }
  state.counters["symbols"] = static_cast<double>(label->Symbols().size());
  state.counters["lines"] = label->cachedTextGenerator().lineCount();
}
BENCHMARK(ParseAndLayout)->Unit(benchmark::kMicrosecond);

void PlainLayout(benchmark::State& state) {
  RegisterOnce();
  Engine engine;
  auto* label = MakeLabel<CLabel>(MakeCanvas());
  engine.Tick(1.0 / 60);
  const std::string texts[2] = {TheMessage().plain + "a", TheMessage().plain + "b"};
  int i = 0;
  for (auto _ : state) {
    label->SetText(texts[i++ & 1]);
    label->Rebuild();
  }
  state.counters["lines"] = label->cachedTextGenerator().lineCount();
}
BENCHMARK(PlainLayout)->Unit(benchmark::kMicrosecond);

// 200 messages, 1600 apart, in a 600 x 700 masked view whose content moves back and forth.
template <class Label, bool pictures = true>
void ScrollFrames(benchmark::State& state) {
  RegisterOnce();
  Engine engine;
  Assets assets;
  RectTransform* root = MakeCanvas();
  RectTransform* view = MakeRect("View", root, {600, 700});
  view->gameObject()->AddComponent<RectMask2D>();
  RectTransform* content = MakeRect("Content", view, {600, 200 * 1600});
  content->SetPivot({0.5f, 1});
  content->SetAnchoredPosition({0, 350});
  for (int m = 0; m < 200; ++m) {
    Label* label = MakeLabel<Label>(content);
    label->rectTransform()->SetAnchoredPosition({0, 160000.0f - 800 - 1600.0f * static_cast<float>(m)});
    if constexpr (std::is_same_v<Label, CRichLabel>) {
      label->SetHtmlText(TheMessage(pictures).markup);
    } else {
      label->SetText(TheMessage(pictures).plain);
    }
  }
  engine.Tick(1.0 / 60);
  engine.Tick(1.0 / 60);
  float y = 0;
  float step = 37;
  const float range = 200 * 1600 - 700;
  for (auto _ : state) {
    for (int frame = 0; frame < 60; ++frame) {
      if (y + step > range || y + step < 0) step = -step;
      y += step;
      content->SetAnchoredPosition({0, 350 + y});
      engine.Tick(1.0 / 60);
    }
  }
  state.counters["frame_us"] = benchmark::Counter(static_cast<double>(state.iterations()) * 60,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ScrollFrames<CRichLabel>)->Name("ScrollFrames/rich")->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollFrames<CLabel>)->Name("ScrollFrames/plain")->Unit(benchmark::kMillisecond);
// The same with 20 links and no pictures: the text and underline share of the cost.
BENCHMARK(ScrollFrames<CRichLabel, false>)->Name("ScrollFrames/rich_links_only")->Unit(benchmark::kMillisecond);
BENCHMARK(ScrollFrames<CLabel, false>)->Name("ScrollFrames/plain_links_only")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
