// The toolkit's one way to its host: loading textures and object templates, shader lookup,
// dropping a destroyed widget from the script binding, UI sounds, information lines, the tab
// check-open question and the editor's set-dirty mark. A hook that is not installed gives a fixed
// inert answer (nothing loads, nothing logs, check-open answers true), so the toolkit runs without
// a host. Invokers pass arguments and results through unchanged and never catch a hook's failure.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "platform/core.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "uikit/agent/item_vo.h"

namespace kova {

class CTabNavigation;

class KovaUIAgent {
 public:
  using LoadFun = std::function<void(const std::string& path, ItemVoCallback callBack)>;
  using InfoFun = std::function<void(const platform::Value& message, bool writeStack)>;
  using ObjectFun = std::function<void(platform::Object* obj)>;
  using SoundFun = std::function<void(const std::string& key)>;
  // Whether the view named `key` of the tab navigation `tabNav` may open.
  using CheckOpenFun = std::function<bool(const std::string& key, CTabNavigation* tabNav)>;
  // The shader of that name, or null.
  using LoadShaderFun = std::function<platform::Shader*(const std::string& shaderName)>;

  KovaUIAgent() = default;

  // Read by the widgets' editor-only paths; nothing in the shipped client sets it.
  static inline bool IsEditorMode = false;

  // Installers: each replaces its hook; an empty function uninstalls it.
  static void InitLoadProxy(LoadFun loadTextureFun, LoadFun loadPrefabFun);
  static void SetLoadShaderFun(LoadShaderFun function);
  static void SetDisposeFun(ObjectFun function);
  static void SetPlaySoundFun(SoundFun function);
  static void SetLogInfo(InfoFun function);
  static void SetCheckOpenFun(CheckOpenFun fun);
  static void SetEditorSetDirty(ObjectFun function);

  // Invokers. The loaders call `callBack` once with a filled handle, inside the call or on a
  // later frame; without a loader the callback never runs.
  static void LoadUITexture(const std::string& path, ItemVoCallback callBack);
  static void LoadUIPrefab(const std::string& path, ItemVoCallback callBack);
  static platform::Shader* LoadShader(const std::string& shaderName);
  // The host drops `obj` from the script binding's object table; repeated calls do nothing more.
  static void Dispose(platform::Object* obj);
  static void PlaySound(const std::string& key);
  static void Info(const platform::Value& message, bool writeStack = false);
  static bool CheckOpen(const std::string& key, CTabNavigation* tabNav);
  static void EditorSetDirty(platform::Object* target);

  // The shared materials over "UI/Gray" and "UI/Default", made on first read (the shader looked up
  // once) and flagged never to be saved, edited or unloaded as unused. They live as long as the
  // engine that made them; a read after that engine is gone makes them anew. The default one
  // keeps its spelling: the scripts know it by that name.
  static platform::Material* grayMaterial();
  static platform::Material* defalutMaterial();

 private:
  static inline ObjectFun _editorSetDirty;
  static inline LoadFun _loadTextureFun;
  static inline LoadFun _loadPrefabFun;
  static inline InfoFun _infoFun;
  static inline CheckOpenFun _checkOpenFun;
  static inline SoundFun _playSoundFun;
  static inline LoadShaderFun _loadShaderFun;
  static inline ObjectFun _disposeFun;
  static inline platform::Ref<platform::Material> _grayMat;
  static inline platform::Ref<platform::Material> _defalutMat;
};

}  // namespace kova
