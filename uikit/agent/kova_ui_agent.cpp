/*
 * Passes what the widgets need from their host (loading, disposal, sounds, logging, open checks,
 * dirty marks) on to functions the host installs, and keeps two materials shared by all widgets.
 * The functions live in static slots, so one host serves the whole program. A slot left empty
 * turns its call into a no-op or a default answer, so widgets can call without checking.
 */
#include "uikit/agent/kova_ui_agent.h"

#include <utility>

namespace kova {

using platform::HideFlags;
using platform::Material;

namespace {

// Creates the material on first use and returns the one in the slot afterwards.
Material* SharedMaterial(platform::Ref<Material>& slot, const char* shaderName) {
  if (Material* existing = slot.Get()) return existing;
  // A null shader does not stop the creation, and the result stays in the slot. The shader
  // function therefore has to be installed before the first request for a material.
  auto* material = platform::Object::Create<Material>(KovaUIAgent::LoadShader(shaderName));
  // Keeps the generated material out of saved scenes and locks it against editing, since a change
  // would show on every widget that shares it.
  material->SetHideFlags(HideFlags::DontSave | HideFlags::NotEditable);
  slot = material;
  return material;
}

}  // namespace

void KovaUIAgent::InitLoadProxy(LoadFun loadTextureFun, LoadFun loadPrefabFun) {
  _loadTextureFun = std::move(loadTextureFun);
  _loadPrefabFun = std::move(loadPrefabFun);
}
void KovaUIAgent::SetLoadShaderFun(LoadShaderFun function) { _loadShaderFun = std::move(function); }
void KovaUIAgent::SetDisposeFun(ObjectFun function) { _disposeFun = std::move(function); }
void KovaUIAgent::SetPlaySoundFun(SoundFun function) { _playSoundFun = std::move(function); }
void KovaUIAgent::SetLogInfo(InfoFun function) { _infoFun = std::move(function); }
void KovaUIAgent::SetCheckOpenFun(CheckOpenFun fun) { _checkOpenFun = std::move(fun); }
void KovaUIAgent::SetEditorSetDirty(ObjectFun function) { _editorSetDirty = std::move(function); }

void KovaUIAgent::LoadUITexture(const std::string& path, ItemVoCallback callBack) {
  // Without a loader the callback is dropped and never runs, so a caller must not wait for it.
  if (_loadTextureFun) _loadTextureFun(path, std::move(callBack));
}
void KovaUIAgent::LoadUIPrefab(const std::string& path, ItemVoCallback callBack) {
  if (_loadPrefabFun) _loadPrefabFun(path, std::move(callBack));
}
platform::Shader* KovaUIAgent::LoadShader(const std::string& shaderName) {
  return _loadShaderFun ? _loadShaderFun(shaderName) : nullptr;
}
void KovaUIAgent::Dispose(platform::Object* obj) {
  if (_disposeFun) _disposeFun(obj);
}
void KovaUIAgent::PlaySound(const std::string& key) {
  if (_playSoundFun) _playSoundFun(key);
}
void KovaUIAgent::Info(const platform::Value& message, bool writeStack) {
  if (_infoFun) _infoFun(message, writeStack);
}
bool KovaUIAgent::CheckOpen(const std::string& key, CTabNavigation* tabNav) {
  // With no check installed everything counts as open.
  return _checkOpenFun ? _checkOpenFun(key, tabNav) : true;
}
void KovaUIAgent::EditorSetDirty(platform::Object* target) {
  if (_editorSetDirty) _editorSetDirty(target);
}

Material* KovaUIAgent::grayMaterial() { return SharedMaterial(_grayMat, "UI/Gray"); }
Material* KovaUIAgent::defalutMaterial() { return SharedMaterial(_defalutMat, "UI/Default"); }

}  // namespace kova
