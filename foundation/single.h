// Single<T>: the lazy process-wide singleton. Instance() makes T with its parameterless
// constructor on first use; DestroyInstance() runs T's public OnDestroy() when T has one and
// forgets the instance, so the next Instance() makes a new one. Main thread only, no lock.
// Managers derive from it (class UpdateManager : public Single<UpdateManager>) or use it as is.
#pragma once

#include <memory>

namespace kova {

template <class T>
class Single {
 public:
  // Never null. The instance is shared: a holder that keeps a copy (the scripts' handle) keeps
  // the object alive after DestroyInstance, while Instance() already makes a new one. A
  // constructor failure reaches the caller and nothing is kept, so the next call tries again.
  static const std::shared_ptr<T>& Instance() {
    if (!_mInstance) _mInstance = std::make_shared<T>();
    return _mInstance;
  }

  // A failing OnDestroy reaches the caller and the instance is kept.
  static void DestroyInstance() {
    if (!_mInstance) return;
    if constexpr (requires(T& t) { t.OnDestroy(); }) _mInstance->OnDestroy();
    _mInstance.reset();
  }

 protected:
  Single() = default;

 private:
  // Instances still alive at process exit end with the other statics; teardown destroys them first.
  inline static std::shared_ptr<T> _mInstance;
};

}  // namespace kova
