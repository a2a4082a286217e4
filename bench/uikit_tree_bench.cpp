// A tree whose top level has 10,000 rows in use (script rows, 20 high), opening and closing a
// child level of 100 entries: under row 0 of the top level, and under row 0 three levels down
// (levels 2 and 3 already open along row 0, so the moves reach three levels). Each is set beside
// its baseline: the same rect moves (every row that the opening and the closing move, once each)
// in a plain loop. The goal: the tree within 3x of its baseline. Loads answer at once.
// Reported in microseconds per open-and-close.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/app.h"
#include "platform/engine.h"
#include "platform/lua.h"
#include "platform/platform.h"
#include "platform/ui.h"
#include "bench/uikit_bench_scene.h"
#include "uikit/uikit.h"

namespace {

using namespace kova::platform;
using kova::CBaseRender;
using kova::bench::MakeRect;
using kova::CTree;
using kova::ItemVo;
using kova::ItemVoPtr;
using kova::KovaUIAgent;

constexpr int kRows = 10000;

CTree* MakeLevel(Transform* parent, Vector2 size) {
  GameObject* object = GameObject::Create("Tree");
  object->SetActive(false);
  auto* rect = object->AddComponent<RectTransform>();
  if (parent != nullptr) rect->SetParent(parent, false);
  rect->SetSizeDelta(size);
  rect->SetPivot({0, 1});
  auto* mask = object->AddComponent<RectMask2D>();
  object->AddComponent<kova::CSprite>();
  auto* tree = object->AddComponent<CTree>();
  tree->SetContent(MakeRect("Content", rect, {10, 10}));
  tree->SetHorizontal(false);
  tree->SetInertia(false);
  tree->mask = mask;
  return tree;
}

// The engine, a Lua state with the row class and the data, the host's loader, the top level.
struct TreeBench {
  Engine engine;
  LuaState lua;
  GameObject* rowPrefab = nullptr;
  GameObject* levelPrefab = nullptr;
  CTree* tree = nullptr;

  TreeBench() {
    lua.DoString(R"(
      TreeRow = {}
      function TreeRow.new() return {} end
      function TreeRow.setObj(self, obj) end
      function TreeRow.setData(self, data)
        self.childTreeData = data.children
        self.childRenderName = "Row"
        self.treeBgPath = ""
        self.childLuaRenderType = TreeRow
      end
      local function level(depth)
        local rows = {}
        for i = 1, 100 do rows[i] = {} end
        if depth > 1 then rows[1].children = level(depth - 1) end
        return rows
      end
      data = {}
      for i = 1, )" + std::to_string(kRows) + R"( do data[i] = {} end
      data[1].children = level(3)
    )");
    rowPrefab = kova::bench::MakeItemTemplate("Row", {200, 20})->gameObject();
    levelPrefab = MakeLevel(nullptr, {200, 400})->gameObject();
    KovaUIAgent::InitLoadProxy(nullptr, [this](const std::string& path, kova::ItemVoCallback done) {
      auto vo = std::make_shared<ItemVo>();
      GameObject* prefab = levelPrefab;
      vo->getInstance = [prefab]() -> Object* {
        GameObject* instance = Instantiate(*prefab);
        instance->SetActive(true);
        return instance;
      };
      GameObject* row = rowPrefab;
      vo->getObject = [row]() -> Object* { return row; };
      vo->onRelease = [] {};
      (void)path;
      done(vo);
    });
    tree = MakeLevel(kova::bench::MakeRoot(), {200, 20.0f * kRows});
    tree->renderPrefab = rowPrefab->GetComponent<CBaseRender>();
    tree->gameObject()->SetActive(true);
    tree->SetLuaItemRender(*lua.FindTable("TreeRow"));
    tree->SetLuaDataProvider(*lua.FindTable("data"));
    tree->DataChanged(true);
  }
  ~TreeBench() { KovaUIAgent::InitLoadProxy(nullptr, nullptr); }

  static void Press(CTree& level, int index) {
    PointerEventData e(nullptr);
    e.SetPointerPress(level.RenderAt(index)->Render()->gameObject());
    level.OnRenderClick(e);
  }
  static CTree* Child(CTree& level, int index) { return level.RenderAt(index)->ChildTree(); }
  // Opens row 0 of the top level and row 0 of its child: the level-3 tree, whose row 0 opens
  // the fourth level.
  CTree* OpenTwoLevels() {
    Press(*tree, 0);
    CTree* second = Child(*tree, 0);
    Press(*second, 0);
    return Child(*second, 0);
  }
};

// The rects an open-and-close moves: every later row of each level on the way, down and back.
void MoveRects(std::vector<RectTransform*>& rects, benchmark::State& state) {
  for (auto _ : state) {
    for (float dy : {-50.0f, 50.0f}) {
      for (RectTransform* r : rects) {
        Vector2 at = r->anchoredPosition();
        at.y -= dy;
        r->SetAnchoredPosition(at);
      }
    }
  }
}

std::vector<RectTransform*> LaterRows(CTree& level) {
  std::vector<RectTransform*> rects;
  for (int i = 1; i < level.DataCount(); ++i) {
    if (auto* row = level.RenderAt(i)) rects.push_back(row->Render()->rectTransform());
  }
  return rects;
}

void OpenCloseUnderTopRow(benchmark::State& state) {
  kova::bench::RegisterLayerTypes();
  TreeBench bench;
  for (auto _ : state) {
    TreeBench::Press(*bench.tree, 0);
    TreeBench::Press(*bench.tree, 0);
  }
  state.counters["rows"] = static_cast<double>(bench.tree->DrawingRenders().size());
}

void BaselineMovesUnderTopRow(benchmark::State& state) {
  kova::bench::RegisterLayerTypes();
  TreeBench bench;
  std::vector<RectTransform*> rects = LaterRows(*bench.tree);
  MoveRects(rects, state);
}

void OpenCloseThreeLevelsDown(benchmark::State& state) {
  kova::bench::RegisterLayerTypes();
  TreeBench bench;
  CTree* third = bench.OpenTwoLevels();
  for (auto _ : state) {
    TreeBench::Press(*third, 0);
    TreeBench::Press(*third, 0);
  }
  state.counters["rows"] = static_cast<double>(bench.tree->DrawingRenders().size());
}

void BaselineMovesThreeLevelsDown(benchmark::State& state) {
  kova::bench::RegisterLayerTypes();
  TreeBench bench;
  CTree* third = bench.OpenTwoLevels();
  CTree* second = third->parentTree.Get();
  std::vector<RectTransform*> rects = LaterRows(*bench.tree);
  for (CTree* level : {second, third}) {
    for (RectTransform* r : LaterRows(*level)) rects.push_back(r);
  }
  MoveRects(rects, state);
}

BENCHMARK(OpenCloseUnderTopRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaselineMovesUnderTopRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenCloseThreeLevelsDown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BaselineMovesThreeLevelsDown)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
