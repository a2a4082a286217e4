/*
 * Describes the sample messages to the type registry, ties five of them to numeric ids, and builds
 * filled instances and their encoded bytes. UseTermMessages() does the set-up: the field
 * descriptions go in once per process, the id tables go to the Factory on each call.
 * EncodedSamples() fills one object of each of those five classes, borrowing MakeTwenty() for the
 * largest, and runs them through EnCode(). It does not call UseTermMessages() itself, so a caller
 * that needs the set-up does that first.
 */
#include "term_messages/term_messages.h"

#include <limits>

#include "runtime/net/factory.h"
#include "runtime/net/message_fields.h"

namespace kova::testing {

namespace {

using Com::KvEngine::Net::Factory;
using Com::KvEngine::Net::MessageTypes;

void Register() {
  MessageTypes::Register<TwoInts>("Test.TwoInts").Field("a", &TwoInts::a).Field("b", &TwoInts::b);
  MessageTypes::Register<Inner>("Test.Inner").Field("x", &Inner::x).Field("s", &Inner::s);
  // Propert() follows the Field() it belongs to: 5 goes with withDefault and "none" with
  // textWithDefault, though the struct itself starts them at 0 and empty.
  MessageTypes::Register<Every>("Test.Every")
      .Field("i32", &Every::i32)
      .Field("i64", &Every::i64)
      .Field("flag", &Every::flag)
      .Field("text", &Every::text)
      .Field("maybeText", &Every::maybeText)
      .Field("inner", &Every::inner)
      .Field("ints", &Every::ints)
      .Field("maybeLongs", &Every::maybeLongs)
      .Field("flags", &Every::flags)
      .Field("texts", &Every::texts)
      .Field("inners", &Every::inners)
      .Field("table", &Every::table)
      .Field("intPair", &Every::intPair)
      .Field("textPair", &Every::textPair)
      .Field("intListPair", &Every::intListPair)
      .Field("textListPair", &Every::textListPair)
      .Field("pairs", &Every::pairs)
      .Field("withDefault", &Every::withDefault).Propert(5)
      .Field("textWithDefault", &Every::textWithDefault).Propert("none");
  MessageTypes::Register<Node>("Test.Node").Field("value", &Node::value).Field("next", &Node::next);
  MessageTypes::Register<Twenty>("Test.Twenty")
      .Field("i0", &Twenty::i0).Field("i1", &Twenty::i1).Field("i2", &Twenty::i2).Field("i3", &Twenty::i3)
      .Field("i4", &Twenty::i4).Field("i5", &Twenty::i5).Field("i6", &Twenty::i6).Field("i7", &Twenty::i7)
      .Field("l0", &Twenty::l0).Field("l1", &Twenty::l1).Field("l2", &Twenty::l2).Field("l3", &Twenty::l3)
      .Field("l4", &Twenty::l4)
      .Field("t0", &Twenty::t0).Field("t1", &Twenty::t1).Field("t2", &Twenty::t2).Field("t3", &Twenty::t3)
      .Field("t4", &Twenty::t4)
      .Field("list", &Twenty::list)
      .Field("nested", &Twenty::nested);
  // Registered as a type but listed in neither table below, so this set-up gives it no id.
  MessageTypes::Register<WithFloat>("Test.WithFloat").Field("f", &WithFloat::f);
}

template <class T>
const platform::TypeInfo* TypeOf() {
  return platform::Types::Of<T>();
}

}  // namespace

void UseTermMessages() {
  // The initialiser of a local static runs on the first call alone, and the comma turns the void
  // Register() into the value true.
  static const bool registered = (Register(), true);
  (void)registered;
  // The two tables mirror each other, id to type and type to id (7 to TwoInts, TwoInts to 7), so a
  // new message needs an entry in both.
  Factory::Init({{7, TypeOf<TwoInts>()}, {2, TypeOf<Inner>()}, {3, TypeOf<Every>()}, {4, TypeOf<Node>()},
                 {20, TypeOf<Twenty>()}},
                {{TypeOf<TwoInts>(), 7}, {TypeOf<Inner>(), 2}, {TypeOf<Every>(), 3}, {TypeOf<Node>(), 4},
                 {TypeOf<Twenty>(), 20}});
}

Twenty MakeTwenty() {
  Twenty m;
  // Signs and sizes are mixed on purpose of range: 1 << 30 still fits an int32, while l2 and l3
  // need 64 bits, hence the 1LL before the shift by 40.
  m.i0 = 1, m.i1 = 200, m.i2 = 300, m.i3 = -4, m.i4 = 70000, m.i5 = 6, m.i6 = 255, m.i7 = 1 << 30;
  m.l0 = 5, m.l1 = -5, m.l2 = 1LL << 40, m.l3 = -(1LL << 40), m.l4 = 2147483646;
  m.t0 = "player-name1", m.t1 = "guild-name-2", m.t2 = "server-s3-a3", m.t3 = "greeting-txt", m.t4 = "文本-文本";
  m.list = {1, 2, 3, 400, 500, 6, 7, 80000, 9, 10};
  m.nested = std::make_shared<Inner>();
  m.nested->x = 42;
  m.nested->s = "inner-text";
  return m;
}

std::vector<std::vector<std::uint8_t>> EncodedSamples() {
  TwoInts two;
  two.a = 1, two.b = 300;
  Every every;
  every.i32 = -1, every.i64 = std::numeric_limits<std::int64_t>::min(), every.flag = true, every.text = "abc";
  every.maybeText = "m";
  every.inner = std::make_shared<Inner>();
  every.ints = {1, 256};
  every.maybeLongs = std::vector<std::int64_t>{1LL << 33};
  every.flags = {true, false};
  every.texts = {"x", ""};
  // The same Inner appears here and in `inner`, followed by a null element, so the list holds a
  // present and an absent message. The table below likewise pairs a filled row with an empty one.
  every.inners = {every.inner, nullptr};
  every.table = {{1, 2}, {}};
  every.intPair = {1, 2}, every.textPair = {3, "t"}, every.intListPair = {4, std::vector<std::int32_t>{5}};
  every.textListPair = {6, std::vector<std::string>{"u"}};
  every.pairs = {{7, 8}};
  // Three nodes deep: chain, its next, and that one's next, whose own next stays null and ends the
  // chain.
  Node chain;
  chain.next = std::make_shared<Node>();
  chain.next->next = std::make_shared<Node>();
  const Twenty twenty = MakeTwenty();
  std::vector<std::vector<std::uint8_t>> samples;
  // The list holds plain pointers; the last one is owned by `twenty`, which therefore has to
  // outlive the loop.
  for (const Message* m : std::initializer_list<const Message*>{&two, &every, &chain, &twenty, twenty.nested.get()}) {
    ByteArray bs;
    m->EnCode(bs, true);
    std::vector<std::uint8_t> bytes = bs.BufferArray();
    // Length() decides the sample's size, so bytes the array may hold beyond it do not end up in
    // the sample.
    bytes.resize(bs.Length());
    samples.push_back(std::move(bytes));
  }
  return samples;
}

}  // namespace kova::testing
