// Factory: the codec's two maps between message ids and message classes, and the decoding of
// a message from a ByteArray. Init before decoding or encoding starts (the maps are read without
// a lock); decoding then runs on any thread. Bad bytes give a message, none, or the buffer's
// end-of-data error or a DecodingException to the caller: never a read past the buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "foundation/byte_array.h"
#include "platform/reflection.h"
#include "runtime/net/message.h"

namespace kova::Com::KvEngine::Net {

struct DecodeState;

class Factory {
 public:
  using ClassById = std::unordered_map<std::int32_t, const platform::TypeInfo*>;
  using IdByClass = std::unordered_map<const platform::TypeInfo*, std::int32_t>;

  // Replaces both maps. Every class in them is checked as a message class first (derived
  // directly from Message, at most 254 fields of the codec's types): a refused one raises
  // InvalidOperationException and the maps stay as they were.
  static void Init(ClassById aliasDict, IdByClass indexDict);

  static const ClassById& AliasDict();
  static const IdByClass& IndexDict();
  // Logs every decoded field (false unless set).
  static bool IsLog();
  static void SetIsLog(bool isLog);

  // With `first`, skips one byte (the version byte, whatever it is); then a tuple is decoded, an
  // atom is read and gives none, and any other tag gives none.
  static std::shared_ptr<Message> GetSocketData(ByteArray& bs, bool first);
  // The tuple after its 'h' tag: arity, id, fields. An id without a class logs the warning
  // "not found:" + id and gives none, the fields unread.
  static std::shared_ptr<Message> GetSocketData(ByteArray& bs);

  // The same within a decode already under way (nested messages).
  static std::shared_ptr<Message> GetSocketData(ByteArray& bs, bool first, DecodeState& state);
  static std::shared_ptr<Message> GetSocketData(ByteArray& bs, DecodeState& state);
};

}  // namespace kova::Com::KvEngine::Net
