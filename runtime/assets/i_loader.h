// ILoader: what the request pipeline asks of a bundle loader. A load ends in exactly one of the
// two callbacks, inside the call (synchronous loads, refused names) or in a later frame; a
// load finished after a script reload calls neither. Main thread only.
#pragma once

#include <functional>

#include "runtime/assets/load_data_vo.h"

namespace kova {

class ILoader {
 public:
  using Complete = std::function<void(const LoadDataVOPtr&, const AssetVOPtr&)>;
  using LoadError = std::function<void(const LoadDataVOPtr&)>;

  virtual ~ILoader() = default;
  virtual void Load(const LoadDataVOPtr& vo, const Complete& complete, const LoadError& loadError) = 0;
  virtual void Dispose() = 0;
  // A plain flag; the pipeline never reads it.
  virtual bool inUse() const = 0;
  virtual void SetinUse(bool value) = 0;
};

}  // namespace kova
