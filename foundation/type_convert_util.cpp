/*
 * Answers whether a primitive kind widens to another by looking up the source's row in a constant
 * table, after the cases that need no row: a kind outside the primitives and two equal kinds.
 */
#include "foundation/type_convert_util.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace kova {
namespace {

using K = platform::ValueKind;

struct Widening {
  K from;
  std::initializer_list<K> to;
};

// The table of the header, row by row.
constexpr Widening kWidenings[] = {
    {K::Char, {K::UInt16, K::Int32, K::UInt32, K::Int64, K::UInt64, K::Float, K::Double}},
    {K::Int8, {K::Int16, K::Int32, K::Int64, K::Float, K::Double}},
    {K::UInt8, {K::Char, K::Int16, K::UInt16, K::Int32, K::UInt32, K::Int64, K::UInt64, K::Float, K::Double}},
    {K::Int16, {K::Int32, K::Int64, K::Float, K::Double}},
    {K::UInt16, {K::Int32, K::UInt32, K::Int64, K::UInt64, K::Float, K::Double}},
    {K::Int32, {K::Int64, K::Float, K::Double}},
    {K::UInt32, {K::Int64, K::UInt64, K::Float, K::Double}},
    {K::Int64, {K::Float, K::Double}},
    {K::UInt64, {K::Float, K::Double}},
    {K::Float, {K::Double}},
};

// Relies on the enumerator order of ValueKind: a kind added between Bool and Double would count as
// primitive.
bool IsPrimitive(K kind) { return kind >= K::Bool && kind <= K::Double; }

}  // namespace

bool TypeConvertUtil::CanConvert(platform::ValueKind from, platform::ValueKind to) {
  if (!IsPrimitive(from) || !IsPrimitive(to)) return false;
  if (from == to) return true;
  for (const Widening& row : kWidenings) {
    // A source has one row, so its row settles the answer: Int32 to Float is found, Int32 to Int16
    // is not.
    if (row.from == from) return std::find(row.to.begin(), row.to.end(), to) != row.to.end();
  }
  // Bool and Double have no row and end here.
  return false;
}

}  // namespace kova
