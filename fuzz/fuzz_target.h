// One fuzz target: KOVA_FUZZ_TARGET(name) { ...data, size... } is the body run per input. Built
// by scripts/fuzz (clang, -DKOVA_FUZZ=ON) it is libFuzzer's entry of its own executable; built
// by the normal build (g++) every target joins kova_fuzz_replay, which runs the kept failing
// inputs under fuzz/regressions/<name>/. A body must end normally for every input: a failure
// of the input is an exception of the client's own kinds, caught here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>

#include "platform/core/exception.h"

namespace kova::fuzz {

using Body = void (*)(const std::uint8_t* data, std::size_t size);

// The replay's table (in replay builds only).
bool Register(const char* name, Body body);

// Runs a body as every target does: the client's own exceptions are expected outcomes of bad
// input; anything else escapes and is a finding.
inline int RunBody(Body body, const std::uint8_t* data, std::size_t size) {
  try {
    body(data, size);
  } catch (const platform::Exception&) {
  }
  return 0;
}

}  // namespace kova::fuzz

#ifdef KOVA_FUZZ_LIBFUZZER
#define KOVA_FUZZ_TARGET(name)                                                     \
  static void name##_body(const std::uint8_t* data, std::size_t size);             \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    return kova::fuzz::RunBody(&name##_body, data, size);                          \
  }                                                                                \
  static void name##_body(const std::uint8_t* data, std::size_t size)
#else
#define KOVA_FUZZ_TARGET(name)                                                              \
  static void name##_body(const std::uint8_t* data, std::size_t size);                      \
  [[maybe_unused]] static const bool name##_registered = kova::fuzz::Register(#name, &name##_body); \
  static void name##_body(const std::uint8_t* data, std::size_t size)
#endif
