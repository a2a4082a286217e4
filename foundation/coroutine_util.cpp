/*
 * Passes start and stop requests on to the component that SystemConfig::main() returns, asking for
 * it anew at each call and keeping no reference.
 */
#include "foundation/coroutine_util.h"

#include "foundation/system_config.h"
#include "platform/core/exception.h"
#include "platform/engine/component.h"

namespace kova {
namespace {

platform::Behaviour& Host(const char* operation) {
  platform::Behaviour* host = SystemConfig::main();
  // The operation name goes into the text, so the exception tells which call found no host.
  if (host == nullptr) {
    throw platform::InvalidOperationException(
        std::string("CoroutineUtil.") + operation + ": there is no routine host (SystemConfig.main is not set)");
  }
  return *host;
}

}  // namespace

platform::RoutineHandle CoroutineUtil::DoCoroutine(platform::Routine routine) {
  return Host("DoCoroutine").StartRoutine(std::move(routine));
}

void CoroutineUtil::StopCoroutine(const platform::RoutineHandle& routine) { Host("StopCoroutine").StopRoutine(routine); }

}  // namespace kova
