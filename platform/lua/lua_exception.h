// LuaException: a Lua error raised inside a call made from C++ (a script function, a chunk, a
// script file), as the calling code receives it: the error's message and the Lua traceback
// taken where it was raised.
#pragma once

#include <string>

#include "platform/core/exception.h"

namespace kova::platform {

class LuaException : public Exception {
 public:
  LuaException(std::string message, std::string traceback)
      : Exception(std::move(message)), traceback_(std::move(traceback)) {}
  const char* KindName() const noexcept override { return "LuaException"; }
  // "stack traceback:" and one line per Lua frame; empty when the error came with none.
  const std::string& Traceback() const noexcept { return traceback_; }

 private:
  std::string traceback_;
};

}  // namespace kova::platform
