// The toolkit's script-facing classes, bound after the platform's and the foundation's.
#include "uikit/lua/agent_binder.h"
#include "uikit/lua/combo_binder.h"
#include "uikit/lua/control_binder.h"
#include "uikit/lua/drag_binder.h"
#include "uikit/lua/graphics_binder.h"
#include "uikit/lua/hoop_binder.h"
#include "uikit/lua/image_label_binder.h"
#include "uikit/lua/text_effect_binder.h"
#include "uikit/lua/list_binder.h"
#include "uikit/lua/listener_binder.h"
#include "uikit/lua/render_binder.h"
#include "uikit/lua/richtext_binder.h"
#include "uikit/lua/scroll_binder.h"
#include "uikit/lua/tab_binder.h"
#include "uikit/lua/tree_binder.h"
#include "uikit/lua/ui_root_binder.h"
#include "uikit/lua/ui_util_binder.h"
#include "uikit/lua/value_binder.h"
#include "uikit/lua/widget_binder.h"
#include "uikit/uikit.h"

namespace kova::uikit {

// Hands one Lua state to each binder in turn, so scripts find the classes of them all in the same
// environment. Run it after RegisterTypes, which BindWidgets expects to be done, and before the
// first script.
void BindLua(lua_State* L) {
  BindAgent(L);
  BindUIRoot(L);
  BindUIUtil(L);
  BindListeners(L);
  // The widget classes name platform::Image, Behaviour, RawImage and Text as their bases, so those
  // have to be bound in this state already.
  BindWidgets(L);
  BindRenders(L);
  BindScrollViews(L);
  BindLists(L);
  BindControls(L);
  BindTrees(L);
  BindDrags(L);
  BindValueControls(L);
  BindCombos(L);
  BindTabs(L);
  BindRichText(L);
  BindHoops(L);
  BindImageLabels(L);
  BindTextEffects(L);
  BindGraphics(L);
}

}  // namespace kova::uikit
