/*
 * Turns a path into a shown texture. SetPath and OnEnable lead to Request, and the loader's answer
 * comes back through LoadComplete, which checks it against the current path before showing it. The
 * reference behind the texture lives in _itemVo: LoadComplete takes it and GiveBack returns it. As
 * the answer may come inside the request, the widget's state must be settled before Request is
 * called.
 */
#include "uikit/widgets/c_texture.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/console.h"
#include "platform/render.h"
#include "platform/text.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/kova_ui_util.h"
#include "uikit/widgets/widget_common.h"

namespace kova {

using platform::Ref;
using platform::Vector2;

CTexture::~CTexture() {
  try {
    GiveBack();
  } catch (...) {
    // A destructor never throws; the host's failure has nowhere to go.
  }
}

void CTexture::SetPath(const std::string& value) {
  if (value == _path) return;
  SetTexture(nullptr);
  // Stored before Request, since a delivery made inside that call is matched against _path. The
  // old reference stays held until a delivery is accepted or the widget is disabled.
  _path = value;
  if (value.empty()) {
    GiveBack();
    return;
  }
  if (loadWhenDisable || gameObject()->activeInHierarchy()) Request();
}

bool CTexture::ABNameEqual(const std::string& url, const std::string& abName) {
  const std::string wanted = platform::AsciiLower(url);
  const std::string name = platform::AsciiLower(abName);
  if (name == wanted) return true;
  // For the url "UI/A", "ui/a.ab" passes: its 7 characters are 4 plus 3 and the first 4 agree.
  // "ui/ab.ab" has 8 and fails.
  return name.size() == wanted.size() + 3 && name.ends_with(".ab") && name.compare(0, wanted.size(), wanted) == 0;
}

Vector2 CTexture::Size() const { return widget::Size(*this); }
void CTexture::SetSize(const Vector2& size) { widget::SetSize(*this, size); }
void CTexture::SetAlpha(float alpha) { widget::SetAlpha(*this, alpha); }

void CTexture::SetGray(bool value) {
  if (value == _gray) return;
  _gray = value;
  widget::ApplyGrayMaterial(*this, value);
}

bool CTexture::IsRaycastLocationValid(const Vector2& screenPoint, platform::Camera* eventCamera) {
  if (raycastConsiderAlpha && (color().a <= 0 || _groupAlpha <= 0)) return false;
  platform::Texture* shown = texture();
  if (alphaHitTestMinimumThreshold <= 0 || shown == nullptr) return true;
  if (alphaHitTestMinimumThreshold >= 1) return false;
  Vector2 local;
  if (!platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rectTransform(), screenPoint, eventCamera,
                                                                          local)) {
    return false;
  }
  // The negated comparisons below also turn away a NaN size, which a plain "<= 0" would let
  // through.
  const platform::Rect rect = GetPixelAdjustedRect();
  // A rect of no area has no pixel under any point (and would divide by zero).
  if (!(rect.width > 0) || !(rect.height > 0)) return false;
  const Vector2 pivot = rectTransform()->pivot();
  // The local point is measured from the pivot, so the pivot's offset is added to count from the
  // left edge: width 200, pivot 0.5 and local x -50 give (-50 + 100) / 200 = 0.25.
  const float u = (local.x + pivot.x * rect.width) / rect.width;
  const float v = (local.y + pivot.y * rect.height) / rect.height;
  if (!std::isfinite(u) || !std::isfinite(v)) return false;
  try {
    auto* readable = dynamic_cast<platform::Texture2D*>(shown);
    if (readable == nullptr) throw platform::InvalidOperationException("the texture is not a 2D texture");
    return readable->GetPixelBilinear(u, v).a >= alphaHitTestMinimumThreshold;
  } catch (const platform::Exception& e) {
    platform::Console::Error(fmt::format(
        "{}: an alpha hit test needs a readable texture ({}). Keep the texture out of sprite packing and import it "
        "readable.",
        ToString(), e.Message()));
    return true;
  }
}

platform::Material* CTexture::GetModifiedMaterial(platform::Material* baseMaterial) {
  // The base class may return another material than it was given, so the switch is set on its
  // result.
  return widget::ApplyGraySwitch(RawImage::GetModifiedMaterial(baseMaterial), _gray);
}

void CTexture::OnEnable() {
  RawImage::OnEnable();
  RefreshGroupAlpha();
  // Disabling gave the reference back, so it has to be obtained anew even if the texture is still
  // shown.
  if (!_path.empty()) Request();
}

void CTexture::OnDisable() {
  RawImage::OnDisable();
  GiveBack();
}

void CTexture::OnDestroy() {
  RawImage::OnDestroy();
  // Set before the calls below, so that a delivery arriving during them is refused by Accepts.
  _destroy = true;
  KovaUIAgent::Dispose(this);
  // An active widget gave its reference back when it was disabled; one that loaded while
  // inactive still holds it.
  GiveBack();
}

void CTexture::OnCanvasGroupChanged() {
  RawImage::OnCanvasGroupChanged();
  RefreshGroupAlpha();
}

void CTexture::OnTransformParentChanged() {
  RawImage::OnTransformParentChanged();
  RefreshGroupAlpha();
}

void CTexture::OnPopulateMesh(platform::VertexHelper& vh) {
  if (texture() == nullptr && !showWhiteSource) {
    vh.Clear();
    return;
  }
  RawImage::OnPopulateMesh(vh);
}

void CTexture::Request() {
  // The answer may outlive the widget; the Ref then yields null and the delivery is dropped.
  Ref<CTexture> self = this;
  KovaUIAgent::LoadUITexture(_path, [self](const ItemVoPtr& vo) {
    if (CTexture* widget = self.Get()) widget->LoadComplete(vo);
  });
}

bool CTexture::Accepts() const { return !_destroy && (loadWhenDisable || gameObject()->activeInHierarchy()); }

void CTexture::LoadComplete(const ItemVoPtr& vo) {
  // A refused delivery leaves before getObject, so no reference was taken and none is owed.
  if (vo == nullptr || !Accepts() || _path.empty() || !ABNameEqual(_path, vo->abName)) return;
  GiveBack();
  // getObject takes one reference, whatever it answers; a handle without one takes none.
  if (vo->getObject) _itemVo = vo;
  auto* loaded = dynamic_cast<platform::Texture2D*>(vo->getObject ? vo->getObject() : nullptr);
  if (loaded != nullptr) {
    SetTexture(loaded);
    if (autoSnap) SetNativeSize();
  } else {
    GiveBack();
  }
  if (_loadCallBack) _loadCallBack(vo);
}

void CTexture::GiveBack() {
  // The field is emptied before the host is called, so a nested or repeated call finds nothing and
  // the release runs once, even if it throws.
  ItemVoPtr held = std::move(_itemVo);
  _itemVo = nullptr;
  if (held != nullptr && held->onRelease) held->onRelease();
}

void CTexture::RefreshGroupAlpha() {
  if (raycastConsiderAlpha) _groupAlpha = KovaUIUtil::GetGroupAlpha(gameObject());
}

}  // namespace kova
