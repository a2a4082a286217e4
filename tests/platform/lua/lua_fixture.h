// Fixtures of the Lua binding tests: a real state with the platform's types bound, the binding's
// log hooks recorded, and a small family of bound test classes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/main_thread_queue.h"
#include "platform/lua.h"
#include "platform/testing.h"

namespace kova::platform::testing {

// Records what the binding's four log hooks receive.
struct LogRecord {
  std::vector<std::string> prints, errors, warnings, infos;
  void Install() {
    LuaBinding::SetLogHooks({[this](const std::string& t) { prints.push_back(t); },
                             [this](const std::string& t) { errors.push_back(t); },
                             [this](const std::string& t) { warnings.push_back(t); },
                             [this](const std::string& t) { infos.push_back(t); }});
  }
};

// Runs Lua and reads results back.
class LuaRunner {
 public:
  explicit LuaRunner(LuaState& state) : state_(state) {}
  void Run(const std::string& code) { state_.DoString(code); }
  // The value of a Lua expression.
  template <class T>
  T Eval(const std::string& expression) {
    state_.DoString("__eval = function() return " + expression + " end");
    return state_.FindFunction("__eval")->Invoke<T>();
  }
  // The message of the Lua error the code raises ("" when it raises none).
  std::string ErrorOf(const std::string& code) {
    try {
      state_.DoString(code);
    } catch (const LuaException& e) {
      return e.Message();
    }
    return {};
  }

 private:
  LuaState& state_;
};

class LuaFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MainThreadQueue::MarkMainThread();
    MainThreadQueue::Clear();
    log.Install();
    state = std::make_unique<LuaState>();
    BindLua(L());
  }
  void TearDown() override {
    state.reset();
    MainThreadQueue::Clear();
    LuaBinding::SetLogHooks({});
    LuaBinding::SetScriptReader(nullptr);
    LuaBinding::SetDelegateFactoryHooks({}, {});
  }

  lua_State* L() const { return state->L(); }
  void Run(const std::string& code) { LuaRunner(*state).Run(code); }
  template <class T>
  T Eval(const std::string& expression) {
    return LuaRunner(*state).Eval<T>(expression);
  }
  std::string ErrorOf(const std::string& code) { return LuaRunner(*state).ErrorOf(code); }
  // Entries of the registry's array part (references taken and not released).
  int RegistryLength() const { return static_cast<int>(lua_objlen(L(), LUA_REGISTRYINDEX)); }

  template <class T>
  void SetGlobal(const char* name, const T& value) {
    lua::Push(L(), value);
    lua_setglobal(L(), name);
  }

  LogRecord log;
  std::unique_ptr<LuaState> state;
};

// A running engine (EngineFixture) and a Lua state with the platform's types bound.
class LuaEngineFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    log.Install();
    state = std::make_unique<LuaState>();
    BindLua(L());
  }
  void TearDown() override {
    state.reset();
    LuaBinding::SetLogHooks({});
    EngineFixture::TearDown();
  }

  lua_State* L() const { return state->L(); }
  void Run(const std::string& code) { LuaRunner(*state).Run(code); }
  template <class T>
  T Eval(const std::string& expression) {
    return LuaRunner(*state).Eval<T>(expression);
  }
  std::string ErrorOf(const std::string& code) { return LuaRunner(*state).ErrorOf(code); }
  // Sets a global to a value pushed through the binding.
  template <class T>
  void SetGlobal(const char* name, const T& value) {
    lua::Push(L(), value);
    lua_setglobal(L(), name);
  }

  LogRecord log;
  std::unique_ptr<LuaState> state;
};

// A test class family: Animal <- Dog <- Puppy, and Cat beside Dog.
struct Animal {
  Animal() = default;
  explicit Animal(std::string n, int l = 4) : name(std::move(n)), legs(l) {}
  virtual ~Animal() = default;
  std::string Describe() const { return name + " has " + std::to_string(legs) + " legs"; }
  int Add(int a, int b) { return a + b; }
  const std::string& Name() const { return name; }
  void SetName(std::string n) { name = std::move(n); }
  std::string name = "animal";
  int legs = 4;
  const int id = 7;
};
struct Dog : Animal {
  using Animal::Animal;
  std::string Bark(int times) const {
    std::string out;
    for (int i = 0; i < times; ++i) out += "woof";
    return out;
  }
};
struct Puppy : Dog {
  using Dog::Dog;
};
struct Cat : Animal {
  using Animal::Animal;
};

// Declares the family and binds it into the state.
void BindAnimals(lua_State* L);

}  // namespace kova::platform::testing
