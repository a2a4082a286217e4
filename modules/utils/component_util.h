// The scripts' UI and texture helpers: templates fetched when already loaded, item widgets put
// in place of layout placeholders, the clipboard, materials by shader name, solid textures,
// texture blocks, screen captures and PNG files. Main thread. Sizes and blocks are checked:
// a texture side below 1 or above platform::kMaxTextureSide, a block or a rectangle that does
// not fit its target or the screen raise ArgumentException and change nothing.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace kova {

class CSprite;

class ComponentUtil {
 public:
  // The loader's priority for the templates fetched here.
  static constexpr int kPrefabPriority = 100;
  // The item-widget templates.
  static constexpr const char* kGoodsImage = "Widget.GoodsImage";
  static constexpr const char* kEquipImage = "Widget.EquipImage";
  static constexpr const char* kHeadImage = "Widget.HeadImage";
  static constexpr const char* kVipItem = "Widget.VipItem";

  // A new instance (no parent) of the template when the loader answers inside the call (it is
  // loaded already), else null. A later answer makes no instance: nobody would receive it.
  static platform::GameObject* GetUIPrefab(const std::string& path);
  static CSprite* CreateCSprite(platform::GameObject* parent, const std::string& name);
  // The widget template in place of `placeholder`; null (the placeholder stays) when the
  // template is not loaded.
  static platform::GameObject* CreateGoodsImage(platform::GameObject* placeholder);
  static platform::GameObject* CreateEquipImage(platform::GameObject* placeholder);
  static platform::GameObject* CreateHeadImage(platform::GameObject* placeholder);
  static platform::GameObject* CreateVipItem(platform::GameObject* placeholder);
  // `widget` takes the placeholder's parent, name, layout size (through its CBaseRender),
  // local position and sibling index; the placeholder is destroyed. Returns the widget.
  static platform::GameObject* ChangeLayoutItemToRealItem(platform::GameObject* placeholder, platform::GameObject* widget);

  static void CopyStrToBoard(const std::string& text);
  static platform::Material* CreateMaterial(const std::string& shaderName);
  // Every pixel set to `color`; not uploaded (the caller applies it). Mip maps and the colour
  // space are not kept by the software renderer: `mipmap` and `linear` change nothing.
  static platform::Texture2D* CreatTexture2D(int width, int height, platform::TextureFormat format, bool mipmap,
                                             bool linear, platform::Color color);
  // The source's whole pixel block into the target with its bottom-left at (x, y).
  static void FillTextureByIndex(platform::Texture2D* target, int x, int y, platform::Texture2D* source);
  // At the end of this frame: a texture of the rectangle's size in RGB24 with the screen's
  // pixels of the rectangle, handed to `callback`.
  static void CaptureScreenshot(platform::Rect rect, std::function<void(platform::Texture2D*)> callback);
  // The texture as PNG at `path` (its folder made when missing, a file replaced), then the
  // log line "截屏了一张图片: " + path. IOException when it cannot be written; ArgumentException
  // for an empty path or one that names a folder.
  static void SaveTexture(platform::Texture2D* texture, const std::string& path);
};

}  // namespace kova
