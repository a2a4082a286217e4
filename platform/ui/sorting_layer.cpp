/*
 * Keeps one process-wide table of layers in which the position is the drawing order and the id is
 * a separate, stable handle. Lookups scan the table from the bottom.
 */
#include "platform/ui/sorting_layer.h"

namespace kova::platform {
namespace {

std::vector<SortingLayer::Layer>& table() {
  static std::vector<SortingLayer::Layer> layers = {{0, "Default"}, {1, "Top"}};
  return layers;
}

}  // namespace

const std::vector<SortingLayer::Layer>& SortingLayer::layers() { return table(); }

int SortingLayer::Add(std::string name) {
  if (const int existing = NameToID(name); existing >= 0) return existing;
  auto& layers = table();
  // The table starts with two entries and only grows at the end, so back() exists and ids keep
  // rising: the first added layer gets 2.
  const int id = layers.back().id + 1;
  layers.push_back({id, std::move(name)});
  return id;
}

int SortingLayer::NameToID(std::string_view name) {
  for (const Layer& layer : table()) {
    if (layer.name == name) return layer.id;
  }
  return -1;
}

std::string SortingLayer::IDToName(int id) {
  for (const Layer& layer : table()) {
    if (layer.id == id) return layer.name;
  }
  return {};
}

int SortingLayer::GetLayerValueFromID(int id) {
  const auto& layers = table();
  for (std::size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].id == id) return static_cast<int>(i);
  }
  return 0;
}

bool SortingLayer::IsValid(int id) { return !IDToName(id).empty(); }

}  // namespace kova::platform
