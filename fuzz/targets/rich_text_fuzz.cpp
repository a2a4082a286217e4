// A chat line as a player may send it: converted by the mark-up short-hands, parsed by a
// rich-text label and laid out (symbols, link rectangles, underlines), then parsed again raw
// (the pools reused), in a label made and destroyed per input in the engine kept for the run.
#include <string>

#include "fuzz/fuzz_engine.h"
#include "fuzz/fuzz_target.h"
#include "platform/ui.h"
#include "uikit/richtext/c_rich_label.h"
#include "uikit/richtext/html_util.h"

KOVA_FUZZ_TARGET(rich_text) {
  using kova::HtmlUtil;
  using kova::platform::Object;
  const kova::fuzz::EndFrame endFrame;
  auto* rect = kova::platform::GameObject::Create("Chat")->AddComponent<kova::platform::RectTransform>();
  struct Drop {
    Object* object;
    ~Drop() { Object::DestroyImmediate(object); }
  } dropLabel{rect->gameObject()};
  rect->SetSizeDelta({300, 120});
  auto* label = rect->gameObject()->AddComponent<kova::CRichLabel>();
  label->SetFontSize(20);
  label->UpdateFontRelated();
  const std::string text(reinterpret_cast<const char*>(data), size);
  label->SetHtmlText(HtmlUtil::ReplaceColor(HtmlUtil::ReplaceSize(HtmlUtil::ReplaceEmo(text, 1, 24))));
  label->Rebuild();
  label->SetHtmlText(text);
  label->Rebuild();
}
