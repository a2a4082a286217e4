/*
 * Start hooks the button to DoScreenShot, a routine that waits for the frame to end and then
 * captures, encodes and posts the picture without yielding again. The texture is only a stopover:
 * the encoder takes its picture from it on construction, so the encoder has to be built before the
 * texture is destroyed.
 */
#include "debugtools/console/debug_screen_shot.h"

#include "debugtools/console/console_texts.h"
#include "debugtools/console/debug_console.h"
#include "debugtools/console/jpg_encoder.h"
#include "platform/app/screen.h"
#include "platform/render/texture.h"
#include "runtime/luahost/lua_engine.h"

namespace kova::Assets::Script::Module::DebugConsole {

void DebugScreenShot::Start() {
  if (CButton* button = shotBtn.Get()) {
    // The button may outlive this component: a click after it is gone does nothing.
    button->AddClick([self = platform::Ref<DebugScreenShot>(this)](platform::PointerEventData&) {
      if (DebugScreenShot* shot = self.Get()) shot->StartRoutine(shot->DoScreenShot());
    });
  }
}

platform::Routine DebugScreenShot::DoScreenShot() {
  // The wait comes before the size is read, so texture and ReadPixels use the dimensions of the
  // frame being captured.
  co_await platform::WaitForEndOfFrame{};
  const int width = platform::Screen::Width();
  const int height = platform::Screen::Height();
  auto* texture = platform::Object::Create<platform::Texture2D>(width, height, platform::TextureFormat::RGB24, false);
  texture->ReadPixels({0, 0, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
  texture->Apply();
  JpgEncoder encoder(*texture, static_cast<float>(DebugConsole::Instance()->picQuaValue));
  platform::Object::Destroy(texture);
  encoder.DoEncoding();
  // GetBytes gives a real file only once isDone is set.
  if (encoder.isDone) {
    LuaEngine::Instance()->DoDispatcher(ConsoleTexts::kAddTipsEvent, ConsoleTexts::kScreenshotTip);
    DebugConsole::Instance()->AsynPicturePost(encoder.GetBytes());
  }
}

}  // namespace kova::Assets::Script::Module::DebugConsole
