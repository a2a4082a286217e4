/*
 * Loads bundle files as engine objects and decodes their assets on demand. Lookups by name and the
 * load of all assets both go through Loaded(), which keeps references to the decoded objects by
 * index entry and decodes again when they no longer all live. Decoding can call back into
 * OwnObject() for assets that name others in the same bundle, which enters Loaded() again for
 * another entry; a flag on each entry stops such a chain from running in a circle.
 */
#include "platform/bundles/asset_bundle.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/bundles/asset_decoding.h"
#include "platform/bundles/bundle_load_queue.h"
#include "platform/console.h"
#include "platform/engine/engine.h"
#include "platform/engine/object_class.h"

namespace kova::platform {

AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
  Engine::Current();
  detail::BundleRead read = detail::ReadBundle(path);
  if (!read.contents) {
    detail::ReportFailedLoad(read.error);
    return nullptr;
  }
  return Object::Create<AssetBundle>(path, std::move(*read.contents));
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
  Engine::Current();
  auto request = std::make_shared<AssetBundleCreateRequest>(path);
  detail::BundleLoadQueue::Start(path, request);
  return request;
}

ThreadPriority AssetBundle::backgroundLoadingPriority() { return detail::BundleLoadQueue::Priority(); }

void AssetBundle::SetBackgroundLoadingPriority(ThreadPriority priority) {
  detail::BundleLoadQueue::SetPriority(priority);
}

// Relies on the declaration order of the members: names_ reads the index of contents_, and
// decoding_ takes its size from loaded_. The lists in loaded_ start empty, which means not decoded
// yet.
AssetBundle::AssetBundle(std::string path, BundleFile contents)
    : Object(std::move(path)), contents_(std::move(contents)), names_(contents_.index()),
      loaded_(contents_.index().assets.size()),
      decoding_(loaded_.size(), false) {}

std::vector<Object*> AssetBundle::LoadAllAssets() {
  ThrowIfNull();
  std::vector<Object*> all;
  for (std::size_t i = 0; i < loaded_.size(); ++i) {
    for (const Ref<Object>& object : Loaded(i)) all.push_back(object.Get());
  }
  return all;
}

Object* AssetBundle::LoadAsset(std::string_view name) {
  return Find(name, [](Object*) { return true; });
}

// The class can be tested only on a decoded object, so an entry with the right name but another
// class is decoded and kept too.
Object* AssetBundle::LoadAsset(std::string_view name, const ClassInfo& type) {
  return Find(name, [&type](Object* o) { return detail::ClassifyObject(*o).cls->IsA(type); });
}

// A second call, or one made while the bundle is being destroyed, does nothing. The assets must go
// first, because destroying the bundle clears loaded_, the only list of them.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (!IsAlive() || IsDestroying()) return;
  if (unloadAllLoadedObjects) {
    for (const auto& objects : loaded_) {
      for (const Ref<Object>& object : objects) Object::DestroyImmediate(object.Get());
    }
  }
  Object::DestroyImmediate(this);
}

void AssetBundle::OnDestroying() {
  // Drops the references only; the assets themselves live on.
  loaded_.clear();
  decoding_.clear();
  contents_ = BundleFile();
}

const std::vector<Ref<Object>>& AssetBundle::Loaded(std::size_t index) {
  std::vector<Ref<Object>>& objects = loaded_[index];
  // all_of is true for an empty list, hence the separate test. An entry that failed to decode
  // therefore stays empty and is tried, and reported, again at the next request.
  const bool whole = !objects.empty() && std::all_of(objects.begin(), objects.end(), [](const Ref<Object>& o) {
    return static_cast<bool>(o);
  });
  if (whole) return objects;
  objects.clear();
  const BundleAssetEntry& entry = contents_.index().assets[index];
  if (decoding_[index]) {
    // Templates naming each other: the one asked for again is not there yet.
    Console::Error(fmt::format("The asset {} of asset bundle {} names itself through its own assets", entry.name, name()));
    return objects;
  }
  decoding_[index] = true;
  // Clears the flag on every way out, including an exception that the catch below does not take;
  // otherwise the entry would be refused as circular from then on.
  struct Done {
    std::vector<bool>::reference flag;
    ~Done() { flag = false; }
  } done{decoding_[index]};
  try {
    const auto sameBundle = [this](std::string_view name, AssetKind kind, std::string_view sprite) {
      return OwnObject(name, kind, sprite);
    };
    // The list is filled only after the whole decode has returned, so a nested request for this
    // entry finds it empty and a failed decode leaves nothing in it.
    for (Object* made : detail::DecodeAsset(contents_, entry, name(), sameBundle)) objects.emplace_back(made);
  } catch (const Exception& e) {
    Console::Error(fmt::format("Unable to load the asset {} of asset bundle {}: {}", entry.name, name(), e.Message()));
  }
  return objects;
}

Object* AssetBundle::OwnObject(std::string_view name, AssetKind kind, std::string_view sprite) {
  const auto& assets = contents_.index().assets;
  for (const std::size_t i : names_.Named(name)) {
    if (assets[i].kind != kind) continue;
    // The reference survives nested loads, since loaded_ itself is not resized while the bundle
    // lives.
    const auto& objects = Loaded(i);
    if (sprite.empty()) return objects.empty() ? nullptr : objects.front().Get();
    // Starts at 1 because object 0 is the entry's own, the texture of an atlas. If no sub-asset
    // matches, the next entry of that name and kind is tried.
    for (std::size_t k = 1; k < objects.size(); ++k) {
      if (Object* sub = objects[k].Get(); sub != nullptr && sub->name() == sprite) return sub;
    }
  }
  return nullptr;
}

void AssetBundleCreateRequest::Finish(AssetBundle* bundle) {
  // Set before Complete(), so a request that is done already has its bundle.
  bundle_ = bundle;
  Complete();
}

}  // namespace kova::platform
