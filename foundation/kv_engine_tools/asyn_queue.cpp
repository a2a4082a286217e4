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
  std::vector<platform::Callable> _queueLs;  // the batch being run; Update's alone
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
  s._queueLs.clear();
  {
    std::lock_guard guard(s._queueLock);
    const std::size_t n = std::min(s._mQueue.size(), static_cast<std::size_t>(s._exeNum));
    for (std::size_t i = 0; i < n; ++i) {
      s._queueLs.push_back(std::move(s._mQueue.front()));
      s._mQueue.pop_front();
    }
  }
  for (const platform::Callable& action : s._queueLs) FunctionUtil::DoFunc(action, "", "", "");
  s._queueLs.clear();
}

std::int32_t AsynQueue::Count() {
  State& s = S();
  std::lock_guard guard(s._queueLock);
  return static_cast<std::int32_t>(s._mQueue.size());
}

}  // namespace kova::KvEngine::Tools
