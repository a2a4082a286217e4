/*
 * Makes dragging, dropping and the drag manager available to Lua scripts. CDrag and CDrop are
 * bound as components with instance members, while DragManager is reached through its class table
 * alone. Pointer handlers and pointer steps pass through the script pointer adapters, and
 * everything else is bound directly.
 */
#include "uikit/lua/drag_binder.h"

#include <memory>

#include "platform/lua.h"
#include "uikit/drag/c_drag.h"
#include "uikit/drag/c_drop.h"
#include "uikit/drag/drag_manager.h"
#include "uikit/lua/script_pointer.h"

namespace kova {

namespace lua = platform::lua;

void BindDrags(lua_State* L) {
  // The four Add installers use the setter adapter and the four On steps use the step adapter; the
  // Remove methods need neither. SelfTransform and DragTargetTrans are read-only, while Data can
  // be assigned.
  lua::Class<CDrag, platform::Behaviour>(L, "CDrag")
      .Property("SelfTransform", &CDrag::SelfTransform)
      .Property("DragTargetTrans", &CDrag::DragTargetTrans)
      .Property("Data", &CDrag::Data, &CDrag::SetData)
      .Method("AddInitDrag", ScriptPointerSetter<CDrag, &CDrag::AddInitDrag>())
      .Method("RemoveInitDrag", &CDrag::RemoveInitDrag)
      .Method("AddBeginDrag", ScriptPointerSetter<CDrag, &CDrag::AddBeginDrag>())
      .Method("RemoveBeginDrag", &CDrag::RemoveBeginDrag)
      .Method("AddDrag", ScriptPointerSetter<CDrag, &CDrag::AddDrag>())
      .Method("RemoveDrag", &CDrag::RemoveDrag)
      .Method("AddEndDrag", ScriptPointerSetter<CDrag, &CDrag::AddEndDrag>())
      .Method("RemoveEndDrag", &CDrag::RemoveEndDrag)
      .Method("OnInitializePotentialDrag", ScriptPointerStep<CDrag, &CDrag::OnInitializePotentialDrag>())
      .Method("OnBeginDrag", ScriptPointerStep<CDrag, &CDrag::OnBeginDrag>())
      .Method("OnDrag", ScriptPointerStep<CDrag, &CDrag::OnDrag>())
      .Method("OnEndDrag", ScriptPointerStep<CDrag, &CDrag::OnEndDrag>())
      .Field("mode", &CDrag::mode)
      .Field("dragAble", &CDrag::dragAble)
      .Field("dragOnCenter", &CDrag::dragOnCenter)
      .Field("boundTransform", &CDrag::boundTransform)
      .Field("target", &CDrag::target)
      .Field("isSingleDrag", &CDrag::isSingleDrag);
  // Separate from CList.DragMode, which has other values: None, Entity and Clone exist only under
  // CDrag.
  lua::Enum<CDrag::DragMode>(L, "CDrag.DragMode",
                             {{"None", CDrag::DragMode::None},
                              {"Entity", CDrag::DragMode::Entity},
                              {"Clone", CDrag::DragMode::Clone}});
  // AddDrop is bound directly, unlike CDrag's installers; only OnDrop needs the adapter.
  lua::Class<CDrop, platform::Behaviour>(L, "CDrop")
      .Method("AddDrop", &CDrop::AddDrop)
      .Method("RemoveDrop", &CDrop::RemoveDrop)
      .Method("OnDrop", ScriptPointerStep<CDrop, &CDrop::OnDrop>());
  // No constructor and no instance members are registered. DragData can only be read, whereas
  // DragLayer also has a setter.
  lua::Class<DragManager>(L, "DragManager")
      .StaticField("DragAble", &DragManager::DragAble)
      .Static("IsDraging", &DragManager::IsDraging)
      .StaticProperty("DragData", &DragManager::DragData)
      .StaticProperty("DragLayer", &DragManager::DragLayer, &DragManager::SetDragLayer)
      .Static("StartDrag", &DragManager::StartDrag)
      .Static("StopDarg", &DragManager::StopDarg);
}

}  // namespace kova
