// TypeConvertUtil: the widening rule between primitive value kinds that the dispatcher's fit
// test uses. Pure: any thread.
#pragma once

#include "platform/core/value.h"

namespace kova {

class TypeConvertUtil {
 public:
  // Whether a value of `from` widens to `to`: false unless both are primitive (Bool, Char, the
  // 8- to 64-bit integers, Float, Double); true for the same kind and for these pairs:
  //   Char    UInt16 Int32 UInt32 Int64 UInt64 Float Double
  //   Int8    Int16 Int32 Int64 Float Double
  //   UInt8   Char Int16 UInt16 Int32 UInt32 Int64 UInt64 Float Double
  //   Int16   Int32 Int64 Float Double
  //   UInt16  Int32 UInt32 Int64 UInt64 Float Double
  //   Int32   Int64 Float Double
  //   UInt32  Int64 UInt64 Float Double
  //   Int64, UInt64   Float Double
  //   Float   Double
  //   Bool, Double    nothing
  static bool CanConvert(platform::ValueKind from, platform::ValueKind to);
};

}  // namespace kova
