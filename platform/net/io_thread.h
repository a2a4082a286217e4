// The platform's one network I/O thread: an asio context run by a single thread, started on
// first use and stopped at process exit. Every completion of a TCP client runs there, one at a
// time, so a client's connect, time-out and read completions never race one another. A
// completion must not touch main-thread state: it hands results over with a main-thread post.
#pragma once

#include <asio/io_context.hpp>

namespace kova::platform {

class IoThread {
 public:
  // The running context; any thread.
  static asio::io_context& Context();
  // True on the I/O thread itself.
  static bool IsIoThread();
};

}  // namespace kova::platform
