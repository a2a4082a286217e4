// ABLoader: loads bundle files, synchronously inside Load or asynchronously as a routine on the
// routine host, binds each loaded bundle to its cache handle and answers the pipeline. A name
// that is not safe to become a path is refused with an Error line and the error callback. An
// asynchronous load that finishes after a script reload is cached but calls nothing back.
#pragma once

#include "platform/bundles/asset_bundle.h"
#include "platform/engine/routine.h"
#include "runtime/assets/i_loader.h"

namespace kova {

class ABLoader : public ILoader {
 public:
  void Load(const LoadDataVOPtr& vo, const Complete& complete, const LoadError& loadError) override;
  void Dispose() override {}
  bool inUse() const override { return _inUse; }
  void SetinUse(bool value) override { _inUse = value; }

  static void SyncLoad(const LoadDataVOPtr& vo, const Complete& complete, const LoadError& loadError);
  static platform::Routine AsyncLoad(LoadDataVOPtr vo, Complete complete, LoadError loadError);

 private:
  // The bundle entered in the cache under the record's name, with its type and depend flag.
  static AssetVOPtr Bind(const LoadDataVOPtr& vo, platform::AssetBundle* bundle);

  bool _inUse = false;
};

// The loader outside bundle mode: resources below the editor's folder belong to editor
// tooling, so it loads nothing and answers nothing.
class EditorLoader : public ILoader {
 public:
  void Load(const LoadDataVOPtr&, const Complete&, const LoadError&) override {}
  void Dispose() override {}
  bool inUse() const override { return _inUse; }
  void SetinUse(bool value) override { _inUse = value; }

 private:
  bool _inUse = false;
};

}  // namespace kova
