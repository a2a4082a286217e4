// The client stack text of log lines: the calling thread's frames, one line each,
// " Type.method()    (at file : line)". Walking and naming frames is slow; call it only for
// lines that asked for a stack.
#pragma once

#include <cstddef>
#include <string>

namespace kova {

// Frames from the caller's caller outward after skipping `framesToSkip` of them (0 starts at
// the function that called ClientStackText). A failing walk raises its failure.
std::string ClientStackText(std::size_t framesToSkip);

// The type and method parts of a demangled function name ("???" as type when there is none).
struct FrameName {
  std::string type;
  std::string method;
};
FrameName SplitFrameName(const std::string& demangled);

}  // namespace kova
