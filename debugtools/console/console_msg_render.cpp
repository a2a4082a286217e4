/*
 * Fills one message row. InitUI must have found the label before SetData gets a message, because
 * _txt is used there without a check.
 */
#include "debugtools/console/console_msg_render.h"

#include "debugtools/console/console_ui_lookup.h"
#include "debugtools/console/debug_console.h"
#include "uikit/render/c_base_render.h"

namespace kova::Assets::Script::Module::DebugConsole::Render {

void ConsoleMsgRender::InitUI() { _txt = RequireChild<CLabel>(Render()->transform(), "Txt", "CLabel"); }

void ConsoleMsgRender::SetData(const platform::Value& value) {
  BaseRender::SetData(value);
  const auto* msg = value.AsObject<DebugConsoleMsg>();
  // The base has already taken the value, but the text, its colour and the tint stay from the
  // previous bind.
  if (msg == nullptr) return;
  _txt->SetText(msg->msg);
  SetStrColor(msg->type);
  CBaseRender* row = Render();
  // An index of 7 gives white, 8 gives black.
  row->SetColor(DebugConsole::Instance()->MsgIndex() % 2 == 1 ? platform::Color::White() : platform::Color::Black());
  row->SetAlpha(0.1f);
}

void ConsoleMsgRender::SetStrColor(LogLevel type) {
  switch (type) {
    case LogLevel::Warning: _txt->SetColor({1, 1, 0, 1}); break;
    case LogLevel::Error:
    case LogLevel::Except: _txt->SetColor({1, 0, 0, 1}); break;
    default: _txt->SetColor(platform::Color::White()); break;
  }
}

}  // namespace kova::Assets::Script::Module::DebugConsole::Render
