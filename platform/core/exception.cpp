/*
 * Builds exceptions that remember where they were made and turns them into readable text. The
 * constructor stores raw frame addresses, which StackText later resolves to names; ToString adds
 * the kind, the message and the chain of inner exceptions. The two describing functions give
 * foreign exceptions a plainer form, so a caller can log whatever it caught.
 */
#include "platform/core/exception.h"

#include <boost/stacktrace.hpp>
#include <fmt/format.h>

namespace kova::platform {
namespace {

constexpr std::size_t kMaxFrames = 48;

}  // namespace

Exception::Exception(std::string message, std::exception_ptr inner)
    : message_(std::move(message)), inner_(std::move(inner)) {
  // Addresses only: symbolising is the expensive part and waits for StackText().
  boost::stacktrace::stacktrace trace(1, kMaxFrames);
  frames_.reserve(trace.size());
  for (const auto& frame : trace) frames_.push_back(frame.address());
}

std::string Exception::StackText() const {
  std::string text;
  for (const void* address : frames_) {
    boost::stacktrace::frame frame(reinterpret_cast<boost::stacktrace::frame::native_frame_ptr_t>(address));
    std::string name = frame.name();
    if (name.empty()) name = fmt::format("{}", address);
    const std::string file = frame.source_file();
    if (file.empty()) {
      text += fmt::format("  at {}\n", name);
    } else {
      text += fmt::format("  at {} ({}:{})\n", name, file, frame.source_line());
    }
  }
  return text;
}

std::string Exception::ToString() const {
  std::string text = fmt::format("{}: {}", KindName(), message_);
  std::exception_ptr inner = inner_;
  while (inner) {
    // An exception_ptr cannot be inspected directly, so each link is rethrown and caught. The
    // Exception handler must come before the one for std::exception, its base, or the kind and the
    // rest of the chain would be lost.
    try {
      std::rethrow_exception(inner);
    } catch (const Exception& e) {
      text += fmt::format(" ---> {}: {}", e.KindName(), e.Message());
      inner = e.Inner();
    } catch (const std::exception& e) {
      text += fmt::format(" ---> std::exception: {}", e.what());
      inner = nullptr;
    } catch (...) {
      text += " ---> unknown exception";
      inner = nullptr;
    }
  }
  // The stack is that of the outermost exception; inner ones contribute only their kind and
  // message.
  const std::string stack = StackText();
  if (!stack.empty()) text += "\n" + stack;
  return text;
}

std::string DescribeException(const std::exception& e) {
  if (const auto* own = dynamic_cast<const Exception*>(&e)) return own->ToString();
  return fmt::format("std::exception: {}", e.what());
}

std::string DescribeCurrentException() {
  try {
    // With no exception being handled, a bare throw calls std::terminate.
    throw;
  } catch (const std::exception& e) {
    return DescribeException(e);
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace kova::platform
