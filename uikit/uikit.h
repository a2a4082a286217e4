// The umbrella header of the UI widget toolkit (KovaUI), and its registration step: RegisterTypes adds the
// layer's components and records to the type registry. The host and the test mains call every
// layer's RegisterTypes once at start-up, in layer order, on the main thread.
#pragma once

#include "uikit/agent/i_gray.h"
#include "uikit/agent/item_vo.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/util/kova_ui_util.h"
// Sprite, atlas, symbol font, texture and label widgets.
#include "uikit/widgets/c_atlas.h"
#include "uikit/widgets/c_font.h"
#include "uikit/widgets/c_label.h"
#include "uikit/widgets/c_sprite.h"
#include "uikit/widgets/c_texture.h"

namespace kova::uikit {

void RegisterTypes();

}  // namespace kova::uikit
