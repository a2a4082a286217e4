// The drag-and-drop bindings (BindDrags): CDrag with CDrag.DragMode, CDrop and the static
// DragManager. UIEventListener's AddDrag, AddDragBeg, AddDragEnd, AddDrop and ChangeDragMode are
// bound with the other listener operations.
#pragma once

#include <lua.hpp>

namespace kova {

void BindDrags(lua_State* L);

}  // namespace kova
