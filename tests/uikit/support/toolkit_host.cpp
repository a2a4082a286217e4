/*
 * Plays the program around the toolkit in tests: the constructor installs the KovaUIAgent hooks,
 * which record each call or answer it from assets the test has added, and the destructor clears
 * them. A load goes through Load, which either calls back at once or queues the answer in
 * pending_, drained by the Update frame hook or by the test. Each answer is a handle from
 * MakeHandle, whose functions update the reference counts they share with the host.
 */
#include "tests/uikit/support/toolkit_host.h"

#include <algorithm>
#include <utility>

#include "platform/text.h"

namespace kova::testing {

using platform::GameObject;
using platform::Object;
using platform::Shader;

// The hooks capture `this`, so they must not outlive the host; the destructor replaces them.
ToolkitHost::ToolkitHost(Answer answer) : answer_(answer) {
  KovaUIAgent::InitLoadProxy(
      [this](const std::string& path, ItemVoCallback callBack) { Load("texture", textures_, path, std::move(callBack)); },
      [this](const std::string& path, ItemVoCallback callBack) { Load("prefab", prefabs_, path, std::move(callBack)); });
  KovaUIAgent::SetLoadShaderFun([this](const std::string& name) -> Shader* {
    // Recorded before the missing-name check, so a lookup that answers null is listed too.
    shaderLookups.push_back(name);
    if (std::find(missingShaders.begin(), missingShaders.end(), name) != missingShaders.end()) return nullptr;
    if (builtInShaders) return Shader::Find(name);
    // One shader is kept per name, so repeated lookups of a name give the same object.
    auto& slot = shaders_[name];
    if (!slot) {
      slot = Object::Create<Shader>(name, std::vector<platform::ShaderProperty>{
                                              {"_GraySwitch", platform::ShaderPropertyType::Float, {}}});
    }
    return slot.Get();
  });
  KovaUIAgent::SetDisposeFun([this](Object* obj) { disposed.push_back(obj); });
  KovaUIAgent::SetPlaySoundFun([this](const std::string& key) { sounds.push_back(key); });
  KovaUIAgent::SetLogInfo([this](const platform::Value& message, bool) { infoLines.push_back(message.ToText()); });
  KovaUIAgent::SetCheckOpenFun([this](const std::string& key, CTabNavigation*) {
    checkOpenKeys.push_back(key);
    return checkOpenAnswer;
  });
  KovaUIAgent::SetEditorSetDirty([this](Object* target) { dirtied.push_back(target); });
  frameHook_ = platform::Engine::Current().AddFrameHook(platform::FrameStep::Update, [this] { DeliverPending(); });
}

ToolkitHost::~ToolkitHost() {
  KovaUIAgent::InitLoadProxy({}, {});
  KovaUIAgent::SetLoadShaderFun({});
  KovaUIAgent::SetDisposeFun({});
  KovaUIAgent::SetPlaySoundFun({});
  KovaUIAgent::SetLogInfo({});
  KovaUIAgent::SetCheckOpenFun({});
  KovaUIAgent::SetEditorSetDirty({});
  // This flag is static and a test may have set it, so it is reset here to keep it from reaching
  // the next test.
  KovaUIAgent::IsEditorMode = false;
  // The hook can only be removed from a current engine, which may already be gone at this point.
  if (platform::Engine::HasCurrent()) platform::Engine::Current().RemoveFrameHook(frameHook_);
}

void ToolkitHost::AddTexture(const std::string& path, Object* texture) { textures_[path] = texture; }
void ToolkitHost::AddPrefab(const std::string& path, GameObject* prefab) { prefabs_[path] = prefab; }

GameObject* ToolkitHost::MakePrefab(const std::string& name) {
  GameObject* prefab = GameObject::Create(name);
  prefab->SetActive(false);
  return prefab;
}

std::string ToolkitHost::BundleName(const std::string& path) {
  // "UI/Page" becomes "ui/page.ab", so paths that differ only in case share one reference count.
  return platform::AsciiLower(path) + ".ab";
}

void ToolkitHost::Load(const char* kind, const std::map<std::string, platform::Ref<Object>>& assets,
                       const std::string& path, ItemVoCallback callBack) {
  // Noted before the lookup, so loads() also lists paths that never get an answer.
  loads_.push_back(std::string(kind) + ":" + path);
  auto found = assets.find(path);
  if (found == assets.end() || !found->second) return;
  if (answer_ == Answer::InsideCall) {
    callBack(MakeHandle(path, found->second.Get()));
    return;
  }
  // Later frames look the asset up again: it may have been replaced or destroyed meanwhile.
  pending_.push_back({path, [this, &assets, path, callBack = std::move(callBack)] {
                        // `assets` is one of the host's own maps and so lives as long as the
                        // queue; `path` is copied because the caller's string may be gone by then.
                        auto again = assets.find(path);
                        if (again != assets.end() && again->second) callBack(MakeHandle(path, again->second.Get()));
                      }});
}

void ToolkitHost::DeliverPending() {
  std::vector<Pending> due;
  // The queue is emptied before any callback runs: a callback may start another load, which then
  // waits for the next delivery instead of growing the vector being walked.
  due.swap(pending_);
  for (Pending& p : due) p.deliver();
}

void ToolkitHost::DeliverPending(const std::string& path) {
  std::vector<Pending> due;
  // Both groups keep their order. With a, b, a queued, delivering "a" leaves b waiting and answers
  // the two a requests, oldest first.
  auto split = std::stable_partition(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.path != path; });
  std::move(split, pending_.end(), std::back_inserter(due));
  pending_.erase(split, pending_.end());
  for (Pending& p : due) p.deliver();
}

// Making a handle takes no reference; the count moves only when its functions are called. They
// capture the shared counts and the asset, not the host.
ItemVoPtr ToolkitHost::MakeHandle(const std::string& path, Object* asset) {
  auto item = std::make_shared<ItemVo>();
  item->abName = BundleName(path);
  platform::Ref<Object> kept = asset;
  item->getObject = [counts = counts_, name = item->abName, kept]() -> Object* {
    ++counts->references[name];
    return kept.Get();
  };
  item->getInstance = [counts = counts_, name = item->abName, kept]() -> Object* {
    auto* prefab = dynamic_cast<GameObject*>(kept.Get());
    // An asset that is not a game object yields null before anything is counted, so there is no
    // reference to give back.
    if (prefab == nullptr) return nullptr;
    GameObject* instance = platform::Instantiate(*prefab);
    instance->SetActive(true);
    ++counts->references[name];
    // Remembers which bundle the clone came from, so that ReleaseInstance can find the count to
    // lower.
    counts->instances[instance->GetInstanceID()] = name;
    return instance;
  };
  item->onRelease = [counts = counts_, name = item->abName] { --counts->references[name]; };
  return item;
}

int ToolkitHost::references(const std::string& path) const {
  auto found = counts_->references.find(BundleName(path));
  return found == counts_->references.end() ? 0 : found->second;
}

void ToolkitHost::ReleaseInstance(GameObject* instance) {
  // An object that getInstance did not make is still destroyed, but changes no count. Erasing the
  // entry keeps a second release of the same instance from lowering the count again.
  auto found = counts_->instances.find(instance->GetInstanceID());
  if (found != counts_->instances.end()) {
    --counts_->references[found->second];
    counts_->instances.erase(found);
  }
  Object::Destroy(instance);
}

}  // namespace kova::testing
