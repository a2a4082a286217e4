// One cell of the path finder's grid: the script's cell table it was read from, the fields read
// from it, and the search state of the last search that reached it. Nodes are pooled and reused
// across loads; Clear returns one to its idle state (no table, no search state).
#pragma once

#include <cstdint>
#include <optional>

#include <string>
#include <vector>

#include "platform/lua.h"
#include "platform/lua/table_fields.h"

namespace kova {

class Node {
 public:
  // Search state: f = g + h of the search that last reached the cell (stamped in belongTime).
  std::int32_t f = 0;
  std::int32_t g = 0;
  std::int32_t h = 0;
  std::int32_t belongTime = 0;
  Node* parent = nullptr;

  // The key of the cell (x, y): x * 1000 + y, computed in 64 bits and narrowed modulo 2^32,
  // so cells with y outside 0..999 may share a key.
  static std::int32_t KeyOf(std::int64_t x, std::int64_t y) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x * 1000 + y));
  }
  // A coordinate truncated toward zero, or none for NaN and values outside 32 bits.
  static std::optional<std::int32_t> Truncated(float v) {
    if (!(v > -2147483649.0f && v < 2147483648.0f)) return std::nullopt;
    return static_cast<std::int32_t>(v);
  }
  // The key of the cell holding the point (coordinates truncated), none where Truncated has none.
  static std::optional<std::int32_t> KeyOfPoint(float x, float y) {
    const std::optional<std::int32_t> cx = Truncated(x), cy = Truncated(y);
    if (!cx || !cy) return std::nullopt;
    return KeyOf(*cx, *cy);
  }

  const platform::LuaTable& data() const { return _table; }
  // The fields a cell table is read for, in the order SetData takes them from a reader.
  static const std::vector<std::string>& FieldNames();
  // Keeps a reference to the entry the reader last read and takes "x", "y", "area" (numbers,
  // rounded half to even) and "walkable", "open" (a missing one is false) from its fields. A
  // field of the wrong type, NaN or a number outside 32 bits raises InvalidCastException; the
  // node is then left half-read and must be cleared.
  void SetData(const platform::LuaFieldReader& cell);

  std::int32_t x() const { return _x; }
  std::int32_t y() const { return _y; }
  std::int32_t key() const { return _key; }
  std::int32_t area() const { return _area; }
  bool walkable() const { return _walkable; }
  bool open() const { return _open; }
  bool Passable() const { return _walkable && _open; }

  // Re-reads "walkable" and "open" from the table; nothing without one.
  void Refresh();
  // Zeroes the search state and releases the table.
  void Clear();

  // A search looks at the 8 cells around one.
  static constexpr int kNeighbours = 8;

 private:
  // What a search reads of every neighbour it looks at comes first, close to the search state
  // above, so that a look costs one cache line.
  std::int32_t _x = 0;
  std::int32_t _y = 0;
  bool _walkable = true;
  bool _open = true;

  std::int32_t _key = 0;
  std::int32_t _area = 0;
  platform::LuaTable _table;
};

}  // namespace kova
