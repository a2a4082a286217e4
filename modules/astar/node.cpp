/*
 * Fills a grid cell from a script table and later re-reads just its two passability flags from the
 * table it kept.
 */
#include "modules/astar/node.h"

#include <utility>

namespace kova {

namespace {

using platform::LuaTable;
using platform::Value;

// The two fields a refresh reads again, made once.
const Value& Walkable() {
  static const Value key("walkable");
  return key;
}
const Value& Open() {
  static const Value key("open");
  return key;
}

}  // namespace

const std::vector<std::string>& Node::FieldNames() {
  static const std::vector<std::string> names{"x", "y", "area", "walkable", "open"};
  return names;
}

void Node::SetData(const platform::LuaFieldReader& cell) {
  _table = cell.Entry();
  // The numbers passed to the reader are positions in FieldNames, so both must change together.
  _x = cell.GetInt32(0, LuaTable::Rounding::HalfToEven);
  _y = cell.GetInt32(1, LuaTable::Rounding::HalfToEven);
  _key = KeyOf(_x, _y);
  _area = cell.GetInt32(2, LuaTable::Rounding::HalfToEven);
  _walkable = cell.GetBool(3);
  _open = cell.GetBool(4);
}

void Node::Refresh() {
  if (!_table) return;
  _walkable = _table.GetBool(Walkable());
  _open = _table.GetBool(Open());
}

// Coordinates, key, area and flags keep their old values until the next SetData.
void Node::Clear() {
  f = g = h = belongTime = 0;
  parent = nullptr;
  _table.Dispose();
  _table = LuaTable();
}

}  // namespace kova
