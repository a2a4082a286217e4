/*
 * Walks the calling thread's stack with Boost.Stacktrace and prints one line for each frame.
 * SplitFrameName cuts a demangled name down to its qualified part and divides it at the last "::"
 * outside brackets; a frame without a name shows its address as the method.
 */
#include "foundation/stack_text.h"

#include <boost/stacktrace.hpp>
#include <fmt/format.h>

namespace kova {
namespace {

// Frames beyond this depth are left out of the text.
constexpr std::size_t kMaxFrames = 64;
constexpr const char* kLineEnd = "\n";  // this platform's line end

// The index of the '(' matching the ')' at `close`, or npos.
std::size_t MatchingOpen(const std::string& text, std::size_t close) {
  int depth = 0;
  // Counts down with the test before the decrement, so index 0 is visited without the unsigned
  // index wrapping. For "f(g(int))" and close 8 the depth goes 1, 2, 1, 0 and the result is 1.
  for (std::size_t i = close + 1; i-- > 0;) {
    if (text[i] == ')') ++depth;
    if (text[i] == '(' && --depth == 0) return i;
  }
  return std::string::npos;
}

}  // namespace

FrameName SplitFrameName(const std::string& demangled) {
  std::string name = demangled;
  // Drop qualifiers and the parameter list: "ns::T::f(int) const" -> "ns::T::f".
  for (const char* suffix : {" const", " volatile", " &&", " &"}) {
    const std::size_t n = std::char_traits<char>::length(suffix);
    if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0) name.resize(name.size() - n);
  }
  if (!name.empty() && name.back() == ')') {
    const std::size_t open = MatchingOpen(name, name.size() - 1);
    // A group that opens at index 0 is the name itself and stays; cutting there would leave
    // nothing.
    if (open != std::string::npos && open > 0) name.resize(open);
  }
  // Drop a return type in front ("void ns::f<int>"): the last blank outside brackets.
  int depth = 0;
  // "void ns::T<int, long>::f" gets start 5, since the blank inside the template arguments is at
  // depth 1. The second scan then yields the type "ns::T<int, long>" and the method "f".
  std::size_t start = 0, split = std::string::npos;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '<' || c == '(' || c == '{' || c == '[') ++depth;
    if (c == '>' || c == ')' || c == '}' || c == ']') --depth;
    if (depth == 0 && c == ' ' && name.compare(i, 9, " operator") != 0) start = i + 1;
  }
  name = name.substr(start);
  depth = 0;
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    const char c = name[i];
    if (c == '<' || c == '(' || c == '{' || c == '[') ++depth;
    if (c == '>' || c == ')' || c == '}' || c == ']') --depth;
    // Later matches overwrite earlier ones, so namespaces stay with the type part.
    if (depth == 0 && c == ':' && name[i + 1] == ':') split = i;
  }
  if (split == std::string::npos) return {"???", name};
  return {name.substr(0, split), name.substr(split + 2)};
}

// Must stay out of line: the 1 added below skips this function's own frame, and once inlined it
// would skip the caller's instead.
[[gnu::noinline]] std::string ClientStackText(std::size_t framesToSkip) {
  const boost::stacktrace::stacktrace trace(1 + framesToSkip, kMaxFrames);
  std::string text;
  for (const auto& frame : trace) {
    const std::string demangled = frame.name();
    const FrameName name = demangled.empty() ? FrameName{"???", fmt::format("{}", frame.address())}
                                             : SplitFrameName(demangled);
    text += fmt::format(" {}.{}()    (at {} : {}){}", name.type, name.method, frame.source_file(), frame.source_line(),
                        kLineEnd);
  }
  return text;
}

}  // namespace kova
