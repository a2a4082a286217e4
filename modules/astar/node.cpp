#include "modules/astar/node.h"

#include <utility>

namespace kova {

namespace {

using platform::LuaTable;
using platform::Value;

const Value& Key(const char* name) {
  // One Value per field name, made once: the grid reads five fields of every cell it loads.
  static const Value x("x"), y("y"), area("area"), walkable("walkable"), open("open");
  switch (name[0]) {
    case 'x': return x;
    case 'y': return y;
    case 'a': return area;
    case 'w': return walkable;
    default: return open;
  }
}

}  // namespace

void Node::SetData(LuaTable table) {
  _table = std::move(table);
  const LuaTable& t = _table;
  _x = t.GetInt32(Key("x"), LuaTable::Rounding::HalfToEven);
  _y = t.GetInt32(Key("y"), LuaTable::Rounding::HalfToEven);
  _key = KeyOf(_x, _y);
  _area = t.GetInt32(Key("area"), LuaTable::Rounding::HalfToEven);
  _walkable = t.GetBool(Key("walkable"));
  _open = t.GetBool(Key("open"));
}

void Node::Refresh() {
  if (!_table) return;
  _walkable = _table.GetBool(Key("walkable"));
  _open = _table.GetBool(Key("open"));
}

void Node::Clear() {
  f = g = h = belongTime = 0;
  parent = nullptr;
  _table.Dispose();
  _table = LuaTable();
}

}  // namespace kova
