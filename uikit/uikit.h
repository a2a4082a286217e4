// The umbrella header of the UI widget toolkit (KovaUI), and its registration step: RegisterTypes adds the
// layer's components and records to the type registry. The host and the test mains call every
// layer's RegisterTypes once at start-up, in layer order, on the main thread.
#pragma once

#include "uikit/agent/i_gray.h"
#include "uikit/agent/item_vo.h"
#include "uikit/agent/kova_ui_agent.h"
#include "uikit/combo/c_combo_box.h"
#include "uikit/combo/c_select.h"
#include "uikit/combo/combo_box_base_vo.h"
#include "uikit/controls/c_button.h"
#include "uikit/controls/c_button_effect.h"
#include "uikit/controls/c_check_box.h"
#include "uikit/controls/c_panel.h"
#include "uikit/controls/c_toggle.h"
#include "uikit/drag/c_drag.h"
#include "uikit/drag/c_drop.h"
#include "uikit/drag/drag_manager.h"
#include "uikit/graphics/c_effect.h"
#include "uikit/graphics/c_particle_graphic.h"
#include "uikit/graphics/c_polygon_graphic.h"
#include "uikit/graphics/c_render_texture.h"
#include "uikit/hoop/c_hoop.h"
#include "uikit/list/c_list.h"
#include "uikit/listener/c_box_collider.h"
#include "uikit/loop/c_list_dymatic.h"
#include "uikit/loop/c_loop_list.h"
#include "uikit/listener/c_click.h"
#include "uikit/listener/c_enter_exit.h"
#include "uikit/listener/ui_event_listener.h"
#include "uikit/render/base_render.h"
#include "uikit/render/base_view.h"
#include "uikit/render/c_base_render.h"
#include "uikit/richtext/c_emoji.h"
#include "uikit/richtext/c_rich_label.h"
#include "uikit/richtext/c_sprite_animation.h"
#include "uikit/richtext/html_symbol.h"
#include "uikit/richtext/html_util.h"
#include "uikit/root/ui_root.h"
#include "uikit/scroll/c_canvas.h"
#include "uikit/scroll/c_container.h"
#include "uikit/tabs/c_tab_bar.h"
#include "uikit/tabs/c_tab_group.h"
#include "uikit/tabs/c_tab_navigation.h"
#include "uikit/tabs/c_toggle_group.h"
#include "uikit/texteffects/c_outline.h"
#include "uikit/texteffects/gradient.h"
#include "uikit/texteffects/line.h"
#include "uikit/texteffects/text_spacing.h"
#include "uikit/tree/c_tree.h"
#include "uikit/tree/tree_render.h"
#include "uikit/util/kova_ui_util.h"
#include "uikit/util/layout_element_container.h"
#include "uikit/util/math_util.h"
#include "uikit/util/string_util.h"
#include "uikit/value/c_num_stepper.h"
#include "uikit/value/c_progress_bar.h"
#include "uikit/value/c_roll.h"
#include "uikit/value/c_scroll_bar.h"
#include "uikit/value/c_slider.h"
#include "uikit/value/c_text_input.h"
#include "uikit/widgets/c_atlas.h"
#include "uikit/widgets/c_font.h"
#include "uikit/widgets/c_image_label.h"
#include "uikit/widgets/c_label.h"
#include "uikit/widgets/c_sprite.h"
#include "uikit/widgets/c_texture.h"

struct lua_State;

namespace kova::uikit {

void RegisterTypes();
// Binds the layer's script-facing classes into a state, after the layers below it.
void BindLua(lua_State* L);

}  // namespace kova::uikit

