// The toolkit's image widget: one sprite of an atlas, chosen by name within the atlas set, or by
// a path "atlas.sprite" whose atlas template comes through the host's object-template loader
// (answered inside the call or on a later frame). Main thread. The widget holds at most one
// atlas reference and gives it back exactly once (see the reference rules below).
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/ui.h"
#include "uikit/agent/i_gray.h"
#include "uikit/agent/item_vo.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/widgets/c_atlas.h"
#include "uikit/widgets/widget_common.h"

namespace kova {
namespace uikit {
void RegisterTypes();
}

// Reference and delivery rules:
// - A delivered atlas is accepted only when its handle's abName names the bundle of the atlas
//   template the current Path wants (CTexture::ABNameEqual: the template path lower-cased, a
//   trailing ".ab" allowed); anything else, a delivery for an older path included, is dropped
//   without a call on the handle, so a late answer never replaces the atlas in use.
// - A delivery whose template is not a scene object with a CAtlas is given back at once and the
//   widget keeps its atlas. The old atlas's reference is given back only once a new one is
//   accepted, when Path is cleared, when Atlas is set directly, and when the widget is destroyed.
// - An atlas that came through the host is used for a new path only while its reference is held;
//   once given back (Path cleared), the same atlas is asked for again. An atlas set directly
//   (template or Atlas) holds no reference and is used as it is.
// - A path whose atlas is not the one in use shows nothing until that atlas arrives (the name
//   is not looked up in the other atlas, which may hold a different picture of that name).
// - A non-empty path without a '.' names that atlas and no sprite: the atlas is requested and
//   nothing is shown. An empty or unknown sprite or atlas name shows nothing and logs nothing.
class CSprite : public platform::Image, public IGray {
 public:
  using Vector2Delegate = UIEventListener::Vector2Delegate;

  // The separator of a path's atlas and sprite names.
  static constexpr char SPLIT[1] = {'.'};

  CSprite() = default;
  // A reference still held when the widget's memory goes (its object never became active, so
  // it had no destroy callback) is given back then.
  ~CSprite() override;

  const std::string& Path() const { return _path; }
  void SetPath(const std::string& value);
  const std::string& SpriteName() const { return _spriteName; }
  // Empty clears the sprite and the path; otherwise the sprite is looked up in the atlas set
  // (none while no atlas is set: the shown sprite stays) and, with autoSnap, takes its size.
  void SetSpriteName(const std::string& value);
  // Null once the atlas has been destroyed.
  CAtlas* Atlas() const { return _atlas.Get(); }
  // A different atlas is used from now on and the sprite name (with the path) is cleared.
  void SetAtlas(CAtlas* atlas);

  platform::Vector2 Size() const;
  void SetSize(const platform::Vector2& size);
  float Width() const { return Size().x; }
  void SetWidth(float width) { SetSize({width, Size().y}); }
  float Height() const { return Size().y; }
  void SetHeight(float height) { SetSize({Size().x, height}); }
  float Alpha() const { return color().a; }
  void SetAlpha(float alpha);
  bool Gray() const { return _gray; }
  // Gray uses the shared gray material; back to normal clears the material.
  void SetGray(bool value) override;

  // One handler, called with the widget's size each time its rectangle changes.
  void AddNativeSize(Vector2Delegate callback) { _onNativeSize = std::move(callback); }
  void RemoveNativeSize() { _onNativeSize = nullptr; }
  // Applies the sprite name when the sprite shown (by name) is not the one named.
  void CheckAtlasSprite();
  // Looks the sprite name up again.
  void RefreshSprite();

  // Not hit while invisible (own or group alpha at most 0) with raycastConsiderAlpha; else the
  // image's own alpha threshold decides.
  bool IsRaycastLocationValid(const platform::Vector2& screenPoint, platform::Camera* eventCamera) override;
  // The masking step, then "_GraySwitch".
  platform::Material* GetModifiedMaterial(platform::Material* baseMaterial) override;

  bool autoSnap = true;
  bool showWhiteSource = false;
  bool raycastConsiderAlpha = false;

 protected:
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;
  void OnRectTransformDimensionsChange() override;
  void OnCanvasGroupChanged() override;
  void OnTransformParentChanged() override;
  // Nothing at all (not even a white quad) without a sprite, unless showWhiteSource.
  void OnPopulateMesh(platform::VertexHelper& vh) override;

 private:
  friend void uikit::RegisterTypes();

  // The template path of the atlas `_path` names ("UI/a/Prefabs/a"), empty when none.
  std::string WantedTemplate() const;
  // The atlas in use may serve `atlasName` without asking the host.
  bool CanUseAtlas(const std::string& atlasName) const;
  void LoadComplete(const ItemVoPtr& vo);
  void GiveBackAtlas();
  void RefreshGroupAlpha();

  ItemVoPtr _itemVo;
  std::string _path;
  float _groupAlpha = 1;
  bool _gray = false;
  platform::Ref<CAtlas> _atlas;
  bool _atlasFromHost = false;  // _atlas came in a delivery (a reference is needed to use it)
  std::string _spriteName;
  Vector2Delegate _onNativeSize;
  bool _destroy = false;
};

}  // namespace kova
