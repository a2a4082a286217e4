// The script reader that require, dofile and loadfile go through, set binding-wide with
// LuaBinding::SetScriptReader. Names come with "/" separators and no extension ("A/B" for
// require("A.B")); the reader answers the script's bytes, or none when there is no such script.
// The base reads "<root>/<name>.lua"; a client's reader derives from it and replaces the three
// operations. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kova::platform {

class LuaScriptReader {
 public:
  // `root`: the folder the base reads from (the working directory by default).
  explicit LuaScriptReader(std::string root = ".") : root_(std::move(root)) {}
  virtual ~LuaScriptReader() = default;

  // Releases what the reader holds; the base holds nothing.
  virtual void Dispose() {}
  virtual std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& name);
  // The path shown for `name`: in the not-found error, in parser messages and tracebacks.
  virtual std::string FindFileError(const std::string& name);

 protected:
  std::string root_;
};

}  // namespace kova::platform
