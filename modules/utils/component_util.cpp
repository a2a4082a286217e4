/*
 * Helpers for building UI objects and handling textures. The widget makers load a template and
 * swap it in for a layout placeholder, which is destroyed in the process. The texture helpers
 * create, fill, capture and save textures, and check sizes and positions before they touch pixels
 * or files. A screen capture is the one operation that finishes later: it runs as a coroutine and
 * reports through its callback.
 */
#include "modules/utils/component_util.h"

#include <fmt/format.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "foundation/foundation.h"
#include "platform/app.h"
#include "platform/console.h"
#include "platform/files.h"
#include "runtime/assets/asset_loader.h"
#include "runtime/assets/asset_vo.h"
#include "runtime/assets/shader_mgr.h"
#include "uikit/render/c_base_render.h"
#include "uikit/util/kova_ui_util.h"
#include "uikit/util/layout_element_container.h"
#include "uikit/widgets/c_sprite.h"

namespace kova {
namespace {

platform::GameObject& Required(platform::GameObject* object, const char* name) {
  if (object == nullptr) throw platform::ArgumentNullException(fmt::format("{} is missing", name), name);
  return *object;
}

// The placeholder is checked before the load, so a null one does not leave a widget instance
// without a place. When no widget can be had, the result is null and the placeholder stays in the
// layout.
platform::GameObject* WidgetInPlace(platform::GameObject* placeholder, const char* templatePath) {
  Required(placeholder, "placeholder");
  platform::GameObject* widget = ComponentUtil::GetUIPrefab(templatePath);
  return widget == nullptr ? nullptr : ComponentUtil::ChangeLayoutItemToRealItem(placeholder, widget);
}

// Both parameters are taken by value: the coroutine resumes after CaptureScreenshot has returned,
// when references to its arguments would dangle.
platform::Routine CaptureAtFrameEnd(platform::Rect rect, std::function<void(platform::Texture2D*)> callback) {
  // The picture is complete only once the frame has been drawn; reading earlier could catch it
  // half done.
  co_await platform::WaitForEndOfFrame{};
  // Fractions are cut off: 100.7 by 50.2 gives a texture of 100 by 50. CaptureScreenshot lets no
  // side below 1 through, so neither becomes 0.
  const int width = static_cast<int>(rect.width);
  const int height = static_cast<int>(rect.height);
  auto* texture = platform::Object::Create<platform::Texture2D>(width, height, platform::TextureFormat::RGB24, false);
  texture->ReadPixels(rect, 0, 0);
  texture->Apply();
  if (callback) callback(texture);
}

}  // namespace

platform::GameObject* ComponentUtil::GetUIPrefab(const std::string& path) {
  // The answer counts only while the call runs; the flag outlives it, `made` does not.
  auto inCall = std::make_shared<bool>(true);
  platform::GameObject* made = nullptr;
  AssetLoader::LoadUIPrefab(path, [inCall, &made](const AssetVOPtr& asset) {
    // A late answer stops at the flag, before GetInstance, so it neither makes an unowned instance
    // nor writes to `made`, whose stack frame is gone.
    if (!*inCall || asset == nullptr) return;
    made = asset->GetInstance();
  }, kPrefabPriority);
  *inCall = false;
  // Null when the load failed, and also when it has not answered by now.
  return made;
}

CSprite* ComponentUtil::CreateCSprite(platform::GameObject* parent, const std::string& name) {
  return KovaUIUtil::CreateGameObject(parent, name)->gameObject()->AddComponent<CSprite>();
}

// The four widget makers differ only in their template. The placeholder must not be used after a
// successful call: keep the returned widget instead.
platform::GameObject* ComponentUtil::CreateGoodsImage(platform::GameObject* placeholder) {
  return WidgetInPlace(placeholder, kGoodsImage);
}
platform::GameObject* ComponentUtil::CreateEquipImage(platform::GameObject* placeholder) {
  return WidgetInPlace(placeholder, kEquipImage);
}
platform::GameObject* ComponentUtil::CreateHeadImage(platform::GameObject* placeholder) {
  return WidgetInPlace(placeholder, kHeadImage);
}
platform::GameObject* ComponentUtil::CreateVipItem(platform::GameObject* placeholder) {
  return WidgetInPlace(placeholder, kVipItem);
}

platform::GameObject* ComponentUtil::ChangeLayoutItemToRealItem(platform::GameObject* placeholder,
                                                                platform::GameObject* widget) {
  platform::GameObject& place = Required(placeholder, "placeholder");
  platform::GameObject& real = Required(widget, "widget");
  auto* layout = place.GetComponent<LayoutElementContainer>();
  if (layout == nullptr) throw platform::ArgumentException("the placeholder has no LayoutElementContainer", "placeholder");
  // The size comes from the placeholder's container, so the layout decides how large the widget
  // becomes.
  const platform::Vector2 size = layout->Size();
  platform::Transform* placeT = place.transform();
  // Parenting comes first, since the local position and sibling index set below are relative to
  // the parent.
  KovaUIUtil::AddChild(real.transform(), placeT->parent());
  real.SetName(place.name());
  // Only a widget with a CBaseRender is resized; others keep the size of their template.
  if (auto* render = real.GetComponent<CBaseRender>()) render->SetSize(size);
  real.transform()->SetLocalPosition(placeT->localPosition());
  // Taking over the index keeps the order among the siblings once the placeholder is gone.
  real.transform()->SetSiblingIndex(placeT->GetSiblingIndex());
  // Destruction waits for the end of the frame, so until then two siblings share the name. Use the
  // returned pointer rather than a search by name.
  platform::Object::Destroy(&place);
  return &real;
}

void ComponentUtil::CopyStrToBoard(const std::string& text) { platform::Clipboard::SetText(text); }

platform::Material* ComponentUtil::CreateMaterial(const std::string& shaderName) {
  return platform::Object::Create<platform::Material>(ShaderMgr::Find(shaderName));
}

platform::Texture2D* ComponentUtil::CreatTexture2D(int width, int height, platform::TextureFormat format, bool mipmap,
                                                   bool linear, platform::Color color) {
  if (width < 1 || height < 1 || width > platform::kMaxTextureSide || height > platform::kMaxTextureSide) {
    throw platform::ArgumentException(
        fmt::format("a texture of {} x {} (sides 1 to {})", width, height, platform::kMaxTextureSide), "width");
  }
  auto* texture = platform::Object::Create<platform::Texture2D>(width, height, format, mipmap);
  // The cast makes the product a size_t, so it is not computed in int.
  texture->SetPixels32(std::vector<platform::Color32>(static_cast<std::size_t>(width) * height, platform::Color32::FromColor(color)));
  return texture;
}

void ComponentUtil::FillTextureByIndex(platform::Texture2D* target, int x, int y, platform::Texture2D* source) {
  if (target == nullptr || source == nullptr) throw platform::ArgumentNullException("a texture is missing", "target");
  const int w = source->width();
  const int h = source->height();
  // The bound is the target's side less the source's: a block 64 wide fits a 256 wide target up to
  // x = 192. A source larger than the target gives a negative bound, so even x = 0 is refused.
  if (x < 0 || y < 0 || x > target->width() - w || y > target->height() - h) {
    throw platform::ArgumentException(
        fmt::format("a {} x {} block at ({}, {}) does not fit a {} x {} texture", w, h, x, y, target->width(),
                    target->height()),
        "x");
  }
  target->SetPixels32(x, y, w, h, source->GetPixels32());
}

void ComponentUtil::CaptureScreenshot(platform::Rect rect, std::function<void(platform::Texture2D*)> callback) {
  // Checked at the call, so the caller gets the exception and not the coroutine. Edges may touch:
  // on a screen 1920 wide, x = 1900 with width 20 fits and width 21 does not. A NaN fails its
  // comparison and is refused as well.
  const bool fits = rect.x >= 0 && rect.y >= 0 && rect.width >= 1 && rect.height >= 1 &&
                    rect.x + rect.width <= platform::Screen::Width() && rect.y + rect.height <= platform::Screen::Height();
  if (!fits) {
    throw platform::ArgumentException(fmt::format("the rectangle ({}, {}, {}, {}) is not on the {} x {} screen", rect.x,
                                                  rect.y, rect.width, rect.height, platform::Screen::Width(),
                                                  platform::Screen::Height()),
                                      "rect");
  }
  CoroutineUtil::DoCoroutine(CaptureAtFrameEnd(rect, std::move(callback)));
}

void ComponentUtil::SaveTexture(platform::Texture2D* texture, const std::string& path) {
  if (texture == nullptr) throw platform::ArgumentNullException("no texture", "texture");
  const std::filesystem::path file(path);
  // A path like "shots/" has no file name, and an existing folder given without the slash is
  // caught by the directory test.
  if (path.empty() || !file.has_filename() || std::filesystem::is_directory(file)) {
    throw platform::ArgumentException(fmt::format("'{}' names no file", path), "path");
  }
  // Encoded before the disk is touched, so an exception here leaves no new folder behind.
  const std::vector<std::uint8_t> png = platform::EncodeToPNG(*texture);
  // A bare name such as "shot.png" has no parent folder to make.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  // The view only borrows the bytes of `png`, which must live until the write returns.
  platform::ReplaceFileAtomically(path, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
  platform::Console::Log(fmt::format("截屏了一张图片: {}", path));
}

}  // namespace kova
