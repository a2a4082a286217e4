/*
 * Keeps one process-wide set of hooks and the script reader in a function-local static, built on
 * first use. The four output calls hand their hook and a console fallback to Emit, which runs one
 * of the two. The hook getters return references into that static, so a later set changes what an
 * earlier caller still holds.
 */
#include "platform/lua/lua_binding.h"

#include "platform/console.h"

namespace kova::platform {
namespace {

struct Settings {
  LuaBinding::LogHooks hooks;
  std::shared_ptr<LuaScriptReader> reader;
  LuaBinding::DelegateCreateHook create;
  LuaBinding::DelegateRemoveHook remove;
};

Settings& S() {
  static Settings settings;
  return settings;
}

// Logging never throws.
void Emit(const LuaBinding::LogHook& hook, void (*fallback)(std::string_view), const std::string& text) {
  // An exception from a hook ends here, and its text is not retried on the console.
  try {
    if (hook) {
      hook(text);
    } else {
      fallback(text);
    }
  } catch (...) {
  }
}

}  // namespace

void LuaBinding::SetLogHooks(LogHooks hooks) { S().hooks = std::move(hooks); }
void LuaBinding::Print(const std::string& text) { Emit(S().hooks.print, &Console::Log, text); }
void LuaBinding::Error(const std::string& text) { Emit(S().hooks.error, &Console::Error, text); }
void LuaBinding::Warning(const std::string& text) { Emit(S().hooks.warning, &Console::Warning, text); }
void LuaBinding::Info(const std::string& text) { Emit(S().hooks.info, &Console::Log, text); }

void LuaBinding::SetScriptReader(std::shared_ptr<LuaScriptReader> reader) { S().reader = std::move(reader); }

std::shared_ptr<LuaScriptReader> LuaBinding::ScriptReader() {
  Settings& s = S();
  // The default is kept once made: after a null reader is set, the next call builds one and later
  // calls share it.
  if (!s.reader) s.reader = std::make_shared<LuaScriptReader>();
  return s.reader;
}

void LuaBinding::SetDelegateFactoryHooks(DelegateCreateHook create, DelegateRemoveHook remove) {
  S().create = std::move(create);
  S().remove = std::move(remove);
}
const LuaBinding::DelegateCreateHook& LuaBinding::DelegateCreate() { return S().create; }
const LuaBinding::DelegateRemoveHook& LuaBinding::DelegateRemove() { return S().remove; }

}  // namespace kova::platform
