/*
 * Decodes messages from a byte buffer by looking up the message id in a table of field
 * descriptions, held with the two class maps in one static record. Init prepares that record, and
 * decoding only reads it. Overloads without a DecodeState start one at depth 0 with the current
 * log flag; the others continue with the caller's.
 */
#include "runtime/net/factory.h"

#include "foundation/glog.h"
#include "runtime/net/message_fields.h"
#include "runtime/net/term_readers.h"
#include "runtime/net/term_tags.h"

namespace kova::Com::KvEngine::Net {

namespace {

struct Maps {
  Factory::ClassById aliasDict;
  Factory::IdByClass indexDict;
  std::unordered_map<std::int32_t, const MessageFields*> tableById;  // aliasDict's classes' tables
  bool isLog = false;
};

Maps& maps() {
  static Maps m;
  return m;
}

}  // namespace

void Factory::Init(ClassById aliasDict, IdByClass indexDict) {
  std::unordered_map<std::int32_t, const MessageFields*> tableById;
  for (const auto& [id, type] : aliasDict) {
    if (type == nullptr) throw platform::InvalidOperationException("The message id " + std::to_string(id) + " has no class");
    tableById.emplace(id, &MessageFields::Of(*type));
  }
  // Resolved ahead of the changes below, because MessageFields::Of can refuse a class. Calling it
  // inside the SetId loop could leave some classes renumbered and others not.
  std::vector<std::pair<const MessageFields*, std::int32_t>> ids;
  for (const auto& [type, id] : indexDict) {
    if (type == nullptr) throw platform::InvalidOperationException("The message id " + std::to_string(id) + " has no class");
    ids.emplace_back(&MessageFields::Of(*type), id);
  }
  // Old ids are cleared before new ones are set. A class moving from id 10 to 12 ends with 12, and
  // one absent from the new map ends with none; the reverse order would wipe the 12 again.
  for (const auto& [type, id] : maps().indexDict) MessageFields::Of(*type).SetId(std::nullopt);
  for (const auto& [table, id] : ids) table->SetId(id);
  maps().aliasDict = std::move(aliasDict);
  maps().indexDict = std::move(indexDict);
  maps().tableById = std::move(tableById);
}

const Factory::ClassById& Factory::AliasDict() { return maps().aliasDict; }
const Factory::IdByClass& Factory::IndexDict() { return maps().indexDict; }


bool Factory::IsLog() { return maps().isLog; }
void Factory::SetIsLog(bool isLog) { maps().isLog = isLog; }

std::shared_ptr<Message> Factory::GetSocketData(ByteArray& bs, bool first) {
  DecodeState state{0, maps().isLog};
  return GetSocketData(bs, first, state);
}

std::shared_ptr<Message> Factory::GetSocketData(ByteArray& bs) {
  DecodeState state{0, maps().isLog};
  return GetSocketData(bs, state);
}

std::shared_ptr<Message> Factory::GetSocketData(ByteArray& bs, bool first, DecodeState& state) {
  if (first) bs.ReadByte();
  const std::uint8_t tag = bs.ReadByte();
  if (tag == TermTag::kSmallTuple) return GetSocketData(bs, state);
  // Reading the atom moves the buffer past it; for other unknown tags the buffer stays just after
  // the tag.
  if (tag == TermTag::kAtom) TermReader::ReadAtom(bs);
  return nullptr;
}

std::shared_ptr<Message> Factory::GetSocketData(ByteArray& bs, DecodeState& state) {
  // A named local, so it lives until this call returns and thus spans the DeCode below, where
  // nested messages use the same state.
  const TermDepth depth(state.depth);
  bs.ReadByte();  // the arity
  const std::uint8_t tag = bs.ReadByte();
  // The one-byte form covers ids 0 to 255; an id such as 300 has to come through ReadInt.
  const std::int32_t id = tag == TermTag::kSmallInteger ? bs.ReadByte() : bs.ReadInt();
  const auto& tables = maps().tableById;
  auto it = tables.find(id);
  if (it == tables.end()) {
    GLog::Warning("not found:" + std::to_string(id));
    return nullptr;
  }
  std::shared_ptr<Message> message = it->second->Create();
  message->DeCode(bs, state);
  return message;
}

}  // namespace kova::Com::KvEngine::Net
