/*
 * Sends each printed line to the recent list, the output and the handlers, in that order. The log
 * functions all end in Print, and one State behind one lock serves every thread. Handler lists are
 * never changed in place: subscribing builds a new list and swaps the pointer, so Print can walk
 * its own snapshot without holding the lock.
 */
#include "platform/console.h"

#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/core/exception.h"

namespace kova::platform {
namespace {

constexpr std::size_t kRecentLimit = 4096;

using HandlerList = std::vector<std::pair<const void*, Console::Handler>>;

struct State {
  std::mutex lock;
  std::shared_ptr<const HandlerList> handlers = std::make_shared<HandlerList>();
  std::shared_ptr<const Console::Output> output;
  std::deque<Console::Entry> recent;
};

// Built on first use, so code that prints during static initialization finds it ready.
State& state() {
  static State instance;
  return instance;
}

// One flag per thread: a handler's own prints are held back while other threads still reach the
// handlers.
thread_local bool tInsideHandler = false;

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  // Reached only by a value outside the enumeration, such as one cast from an integer.
  return "Log";
}

void Console::Log(std::string_view text) { Print(LogType::Log, std::string(text)); }
void Console::Warning(std::string_view text) { Print(LogType::Warning, std::string(text)); }
void Console::Error(std::string_view text) { Print(LogType::Error, std::string(text)); }

void Console::LogException(const std::exception& e) {
  // The platform's own exceptions carry a kind and a stack text; other standard ones offer only
  // what(), so their stack stays empty.
  if (const auto* own = dynamic_cast<const Exception*>(&e)) {
    Print(LogType::Exception, std::string(own->KindName()) + ": " + own->Message(), own->StackText());
  } else {
    Print(LogType::Exception, std::string("std::exception: ") + e.what());
  }
}

void Console::ReportCurrentException() {
  try {
    // Rethrows the active exception to learn its type. With none active, this ends the program.
    throw;
  } catch (const std::exception& e) {
    LogException(e);
  } catch (...) {
    Print(LogType::Exception, "unknown exception");
  }
}

void Console::Print(LogType type, std::string text, std::string stack) {
  State& s = state();
  std::shared_ptr<const HandlerList> handlers;
  std::shared_ptr<const Output> output;
  {
    // The lock covers only the snapshot and the recent list. Calling out while holding it would
    // deadlock as soon as a handler printed or subscribed. In return, a handler unsubscribed
    // during a print may still receive that line.
    std::lock_guard guard(s.lock);
    handlers = s.handlers;
    output = s.output;
    // Stores copies, because text and stack are still needed for the calls below.
    s.recent.push_back(Entry{type, text, stack});
    if (s.recent.size() > kRecentLimit) s.recent.pop_front();
  }
  if (output && *output) {
    try {
      (*output)(type, text);
    } catch (...) {
      // The console has nowhere else to report to; the line still reaches the handlers.
    }
  }
  if (tInsideHandler) return;
  tInsideHandler = true;
  for (const auto& [key, handler] : *handlers) {
    try {
      handler(text, stack, type);
    } catch (...) {
      // A handler that fails must not stop the others nor reach the printing code.
    }
  }
  // Always reached, since the loop swallows what handlers throw; otherwise this thread's later
  // prints would skip the handlers.
  tInsideHandler = false;
}

void Console::Subscribe(const void* key, Handler handler) {
  State& s = state();
  std::lock_guard guard(s.lock);
  auto next = std::make_shared<HandlerList>(*s.handlers);
  for (auto& entry : *next) {
    if (entry.first == key) {
      // Replaced in place, so the handler keeps its turn in the calling order.
      entry.second = std::move(handler);
      s.handlers = std::move(next);
      return;
    }
  }
  next->emplace_back(key, std::move(handler));
  s.handlers = std::move(next);
}

void Console::Unsubscribe(const void* key) {
  State& s = state();
  std::lock_guard guard(s.lock);
  // Copies the entries to keep instead of erasing, as a running Print may be walking the old list.
  // An unknown key changes nothing.
  auto next = std::make_shared<HandlerList>();
  for (const auto& entry : *s.handlers) {
    if (entry.first != key) next->push_back(entry);
  }
  s.handlers = std::move(next);
}

std::size_t Console::SubscriberCount() {
  State& s = state();
  std::lock_guard guard(s.lock);
  return s.handlers->size();
}

void Console::SetOutput(Output output) {
  State& s = state();
  std::lock_guard guard(s.lock);
  // An empty function is stored as null, which turns the output off.
  s.output = output ? std::make_shared<const Output>(std::move(output)) : nullptr;
}

std::vector<Console::Entry> Console::Recent() {
  State& s = state();
  std::lock_guard guard(s.lock);
  return {s.recent.begin(), s.recent.end()};
}

void Console::ClearRecent() {
  State& s = state();
  std::lock_guard guard(s.lock);
  s.recent.clear();
}

void Console::Reset() {
  State& s = state();
  std::lock_guard guard(s.lock);
  // A Print already under way finishes with the list it holds.
  s.handlers = std::make_shared<HandlerList>();
  s.output = nullptr;
  s.recent.clear();
}

}  // namespace kova::platform
