#include "uikit/widgets/c_sprite.h"

#include <utility>

#include "platform/render.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/kova_ui_util.h"
#include "uikit/widgets/c_texture.h"

namespace kova {

using platform::Ref;
using platform::Vector2;

namespace {

// "atlas.sprite" split at its first separator; a path without one names the atlas alone.
std::pair<std::string, std::string> SplitPath(const std::string& path) {
  const auto dot = path.find(CSprite::SPLIT[0]);
  if (dot == std::string::npos) return {path, {}};
  return {path.substr(0, dot), path.substr(dot + 1)};
}

std::string TemplatePath(const std::string& atlasName) { return "UI/" + atlasName + "/Prefabs/" + atlasName; }

}  // namespace

CSprite::~CSprite() {
  try {
    GiveBackAtlas();
  } catch (...) {
    // A destructor never throws; the host's failure has nowhere to go.
  }
}

void CSprite::SetSpriteName(const std::string& value) {
  if (value == _spriteName) return;
  _spriteName = value;
  if (value.empty()) {
    SetSprite(nullptr);
    _path.clear();
    return;
  }
  CAtlas* atlas = _atlas.Get();
  if (atlas == nullptr) return;
  SetSprite(atlas->GetSprite(value));
  // Always playing here: there is no editor edit mode in this client.
  if (autoSnap) SetNativeSize();
}

void CSprite::SetPath(const std::string& value) {
  if (value == _path) return;
  _path = value;
  if (value.empty()) {
    SetSpriteName({});
    GiveBackAtlas();
    return;
  }
  auto [atlasName, spriteName] = SplitPath(value);
  if (CanUseAtlas(atlasName)) {
    SetSpriteName(spriteName);
    // An empty sprite name clears the path on the way; the path still names the atlas in use.
    _path = value;
    return;
  }
  // Another atlas's sprite of the same name would be the wrong picture: nothing is shown until
  // the atlas named arrives and the name is looked up there.
  _spriteName = spriteName;
  SetSprite(nullptr);
  Ref<CSprite> self = this;
  KovaUIAgent::LoadUIPrefab(TemplatePath(atlasName), [self](const ItemVoPtr& vo) {
    // A delivery after destruction is dropped without touching the handle.
    if (CSprite* sprite = self.Get()) sprite->LoadComplete(vo);
  });
}

void CSprite::SetAtlas(CAtlas* atlas) {
  if (_atlas.Get() == atlas) return;
  // The atlas shown until now is no longer shown: its reference, if any, goes back.
  GiveBackAtlas();
  _atlas = atlas;
  _atlasFromHost = false;
  SetSpriteName({});
}

Vector2 CSprite::Size() const { return widget::Size(*this); }
void CSprite::SetSize(const Vector2& size) { widget::SetSize(*this, size); }
void CSprite::SetAlpha(float alpha) { widget::SetAlpha(*this, alpha); }

void CSprite::SetGray(bool value) {
  if (value == _gray) return;
  _gray = value;
  widget::ApplyGrayMaterial(*this, value);
}

void CSprite::CheckAtlasSprite() {
  const platform::Sprite* shown = sprite();
  const std::string shownName = shown != nullptr ? shown->name() : std::string();
  if (shownName == _spriteName) return;
  RefreshSprite();
  if (KovaUIAgent::IsEditorMode) KovaUIAgent::EditorSetDirty(gameObject());
}

void CSprite::RefreshSprite() {
  std::string name = std::move(_spriteName);
  _spriteName.clear();
  SetSpriteName(name);
}

bool CSprite::IsRaycastLocationValid(const Vector2& screenPoint, platform::Camera* eventCamera) {
  if (raycastConsiderAlpha && (color().a <= 0 || _groupAlpha <= 0)) return false;
  return Image::IsRaycastLocationValid(screenPoint, eventCamera);
}

platform::Material* CSprite::GetModifiedMaterial(platform::Material* baseMaterial) {
  return widget::ApplyGraySwitch(Image::GetModifiedMaterial(baseMaterial), _gray);
}

void CSprite::OnEnable() {
  Image::OnEnable();
  RefreshGroupAlpha();
}

void CSprite::Start() {
  Image::Start();
  CheckAtlasSprite();
}

void CSprite::OnDestroy() {
  _destroy = true;
  Image::OnDestroy();
  SetSprite(nullptr);
  _atlas = nullptr;
  KovaUIAgent::Dispose(this);
  GiveBackAtlas();
}

void CSprite::OnRectTransformDimensionsChange() {
  Image::OnRectTransformDimensionsChange();
  if (_onNativeSize) _onNativeSize(Size());
}

void CSprite::OnCanvasGroupChanged() {
  Image::OnCanvasGroupChanged();
  RefreshGroupAlpha();
}

void CSprite::OnTransformParentChanged() {
  Image::OnTransformParentChanged();
  RefreshGroupAlpha();
}

void CSprite::OnPopulateMesh(platform::VertexHelper& vh) {
  if (activeSprite() == nullptr && !showWhiteSource) {
    vh.Clear();
    return;
  }
  Image::OnPopulateMesh(vh);
}

std::string CSprite::WantedTemplate() const {
  if (_path.empty()) return {};
  return TemplatePath(SplitPath(_path).first);
}

bool CSprite::CanUseAtlas(const std::string& atlasName) const {
  const CAtlas* atlas = _atlas.Get();
  if (atlas == nullptr || atlas->gameObject()->name() != atlasName) return false;
  return !_atlasFromHost || _itemVo != nullptr;
}

void CSprite::LoadComplete(const ItemVoPtr& vo) {
  if (_destroy || vo == nullptr) return;
  const std::string wanted = WantedTemplate();
  if (wanted.empty() || !CTexture::ABNameEqual(wanted, vo->abName)) return;
  // getObject takes one reference, whatever it answers.
  platform::Object* asset = vo->getObject ? vo->getObject() : nullptr;
  auto* object = dynamic_cast<platform::GameObject*>(asset);
  CAtlas* atlas = object != nullptr ? object->GetComponent<CAtlas>() : nullptr;
  if (atlas == nullptr) {
    // Not an atlas template: its reference goes back now and the atlas in use stays.
    if (vo->getObject && vo->onRelease) vo->onRelease();
    return;
  }
  GiveBackAtlas();
  _itemVo = vo;
  _atlas = atlas;
  _atlasFromHost = true;
  RefreshSprite();
}

void CSprite::GiveBackAtlas() {
  ItemVoPtr held = std::move(_itemVo);
  _itemVo = nullptr;
  if (held != nullptr && held->onRelease) held->onRelease();
}

void CSprite::RefreshGroupAlpha() {
  if (raycastConsiderAlpha) _groupAlpha = KovaUIUtil::GetGroupAlpha(gameObject());
}

}  // namespace kova
