/*
 * Writes a message as a tuple and reads its fields back, driven by the class's MessageFields table
 * instead of code per class. EnCode and DeCode walk the same field list, so registration order is
 * the wire order and both ends must agree on it. The type-specific work is done by each field's
 * ops.
 */
#include "runtime/net/message.h"

#include "foundation/glog.h"
#include "platform/core/exception.h"
#include "runtime/net/factory.h"
#include "runtime/net/message_fields.h"
#include "runtime/net/term_readers.h"
#include "runtime/net/term_tags.h"

namespace kova::Com::KvEngine::Net {

namespace {

// How deep the encoder is in nested messages on this thread: a message that holds itself
// fails instead of exhausting the stack.
thread_local int encodeDepth = 0;

}  // namespace

void Message::EnCode(ByteArray& bs, bool write131) const {
  const MessageFields& table = MessageFields::Of(*this);
  const TermDepth depth(encodeDepth);
  if (write131) bs.WriteByte(TermTag::kVersion);
  bs.WriteByte(TermTag::kSmallTuple);
  // The id takes one slot: three fields give a count of 4, and the limit of 254 fields gives 255,
  // the most this byte holds.
  bs.WriteByte(static_cast<std::uint8_t>(table.Fields().size() + 1));
  const std::optional<std::int32_t> id = table.Id();
  if (!id) {
    GLog::Error("not get message:" + table.Type().FullName(), true);
    return;
  }
  WriteIntTerm(*id, bs);
  const void* self = table.Self(*this);
  for (const MessageField& field : table.Fields()) {
    const void* storage = field.In(self);
    // A field still at its type's default is sent as its attribute's value: an unset serverId
    // registered with Propert(5) goes out as 5.
    if (field.attribute && field.ops->isTypeDefault(storage)) {
      field.ops->writeValue(field.attribute->Default, bs);
    } else {
      field.ops->write(storage, bs);
    }
  }
}

void Message::DeCode(ByteArray& bs, bool isLog) {
  DecodeState state{0, isLog};
  DeCode(bs, state);
}

// Fields are overwritten one by one, so an exception midway leaves the earlier ones already
// changed.
void Message::DeCode(ByteArray& bs, DecodeState& state) {
  const MessageFields& table = MessageFields::Of(*this);
  void* self = table.Self(*this);
  for (const MessageField& field : table.Fields()) {
    void* storage = field.In(self);
    field.ops->read(bs.ReadByte(), bs, storage, state);
    if (state.isLog) TermReader::LogString(field.info->Name(), field.info->Type().Name(), field.ops->text(storage));
  }
}

}  // namespace kova::Com::KvEngine::Net
