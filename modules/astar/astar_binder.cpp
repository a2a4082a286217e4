/*
 * Gives Lua scripts a class AStar whose entries lead straight to the path finder's static members,
 * with no state kept here. GetNodeKey is registered twice under one name; the casts choose the C++
 * overload for each, as its address alone would be ambiguous.
 */
#include "modules/astar/astar_binder.h"

#include "modules/astar/a_star.h"
#include "platform/lua.h"

namespace kova {

namespace lua = platform::lua;

void BindAStar(lua_State* L) {
  using Key = std::int32_t;
  platform::DeclareClass<AStar>("AStar");
  lua::Class<AStar>(L, "AStar")
      .Constructor()
      .StaticField("onlyCheck4", &AStar::onlyCheck4)
      .Static("SetNodeList", &AStar::SetNodeList)
      .Static("RefreshNode", &AStar::RefreshNode)
      .Static("RereshArea", &AStar::RereshArea)
      .Static("IsValid", &AStar::IsValid)
      .Static("GetPath", &AStar::GetPath)
      .Static("GetPathArray", &AStar::GetPathArray)
      .Static("GetNearEndNode", &AStar::GetNearEndNode)
      .Static("GetNodeKey", static_cast<Key (*)(platform::Vector2)>(&AStar::GetNodeKey))
      .Static("GetNodeKey", static_cast<Key (*)(Key, Key)>(&AStar::GetNodeKey));
}

}  // namespace kova
