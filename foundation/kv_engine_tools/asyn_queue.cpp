#include "foundation/kv_engine_tools/asyn_queue.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <vector>

#include "foundation/function_util.h"

namespace kova::KvEngine::Tools {
namespace {

struct State {
  std::mutex _queueLock;
  std::deque<platform::Callable> _mQueue;
  const std::int32_t _exeNum = 20;
};

State& S() {
  static State state;
  return state;
}

}  // namespace

void AsynQueue::AddQueue(platform::Callable callBack) {
  State& s = S();
  std::lock_guard guard(s._queueLock);
  s._mQueue.push_back(std::move(callBack));
}

void AsynQueue::Update() {
  State& s = S();
  // The batch is this call's own: an action that calls Update again runs a batch of its own
  // and cannot touch the one being walked here.
  std::vector<platform::Callable> queueLs;
  {
    std::lock_guard guard(s._queueLock);
    const std::size_t n = std::min(s._mQueue.size(), static_cast<std::size_t>(s._exeNum));
    queueLs.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      queueLs.push_back(std::move(s._mQueue.front()));
      s._mQueue.pop_front();
    }
  }
  for (const platform::Callable& action : queueLs) FunctionUtil::DoFunc(action, "", "", "");
}

std::int32_t AsynQueue::Count() {
  State& s = S();
  std::lock_guard guard(s._queueLock);
  return static_cast<std::int32_t>(s._mQueue.size());
}

}  // namespace kova::KvEngine::Tools
