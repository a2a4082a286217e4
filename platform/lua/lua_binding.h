// Settings of the binding that every Lua state shares: the four log hooks, the script reader
// that require, dofile and loadfile go through, and the two delegate-factory hooks. Set them
// on the main thread, before a state opens or between calls; states read them when needed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/callable.h"
#include "platform/lua/script_reader.h"

namespace kova::platform {

class LuaFunction;

class LuaBinding {
 public:
  using LogHook = std::function<void(const std::string& text)>;
  // An empty hook writes to the engine console: print and info as plain lines.
  struct LogHooks {
    LogHook print;    // the scripts' print (its arguments through tostring, tab-separated)
    LogHook error;    // errors nobody else receives (a posted delegate's, a routine step's)
    LogHook warning;
    LogHook info;     // the binding's own notes: dotted names not found
  };
  static void SetLogHooks(LogHooks hooks);
  static void Print(const std::string& text);
  static void Error(const std::string& text);
  static void Warning(const std::string& text);
  static void Info(const std::string& text);

  // Null restores the default reader (LuaScriptReader over the working directory).
  static void SetScriptReader(std::shared_ptr<LuaScriptReader> reader);
  static std::shared_ptr<LuaScriptReader> ScriptReader();

  // `create` is asked first for the Callable of a Lua function where a Callable is expected
  // (an empty Callable: the binding makes its own); `remove` hears of each delegate the binding
  // made being released, with its description. Empty hooks do nothing.
  using DelegateCreateHook = std::function<Callable(const LuaFunction& function)>;
  using DelegateRemoveHook = std::function<void(const std::string& description)>;
  static void SetDelegateFactoryHooks(DelegateCreateHook create, DelegateRemoveHook remove);
  static const DelegateCreateHook& DelegateCreate();
  static const DelegateRemoveHook& DelegateRemove();
};

}  // namespace kova::platform
