// The toolkit's whole-texture widget: loads one texture by path through the host's texture
// loader (answered inside the call or on a later frame), with gray mode, alpha and size
// accessors, a completion callback and a pixel hit test. Main thread. It holds at most one
// texture reference, and gives it back when a new texture is accepted, when its path is
// cleared, when the delivered asset is no 2D texture, when it is disabled and when it is
// destroyed (also after it loaded while inactive with loadWhenDisable, when no disabling came
// first, and for a widget whose object never became active: when its memory goes). The texture stays shown after a disable until a new path or delivery replaces it.
#pragma once

#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/ui.h"
#include "uikit/agent/i_gray.h"
#include "uikit/agent/item_vo.h"

namespace kova {
namespace uikit {
void RegisterTypes();
}

class CTexture : public platform::RawImage, public IGray {
 public:
  // Called after each accepted delivery with its handle (also when the asset was no texture).
  using LoadCallBack = std::function<void(const ItemVoPtr& vo)>;

  CTexture() = default;
  // A reference still held when the widget's memory goes (it never woke, so it had no destroy
  // callback) is given back then.
  ~CTexture() override;

  const std::string& Path() const { return _path; }
  // A new path clears the texture shown; empty gives the held reference back; otherwise the
  // texture is requested when loadWhenDisable is on or the object is active (else on enable).
  void SetPath(const std::string& value);
  void SetLoadCompleteBack(LoadCallBack loadCallBack) { _loadCallBack = std::move(loadCallBack); }

  // Whether a delivery under the bundle name `abName` is the asset of `url`: equal ignoring
  // ASCII case, either exactly or with one trailing ".ab" on `abName` (only a trailing one,
  // so a path with ".ab" inside a folder name still matches its own bundle).
  static bool ABNameEqual(const std::string& url, const std::string& abName);

  platform::Vector2 Size() const;
  void SetSize(const platform::Vector2& size);
  float Width() const { return Size().x; }
  void SetWidth(float width) { SetSize({width, Size().y}); }
  float Height() const { return Size().y; }
  void SetHeight(float height) { SetSize({Size().x, height}); }
  float Alpha() const { return color().a; }
  void SetAlpha(float alpha);
  bool Gray() const { return _gray; }
  void SetGray(bool value) override;

  // Not hit while invisible with raycastConsiderAlpha; with a threshold above 0 and a texture
  // shown, hit where the texture's alpha under the point is at least the threshold (never at a
  // threshold of 1 or more). A rect of no area is never hit by the pixel test. An unreadable
  // texture writes an engine-console error on every test and counts as hit.
  bool IsRaycastLocationValid(const platform::Vector2& screenPoint, platform::Camera* eventCamera) override;
  platform::Material* GetModifiedMaterial(platform::Material* baseMaterial) override;

  bool autoSnap = false;
  bool raycastConsiderAlpha = false;
  bool showWhiteSource = false;
  float alphaHitTestMinimumThreshold = 0;
  bool loadWhenDisable = false;

 protected:
  // Asks again for the path (even when its texture is shown).
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnCanvasGroupChanged() override;
  void OnTransformParentChanged() override;
  void OnPopulateMesh(platform::VertexHelper& vh) override;

 private:
  friend void uikit::RegisterTypes();

  void Request();
  void LoadComplete(const ItemVoPtr& vo);
  bool Accepts() const;
  void GiveBack();
  void RefreshGroupAlpha();

  ItemVoPtr _itemVo;
  std::string _path;
  LoadCallBack _loadCallBack;
  float _groupAlpha = 1;
  bool _gray = false;
  bool _destroy = false;
};

}  // namespace kova
