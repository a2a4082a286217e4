// Naming a layered model's parameters and parts by id, as motions, eye blink and scripts do
// every frame, in models of 2, 20 and 200 parameters and parts (200 is near the document's
// limits). Items are look-ups: the goal is the per-look-up cost flat across sizes. The
// baseline writes the same values by index, with no id to find.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/layered_model/layered_model.h"

namespace {

using namespace kova::platform;

std::string Id(const char* kind, int i) { return std::string(kind) + "_" + std::to_string(i); }

// A model of `count` parameters and `count` one-triangle parts, ids in declaration order.
std::unique_ptr<LayeredModel> ModelOf(int count) {
  std::string text = R"({"canvas": {"width": 100, "height": 100}, "parameters": [)";
  for (int i = 0; i < count; ++i) {
    text += (i ? "," : "") + std::string(R"({"id": ")") + Id("PARAM", i) + R"(", "min": 0, "max": 1})";
  }
  text += R"(], "parts": [)";
  for (int i = 0; i < count; ++i) {
    text += (i ? "," : "") + std::string(R"({"id": ")") + Id("D", i) +
            R"(", "vertices": [0, 0, 1, 0, 0, 1], "uvs": [0, 0, 1, 0, 0, 1], "triangles": [0, 1, 2]})";
  }
  text += "]}";
  auto model = LayeredModel::LoadModel(std::vector<std::uint8_t>(text.begin(), text.end()));
  if (!model) std::abort();
  return model;
}

std::vector<std::string> Ids(const char* kind, int count) {
  std::vector<std::string> ids;
  for (int i = 0; i < count; ++i) ids.push_back(Id(kind, i));
  return ids;
}

void BM_SetParameterById(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto model = ModelOf(count);
  const std::vector<std::string> ids = Ids("PARAM", count);
  for (auto _ : state) {
    for (const std::string& id : ids) model->SetParamFloat(id, 0.5f);
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_PartIndexById(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  auto model = ModelOf(count);
  const std::vector<std::string> ids = Ids("D", count);
  for (auto _ : state) {
    for (const std::string& id : ids) benchmark::DoNotOptimize(model->GetDrawDataIndex(id));
  }
  state.SetItemsProcessed(state.iterations() * count);
}

// Baseline: the same number of writes into a value array by index.
void BM_BaselineSetByIndex(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<std::size_t>(count));
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = 0.5f;
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_SetParameterById)->Arg(2)->Arg(20)->Arg(200);
BENCHMARK(BM_PartIndexById)->Arg(2)->Arg(20)->Arg(200);
BENCHMARK(BM_BaselineSetByIndex)->Arg(2)->Arg(20)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
