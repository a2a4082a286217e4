// Reading JSON objects of 10k, 100k and 1M keys into the order-keeping document (ParseJson,
// what configuration files and bundle descriptors go through), against parsing the same text
// into nlohmann's unordered document in the same run. Items are keys: items_per_second gives
// the per-key cost, which should stay flat across the sizes and near the unordered baseline.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "platform/json.h"

namespace {

const std::string& ObjectText(int keys) {
  static std::map<int, std::string> texts;
  std::string& text = texts[keys];
  if (text.empty()) {
    text = "{";
    for (int i = 0; i < keys; ++i) text += fmt::format("{}\"setting_{}\":{}", i == 0 ? "" : ",", (i * 7919) % keys, i);
    text += "}";
  }
  return text;
}

void BM_OrderedObject(benchmark::State& state) {
  const std::string& text = ObjectText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(kova::platform::ParseJson(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_UnorderedObjectBaseline(benchmark::State& state) {
  const std::string& text = ObjectText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_OrderedObject)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnorderedObjectBaseline)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
