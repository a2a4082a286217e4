// FilterRender: one entry of the filter panel's suggested and active lists ("List_PreFilter",
// "List_UseFilter"): the filter text in the row's "Txt" label. Main thread.
#pragma once

#include "platform/core.h"
#include "uikit/render/base_render.h"
#include "uikit/widgets/c_label.h"

namespace kova::Assets::Script::Module::DebugConsole::Render {

class FilterRender : public BaseRender {
 public:
  // A text value is shown; anything else leaves the label.
  void SetData(const platform::Value& value) override;

 protected:
  void InitUI() override;

 private:
  platform::Ref<CLabel> _txt;
};

}  // namespace kova::Assets::Script::Module::DebugConsole::Render
