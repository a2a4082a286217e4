// Message: the base of the messages the term codec carries. A message class derives directly
// from Message and is registered with MessageTypes::Register (message_fields.h): its fields, in
// registration order, travel as a tuple after the message's id from Factory::Init's maps.
// Encoding and decoding may run on any thread once the classes are registered.
#pragma once

#include <memory>

#include "foundation/byte_array.h"

namespace kova::Com::KvEngine::Net {

struct DecodeState;

class Message {
 public:
  virtual ~Message() = default;

  // Acts on a received message; nothing unless a message class says otherwise.
  virtual void DispatchMessage() {}

  // Appends this message as a tuple, with the version byte in front when `write131`. A class
  // without an id logs "not get message:" + its name and stops there, what it wrote staying in
  // `bs`; a class the codec refuses raises InvalidOperationException before anything is written.
  void EnCode(ByteArray& bs, bool write131) const;
  // Reads the field terms (the reader standing after the id) into this message; with `isLog`
  // every field is logged. Bad bytes raise EndOfStreamException or DecodingException.
  void DeCode(ByteArray& bs, bool isLog);
  // The same within a decode that is already under way.
  void DeCode(ByteArray& bs, DecodeState& state);

 protected:
  Message() = default;
  Message(const Message&) = default;
  Message& operator=(const Message&) = default;
};

}  // namespace kova::Com::KvEngine::Net
