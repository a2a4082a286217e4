// Message classes of the term codec for tests, the decoder's fuzz target and the codec's
// benchmark: every field type, nesting, a self-nesting node, and a 20-field message.
// UseTermMessages() registers them once and hands their ids to Factory::Init.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/net/message.h"

namespace kova::testing {

using Com::KvEngine::Net::Message;

// Id 7: two int32 fields.
struct TwoInts : Message {
  std::int32_t a = 0;
  std::int32_t b = 0;
};

// Id 2: a small message to nest.
struct Inner : Message {
  std::int32_t x = 0;
  std::string s;
};

// Id 3: every field type the codec carries, and two PropertsAttribute defaults.
struct Every : Message {
  std::int32_t i32 = 0;
  std::int64_t i64 = 0;
  bool flag = false;
  std::string text;
  std::optional<std::string> maybeText;
  std::shared_ptr<Inner> inner;
  std::vector<std::int32_t> ints;
  std::optional<std::vector<std::int64_t>> maybeLongs;
  std::vector<bool> flags;
  std::vector<std::string> texts;
  std::vector<std::shared_ptr<Inner>> inners;
  std::vector<std::vector<std::int32_t>> table;
  std::pair<std::int32_t, std::int32_t> intPair;
  std::pair<std::int32_t, std::string> textPair;
  std::pair<std::int32_t, std::optional<std::vector<std::int32_t>>> intListPair;
  std::pair<std::int32_t, std::optional<std::vector<std::string>>> textListPair;
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  std::int32_t withDefault = 0;  // PropertsAttribute 5
  std::string textWithDefault;   // PropertsAttribute "none"
};

// Id 4: a chain of nodes, for nesting depth.
struct Node : Message {
  std::int32_t value = 0;
  std::shared_ptr<Node> next;
};

// Id 20: the benchmark's message.
struct Twenty : Message {
  std::int32_t i0 = 0, i1 = 0, i2 = 0, i3 = 0, i4 = 0, i5 = 0, i6 = 0, i7 = 0;
  std::int64_t l0 = 0, l1 = 0, l2 = 0, l3 = 0, l4 = 0;
  std::string t0, t1, t2, t3, t4;
  std::vector<std::int32_t> list;
  std::shared_ptr<Inner> nested;
};

// Id 9, registered but refused: a field type outside the codec's table.
struct WithFloat : Message {
  float f = 0;
};

// Registers the classes (once) and gives Factory::Init the ids above (every time).
void UseTermMessages();

// A Twenty with every field set (texts of 12 bytes, 10 list elements, a nested Inner).
Twenty MakeTwenty();
// Whole messages as the encoder writes them, with the version byte: one of each class above,
// every field set (the fuzz target's seeds).
std::vector<std::vector<std::uint8_t>> EncodedSamples();

}  // namespace kova::testing
