// The toolkit's test host: it installs every KovaUIAgent hook and records what the toolkit asks
// of its host. Loads answer from the assets a test adds, either inside the load call or on a
// later frame (in the Update step of the next engine frame, or when the test calls
// DeliverPending); a path nobody added never answers, as the real host's loaders do for a path
// that does not resolve. Every handle's getObject/getInstance/onRelease is counted per bundle, so
// a test reads the references a widget holds. Main thread; one host at a time.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "uikit/agent/kova_ui_agent.h"

namespace kova::testing {

class ToolkitHost {
 public:
  enum class Answer { InsideCall, LaterFrame };

  // Needs a running engine (for the frame hook); uninstalls every hook when destroyed.
  explicit ToolkitHost(Answer answer = Answer::InsideCall);
  ~ToolkitHost();
  ToolkitHost(const ToolkitHost&) = delete;
  ToolkitHost& operator=(const ToolkitHost&) = delete;

  void SetAnswer(Answer answer) { answer_ = answer; }
  // Assets the loaders know, by the path a widget asks for. A prefab is an inactive scene object
  // the host keeps (the engine's notion of a template asset); getInstance clones it.
  void AddTexture(const std::string& path, platform::Object* texture);
  void AddPrefab(const std::string& path, platform::GameObject* prefab);
  // An inactive scene object named `name`, kept out of the way of the scene under test.
  static platform::GameObject* MakePrefab(const std::string& name);

  // Answers the loads held for a later frame: all, or only those of one path (in request order),
  // so a test can deliver an older request after a newer one.
  void DeliverPending();
  void DeliverPending(const std::string& path);
  int pendingCount() const { return static_cast<int>(pending_.size()); }

  // References taken (getObject, getInstance) minus those given back (onRelease, ReleaseInstance),
  // by bundle name: the path lower-cased plus ".ab".
  int references(const std::string& path) const;
  // Destroys an instance made by getInstance and gives its reference back, as the host does.
  void ReleaseInstance(platform::GameObject* instance);
  // "texture:PATH" and "prefab:PATH", in call order.
  const std::vector<std::string>& loads() const { return loads_; }

  // The shader every lookup answers: one per name, declaring "_GraySwitch"; null for names
  // in `missingShaders`.
  std::vector<std::string> missingShaders;
  // Answer the platform's own shaders instead (they blend and clip as the host's would), for
  // tests that look at the drawing.
  bool builtInShaders = false;
  std::vector<std::string> shaderLookups;
  std::vector<std::string> sounds;
  std::vector<std::string> infoLines;
  std::vector<platform::Object*> disposed;
  std::vector<platform::Object*> dirtied;
  // What CheckOpen answers, and the keys it was asked about.
  bool checkOpenAnswer = true;
  std::vector<std::string> checkOpenKeys;

  static std::string BundleName(const std::string& path);

 private:
  struct Pending {
    std::string path;
    std::function<void()> deliver;
  };
  void Load(const char* kind, const std::map<std::string, platform::Ref<platform::Object>>& assets,
            const std::string& path, ItemVoCallback callBack);
  ItemVoPtr MakeHandle(const std::string& path, platform::Object* asset);

  Answer answer_;
  std::map<std::string, platform::Ref<platform::Object>> textures_;
  std::map<std::string, platform::Ref<platform::Object>> prefabs_;
  std::map<std::string, platform::Ref<platform::Shader>> shaders_;
  // Shared with the handles, which a widget may still give back after the host has gone (the
  // engine's teardown destroys widgets after a test's host).
  struct Counts {
    std::map<std::string, int> references;
    std::map<int, std::string> instances;  // instance id -> bundle name
  };
  std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
  std::vector<Pending> pending_;
  std::vector<std::string> loads_;
  platform::FrameHookId frameHook_ = 0;
};

}  // namespace kova::testing
