// Asset bundles: a bundle file (a zip archive with its index, bundle_index.h) loaded as an
// engine object, and the assets loaded from it. Main thread only. A load reads the whole file
// (bundle_file.h); assets are decoded when first asked for and the same object is handed out
// while it lives. The asynchronous load reads the file on the bundle worker thread and
// completes on the main thread in a later frame.
//
// The same file may be loaded any number of times, synchronously or not: each load gives a
// bundle of its own whose assets are objects of their own, so unloading one never touches
// another (loads in flight are not tracked, and a second load never fails for the first).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bundles/asset_name_index.h"
#include "platform/bundles/bundle_file.h"
#include "platform/engine/async_operation.h"
#include "platform/engine/object.h"

namespace kova::platform {

class AssetBundleCreateRequest;

// How much of each frame finished asynchronous loads may take: Low lets one complete per
// frame, BelowNormal two, Normal four, High every finished load. Outside a frame (a test
// draining the main-thread queue by hand) there is no limit.
enum class ThreadPriority { Low = 0, BelowNormal = 1, Normal = 2, High = 4 };

class AssetBundle final : public Object {
 public:
  // The bundle of a file: `path` is a path, a "file://" URL, or the package URL
  // ("jar:file://...!/assets/..."), which is read from the shipped folder (UrlReader::LocalPath).
  // None, with an engine-console error naming the file and what is wrong, when no local file
  // is named, or the file is missing, no zip archive, damaged, without "bundle.json", or
  // lacks a file its index lists. The bundle's name is `path` as given.
  static AssetBundle* LoadFromFile(const std::string& path);
  // The same load on the bundle worker thread. The request never completes inside the call:
  // it completes in the main-thread step of a later frame (through MainThreadQueue), in the
  // order the loads were asked for, paced by backgroundLoadingPriority; a failed load completes
  // without a bundle, with the same console error. A load whose engine is gone never completes.
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);

  // Normal for every new engine.
  static ThreadPriority backgroundLoadingPriority();
  static void SetBackgroundLoadingPriority(ThreadPriority priority);

  // Every asset in index order (the main asset first; an atlas gives its texture, then its
  // sprites). An asset that does not decode is left out with a console error naming it.
  std::vector<Object*> LoadAllAssets();
  template <class T>
  std::vector<T*> LoadAllAssets();
  // The first asset in index order with that name, of any class, of class `type` (or one
  // derived from it), or of C++ class T. Null when there is none or it does not decode (with
  // a console error). An atlas's sprites are found by their own names.
  Object* LoadAsset(std::string_view name);
  Object* LoadAsset(std::string_view name, const ClassInfo& type);
  template <class T>
  T* LoadAsset(std::string_view name);

  // The bundle turns null now (its Refs test false). With `unloadAllLoadedObjects`, every
  // asset loaded from it that still lives is destroyed now too (their Refs test false);
  // without, they stay usable. Objects instantiated from its templates are never touched.
  void Unload(bool unloadAllLoadedObjects);
  // The bytes of the bundle's files as read (the memory monitor's bundle size).
  std::uint64_t fileBytes() const { return contents_.ByteCount(); }

  // Loads of an unloaded bundle raise MissingReferenceException. Made by the loads above.
  AssetBundle(std::string path, BundleFile contents);

 protected:
  // Destroying the bundle object unloads it, keeping its assets.
  void OnDestroying() override;

 private:
  // The objects of entry `index`, decoded when not all of them live; empty (with a console
  // error) when the entry does not decode.
  const std::vector<Ref<Object>>& Loaded(std::size_t index);
  template <class P>
  Object* Find(std::string_view name, P&& accepts);
  // The own object of the first entry of that name and kind, loaded as LoadAsset would; with
  // `sprite`, the sub-asset of that name of such an entry.
  Object* OwnObject(std::string_view name, AssetKind kind, std::string_view sprite);

  BundleFile contents_;
  detail::AssetNameIndex names_;  // of contents_, kept until the object is freed
  std::vector<std::vector<Ref<Object>>> loaded_;  // by index entry
  std::vector<bool> decoding_;                     // by index entry: being decoded now
};

// An asynchronous bundle load, for a routine to `co_await`. Main thread only.
class AssetBundleCreateRequest : public AsyncOperation {
 public:
  explicit AssetBundleCreateRequest(std::string path) : path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  // Null until done, after a failed load, and once the bundle is unloaded.
  AssetBundle* assetBundle() const { return bundle_.Get(); }

  // The finishing side (the bundle loader).
  void Finish(AssetBundle* bundle);

 private:
  std::string path_;
  Ref<AssetBundle> bundle_;
};

template <class P>
Object* AssetBundle::Find(std::string_view name, P&& accepts) {
  ThrowIfNull();
  // The entries of that name and the atlases (whose sprites may bear it), merged in index order.
  const auto withName = names_.Named(name);
  const auto atlases = names_.Atlases();
  std::size_t n = 0, a = 0;
  while (n < withName.size() || a < atlases.size()) {
    const bool takeNamed = a == atlases.size() || (n < withName.size() && withName[n] <= atlases[a]);
    const std::size_t i = takeNamed ? withName[n++] : atlases[a++];
    if (takeNamed && a < atlases.size() && atlases[a] == i) ++a;
    const auto& objects = Loaded(i);
    for (std::size_t k = 0; k < objects.size(); ++k) {
      Object* object = objects[k].Get();
      // The entry's own object answers to the entry's name, sub-assets to their own. An entry
      // from the name's run bears that name; an atlas taken outside it bears another.
      if (object != nullptr && (k == 0 ? takeNamed : object->name() == name) && accepts(object)) return object;
    }
  }
  return nullptr;
}

template <class T>
T* AssetBundle::LoadAsset(std::string_view name) {
  return static_cast<T*>(Find(name, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }));
}

template <class T>
std::vector<T*> AssetBundle::LoadAllAssets() {
  std::vector<T*> matching;
  for (Object* object : LoadAllAssets()) {
    if (T* t = dynamic_cast<T*>(object)) matching.push_back(t);
  }
  return matching;
}

}  // namespace kova::platform
