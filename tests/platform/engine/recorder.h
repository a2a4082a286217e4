// Test helpers for the engine tests: a component that records its callbacks into a shared log
// as "name.Callback", and a console handler that keeps what the engine console reported.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/engine.h"

namespace kova::platform::testing {

using Log = std::vector<std::string>;

class Recorder : public Behaviour {
 public:
  // Takes the log and label that On() set: the constructor runs inside AddComponent.
  Recorder() : log(pendingLog()), label(pendingLabel()) {}

  Log* log = nullptr;
  std::string label;  // defaults to the object's name
  std::function<void()> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

  // Makes a recorder on `object` whose callbacks are written to `log`.
  static Recorder* On(GameObject* object, Log& log, std::string label = {}) {
    pendingLog() = &log;
    pendingLabel() = std::move(label);
    return object->AddComponent<Recorder>();
  }

 protected:
  void Awake() override { Note("Awake", onAwake); }
  void OnEnable() override { Note("OnEnable", onEnable); }
  void Start() override { Note("Start", onStart); }
  void Update() override { Note("Update", onUpdate); }
  void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
  void OnDisable() override { Note("OnDisable", onDisable); }
  void OnDestroy() override { Note("OnDestroy", onDestroy); }
  void OnApplicationPause(bool paused) override { Write(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)"); }
  void OnApplicationQuit() override { Write("OnApplicationQuit"); }
  void OnTransformParentChanged() override { Write("OnTransformParentChanged"); }
  void OnTransformChildrenChanged() override { Write("OnTransformChildrenChanged"); }

 private:
  static Log*& pendingLog() {
    static Log* log = nullptr;
    return log;
  }
  static std::string& pendingLabel() {
    static std::string label;
    return label;
  }
  // A copy runs, so an action may replace itself.
  void Note(const char* what, std::function<void()> action) {
    Write(what);
    if (action) action();
  }
  void Write(const char* what) {
    if (log != nullptr) log->push_back((label.empty() ? name() : label) + "." + what);
  }
};

// Keeps every line the engine console reports while it lives.
class ConsoleCapture {
 public:
  ConsoleCapture() {
    Console::Subscribe(this, [this](const std::string& text, const std::string&, LogType type) {
      lines.push_back({type, text});
    });
  }
  ~ConsoleCapture() { Console::Unsubscribe(this); }
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;

  struct Line {
    LogType type;
    std::string text;
  };
  std::vector<Line> lines;

  std::size_t Count(LogType type) const {
    std::size_t n = 0;
    for (const auto& line : lines) n += line.type == type ? 1 : 0;
    return n;
  }
};

}  // namespace kova::platform::testing
