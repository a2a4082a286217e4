// The term codec: how each field type is written, whole messages, the attribute default,
// decoding with and without the version byte, the decode variants the server may send, pairs,
// round trips of every field type, and what bad bytes get (errors, never a read past the end).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_array.h"
#include "platform/core/exception.h"
#include "runtime/net/factory.h"
#include "runtime/net/message_fields.h"
#include "runtime/net/term_readers.h"
#include "runtime/net/term_types.h"
#include "term_messages/term_messages.h"
#include "tests/foundation/fixtures.h"

namespace kova::testing {
namespace {

using namespace Com::KvEngine::Net;
using Bytes = std::vector<std::uint8_t>;

// The buffer can be longer than what was written, so the copy is cut to Length before it is
// compared.
Bytes Written(const std::function<void(ByteArray&)>& write) {
  ByteArray bs;
  write(bs);
  Bytes out = bs.BufferArray();
  out.resize(bs.Length());
  return out;
}

// Gives the bytes of one bare term, with neither the version byte nor a message around it.
template <class T>
Bytes TermOf(const T& value) {
  return Written([&](ByteArray& bs) { Term<T>::Write(value, bs); });
}

// Copies the bytes into a buffer of its own, with reading starting at position 0, so a test can
// reuse its byte list.
ByteArray Over(const Bytes& bytes) { return ByteArray(std::make_shared<platform::Bytes>(bytes)); }

// The Factory's maps and log switch are static. Tests replace them freely, so the standard test
// messages are installed again around each test.
class TermCodecTest : public FreshLogger {
 protected:
  void SetUp() override {
    FreshLogger::SetUp();
    UseTermMessages();
  }
  void TearDown() override {
    Factory::SetIsLog(false);
    UseTermMessages();
    FreshLogger::TearDown();
  }
  // Matches a part of a single line; text spread over two lines is not found.
  bool Logged(const std::string& part) const {
    for (const auto& line : captured_.Lines()) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  // With `first` set, one leading byte is skipped before the message. Null comes back both when
  // nothing was decoded and when the message is of a class other than T, so callers check for null
  // before using the fields.
  template <class T>
  std::shared_ptr<T> Decode(const Bytes& bytes, bool first) {
    ByteArray bs = Over(bytes);
    return std::dynamic_pointer_cast<T>(Factory::GetSocketData(bs, first));
  }
};

// The written bytes are computed while the table is built, so a failure is told apart only by
// `what`.
struct EncodingCase {
  const char* what;
  Bytes written;
  Bytes expected;
};

TEST_F(TermCodecTest, EachFieldTypeIsWrittenAsItsTerm) {
  // An int32 from 0 to 255 takes one byte after 'a'; others take four after 'b', high byte first,
  // so 300 is 0x012C. An int64 does not use 'a' even for 5, and from 2147483647 in size it becomes
  // 'n': digit count, sign, then digits with the low byte first. The smallest int64 has size 2^63,
  // hence seven zero digits and 0x80. None and empty text are written alike, while a none list is
  // a bare 'j' and an empty one still carries its count.
  const std::vector<EncodingCase> cases = {
      {"int32 0", TermOf<std::int32_t>(0), {'a', 0}},
      {"int32 255", TermOf<std::int32_t>(255), {'a', 0xFF}},
      {"int32 256", TermOf<std::int32_t>(256), {'b', 0, 0, 1, 0}},
      {"int32 300", TermOf<std::int32_t>(300), {'b', 0, 0, 1, 0x2C}},
      {"int32 -1", TermOf<std::int32_t>(-1), {'b', 0xFF, 0xFF, 0xFF, 0xFF}},
      {"int64 5", TermOf<std::int64_t>(5), {'b', 0, 0, 0, 5}},
      {"int64 2147483646", TermOf<std::int64_t>(2147483646), {'b', 0x7F, 0xFF, 0xFF, 0xFE}},
      {"int64 -2147483646", TermOf<std::int64_t>(-2147483646), {'b', 0x80, 0, 0, 2}},
      {"int64 2147483647", TermOf<std::int64_t>(2147483647), {'n', 4, 0, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"int64 -2147483647", TermOf<std::int64_t>(-2147483647), {'n', 4, 1, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"int64 4294967296", TermOf<std::int64_t>(4294967296LL), {'n', 5, 0, 0, 0, 0, 0, 1}},
      {"int64 min", TermOf<std::int64_t>(std::numeric_limits<std::int64_t>::min()), {'n', 8, 1, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {"bool true", TermOf(true), {'a', 1}},
      {"bool false", TermOf(false), {'a', 0}},
      {"none text", TermOf(std::optional<std::string>()), {'k', 0, 0}},
      {"empty text", TermOf(std::string()), {'k', 0, 0}},
      {"text abc", TermOf(std::string("abc")), {'k', 0, 3, 'a', 'b', 'c'}},
      {"none list", TermOf(std::optional<std::vector<std::int32_t>>()), {'j'}},
      {"empty list", TermOf(std::vector<std::int32_t>()), {'l', 0, 0, 0, 0, 'j'}},
      {"int list", TermOf(std::vector<std::int32_t>{1, 300}), {'l', 0, 0, 0, 2, 'a', 1, 'b', 0, 0, 1, 0x2C, 'j'}},
      {"none nested message", TermOf(std::shared_ptr<Inner>()), {'d', 0, 1, 'n'}},
      {"none element of a message list", TermOf(std::vector<std::shared_ptr<Inner>>{nullptr}),
       {'l', 0, 0, 0, 1, 'd', 0, 1, 'n', 'j'}},
      {"pair", TermOf(std::pair<std::int32_t, std::int32_t>{1, 2}), {'h', 2, 'a', 1, 'a', 2}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.written, c.expected) << c.what;
}

// The arity is the id plus the fields, so two ints give 3. The version byte 0x83 appears only when
// asked for, and a nested message goes without it: Inner is just its arity, id 2, x and an empty
// text.
TEST_F(TermCodecTest, AWholeMessageCarriesTheVersionByteTheArityAndTheId) {
  TwoInts m;
  m.a = 1;
  m.b = 2;
  EXPECT_EQ(Written([&](ByteArray& bs) { m.EnCode(bs, true); }), (Bytes{0x83, 'h', 3, 'a', 7, 'a', 1, 'a', 2}));
  EXPECT_EQ(Written([&](ByteArray& bs) { m.EnCode(bs, false); }), (Bytes{'h', 3, 'a', 7, 'a', 1, 'a', 2}));
  Inner inner;
  inner.x = 9;
  auto nested = std::make_shared<Inner>(inner);
  EXPECT_EQ(TermOf(nested), (Bytes{'h', 3, 'a', 2, 'a', 9, 'k', 0, 0}));
}

// A value equal to its type's default is swapped for the attribute's on encoding: 0 is sent as 5
// and "" as "none", while 3 and "abc" pass unchanged. It follows that a field with the attribute
// cannot carry a real 0 or empty text.
TEST_F(TermCodecTest, TheAttributeDefaultReplacesOnlyTheTypeDefault) {
  struct Case {
    std::int32_t value;
    std::string text;
    std::int32_t sent;
    std::string textSent;
  };
  for (const Case& c : {Case{0, "", 5, "none"}, Case{3, "abc", 3, "abc"}}) {
    Every m;
    m.withDefault = c.value;
    m.textWithDefault = c.text;
    ByteArray bs;
    m.EnCode(bs, true);
    // Writing leaves the position at the end, so it goes back to the start before the same buffer
    // is decoded.
    bs.SetPostion(0);
    auto back = std::dynamic_pointer_cast<Every>(Factory::GetSocketData(bs, true));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->withDefault, c.sent) << c.value;
    EXPECT_EQ(back->textWithDefault, c.textSent) << c.value;
    EXPECT_EQ(back->i32, 0) << "fields without the attribute keep their type default";
  }
}

TEST_F(TermCodecTest, AClassWithoutAnIdLeavesItsPrefixAndLogsTheError) {
  // Empty maps leave TwoInts without an id. The version byte and the arity are written before the
  // lookup fails, and no field follows them.
  Factory::Init({}, {});
  TwoInts m;
  EXPECT_EQ(Written([&](ByteArray& bs) { m.EnCode(bs, true); }), (Bytes{0x83, 'h', 3}));
  EXPECT_TRUE(Logged("not get message:Test.TwoInts"));
}

// A class with a float field fails wherever its field table is first needed: asked for directly,
// through Init, or on encoding. EnCode needs the table before it writes, so the buffer stays
// empty.
TEST_F(TermCodecTest, RefusedClassesAreRefusedWhenTheirTableIsBuilt) {
  EXPECT_THROW(MessageFields::Of(*platform::Types::Of<WithFloat>()), platform::InvalidOperationException);
  EXPECT_THROW(Factory::Init({{9, platform::Types::Of<WithFloat>()}}, {}), platform::InvalidOperationException);
  WithFloat w;
  ByteArray bs;
  EXPECT_THROW(w.EnCode(bs, true), platform::InvalidOperationException);
  EXPECT_EQ(bs.Length(), 0);
  // Id 7 is TwoInts from SetUp. Finding it still there shows that the throwing Init did not
  // replace the maps halfway.
  EXPECT_EQ(Factory::AliasDict().count(7), 1u) << "a refused Init keeps the maps";
}

// Classes of 254 and 255 fields (one member under many names), registered once.
struct Widest : Message {
  // All the registered names point at this one member, so the field count grows without hundreds
  // of members.
  std::int32_t a = 0;
};
struct TooWide : Message {
  std::int32_t a = 0;
};
void RegisterWideClasses() {
  // The static local runs its initializer once per process, so calling this again, as in a
  // repeated test run, does not register the names twice.
  static const bool registered = [] {
    auto widest = MessageTypes::Register<Widest>("Test.Widest");
    for (int i = 0; i < 254; ++i) widest.Field("f" + std::to_string(i), &Widest::a);
    auto tooWide = MessageTypes::Register<TooWide>("Test.TooWide");
    for (int i = 0; i < 255; ++i) tooWide.Field("f" + std::to_string(i), &TooWide::a);
    return true;
  }();
  (void)registered;
}

// The arity is a single byte and counts the id as well, so 254 fields give 255, the largest value
// it holds; a 255th field would need 256.
TEST_F(TermCodecTest, AClassOfMoreThan254FieldsIsRefused) {
  RegisterWideClasses();
  EXPECT_EQ(MessageFields::Of(*platform::Types::Of<Widest>()).Fields().size(), 254u);
  EXPECT_THROW(MessageFields::Of(*platform::Types::Of<TooWide>()), platform::InvalidOperationException);
  // This replaces the standard maps, leaving Widest under id 50 as the only known class. Both
  // directions are given, since encoding looks up the id by type and decoding the type by id.
  Factory::Init({{50, platform::Types::Of<Widest>()}}, {{platform::Types::Of<Widest>(), 50}});
  Widest m;
  m.a = 1;
  const Bytes bytes = Written([&](ByteArray& bs) { m.EnCode(bs, false); });
  // Four bytes of head ('h', 255, 'a', 50) and two for each field holding 1: 4 + 508 = 512.
  ASSERT_EQ(bytes.size(), 4u + 254u * 2u);
  EXPECT_EQ(bytes[1], 255) << "the arity counts the id";
  auto back = Decode<Widest>(bytes, false);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->a, 1);
}

TEST_F(TermCodecTest, DecodingWithAndWithoutTheSkippedByte) {
  // Id 7 picks TwoInts, and the two terms after it fill a and b in field order.
  const Bytes body = {'h', 3, 'a', 7, 'a', 1, 'a', 2};
  auto plain = Decode<TwoInts>(body, false);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->a, 1);
  EXPECT_EQ(plain->b, 2);
  Bytes versioned = body;
  versioned.insert(versioned.begin(), 0x99);  // whatever the first byte is
  auto skipped = Decode<TwoInts>(versioned, true);
  ASSERT_NE(skipped, nullptr);
  EXPECT_EQ(skipped->b, 2);
  // An id sent as an int32 term.
  auto wide = Decode<TwoInts>({'h', 3, 'b', 0, 0, 0, 7, 'a', 1, 'a', 2}, false);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->a, 1);
}

// None of these inputs throws; the caller just gets null. In the first, the position stops at 4,
// after 'h', the arity and the two-byte id term. In the second it stops at 5: the tag, two length
// bytes and the two letters of the atom.
TEST_F(TermCodecTest, AnUnknownIdOrALeadingAtomGivesNone) {
  ByteArray unknown = Over({'h', 3, 'a', 8, 'a', 1, 'a', 2});
  EXPECT_EQ(Factory::GetSocketData(unknown, false), nullptr);
  EXPECT_TRUE(Logged("not found:8"));
  EXPECT_EQ(unknown.Postion(), 4) << "the fields stay unread";
  ByteArray atom = Over({'d', 0, 2, 'o', 'k', 'a', 1});
  EXPECT_EQ(Factory::GetSocketData(atom, false), nullptr);
  EXPECT_EQ(atom.Postion(), 5) << "the atom is read";
  // A leading term that is neither a tuple nor an atom also gives null.
  ByteArray other = Over({'a', 1});
  EXPECT_EQ(Factory::GetSocketData(other, false), nullptr);
}

// One field of Every sent in the server's other forms.
struct DecodeCase {
  const char* what;
  Bytes term;
  // Checks the whole decoded message, so a case can look at whichever member its term fills.
  std::function<bool(const Every&)> holds;
};

// Builds a complete message around one term under test, so that a decoder which misreads that term
// also loses its place in the fields after it. The list must follow the field order of Every
// exactly, as `index` counts in it: 0 is i32, 3 text, 6 ints, 12 intPair. An index of 19 or more
// replaces nothing.
Bytes EveryWith(std::size_t index, const Bytes& term) {
  // Every's fields in order, all sent as their smallest term, with field `index` replaced.
  const std::vector<Bytes> smallest = {
      {'a', 0}, {'a', 0}, {'a', 0}, {'j'}, {'j'}, {'d', 0, 1, 'n'}, {'j'}, {'j'}, {'j'}, {'j'},
      {'j'}, {'j'}, {'j'}, {'j'}, {'j'}, {'j'}, {'j'}, {'a', 0}, {'j'}};
  // There are 19 fields, so the arity is 20; 3 is the id of Every.
  Bytes out = {'h', static_cast<std::uint8_t>(smallest.size() + 1), 'a', 3};
  for (std::size_t i = 0; i < smallest.size(); ++i) {
    const Bytes& t = i == index ? term : smallest[i];
    out.insert(out.end(), t.begin(), t.end());
  }
  return out;
}

// The first number of each case is the field's index for EveryWith. A tag the field does not
// expect gives the type's default and no error, as 'j' does for a bool or an int32. In the small
// big, a 1 in the fifth digit is 256^4 = 4294967296; the large big has a four-byte count, here one
// digit, then sign 1 and 9, which makes -9. Byte 200 stays 200, so bytes are read unsigned. In the
// message list the count is 2, but only the Inner with x 4 is kept.
TEST_F(TermCodecTest, DecodeVariantsOfTheServer) {
  const std::vector<std::pair<std::size_t, DecodeCase>> cases = {
      {2, {"bool from a byte", {'a', 7}, [](const Every& m) { return m.flag; }}},
      {2, {"bool from the atom true", {'d', 0, 4, 't', 'r', 'u', 'e'}, [](const Every& m) { return m.flag; }}},
      {2, {"bool from the atom false", {'d', 0, 5, 'f', 'a', 'l', 's', 'e'}, [](const Every& m) { return !m.flag; }}},
      {2, {"bool from another tag", {'j'}, [](const Every& m) { return !m.flag; }}},
      {6, {"int list from bytes", {'k', 0, 3, 1, 2, 3}, [](const Every& m) { return m.ints == std::vector<int>{1, 2, 3}; }}},
      {7, {"long list from bytes", {'k', 0, 1, 200},
           [](const Every& m) { return m.maybeLongs == std::vector<std::int64_t>{200}; }}},
      {3, {"text from a binary", {'m', 0, 0, 0, 2, 'h', 'i'}, [](const Every& m) { return m.text == "hi"; }}},
      {3, {"text from nil", {'j'}, [](const Every& m) { return m.text.empty(); }}},
      {4, {"optional text from a string", {'k', 0, 1, 'x'}, [](const Every& m) { return m.maybeText == "x"; }}},
      {1, {"int64 from a small big", {'n', 5, 0, 0, 0, 0, 0, 1},
           [](const Every& m) { return m.i64 == 4294967296LL; }}},
      {1, {"int64 from a large big", {'o', 0, 0, 0, 1, 1, 9}, [](const Every& m) { return m.i64 == -9; }}},
      {1, {"int64 from a negative int32", {'b', 0xFF, 0xFF, 0xFF, 0xFE}, [](const Every& m) { return m.i64 == -2; }}},
      {1, {"int64 from a byte", {'a', 200}, [](const Every& m) { return m.i64 == 200; }}},
      {0, {"int32 from another tag", {'j'}, [](const Every& m) { return m.i32 == 0; }}},
      {10, {"a none element is dropped", {'l', 0, 0, 0, 2, 'd', 0, 1, 'n', 'h', 3, 'a', 2, 'a', 4, 'j', 'j'},
            [](const Every& m) { return m.inners.size() == 1 && m.inners[0]->x == 4; }}},
  };
  for (const auto& [index, c] : cases) {
    auto m = Decode<Every>(EveryWith(index, c.term), false);
    ASSERT_NE(m, nullptr) << c.what;
    EXPECT_TRUE(c.holds(*m)) << c.what;
  }
}

TEST_F(TermCodecTest, PairsAndTheirListsDecode) {
  // The second element uses the four-byte form: 0, 0, 1, 0 is 256.
  const Bytes intPair = {'h', 2, 'a', 1, 'b', 0, 0, 1, 0};
  const Bytes textPair = {'h', 2, 'a', 2, 'm', 0, 0, 0, 1, 'z'};
  // The list of the pair may come as a byte string, here two bytes that become the ints 4 and 5.
  const Bytes intListPair = {'h', 2, 'a', 3, 'k', 0, 2, 4, 5};
  const Bytes emptyIntListPair = {'h', 2, 'a', 4, 'l', 0, 0, 0, 0, 'j'};
  const Bytes textListPair = {'h', 2, 'a', 5, 'l', 0, 0, 0, 1, 'k', 0, 1, 'q', 'j'};
  auto m1 = Decode<Every>(EveryWith(12, intPair), false);
  ASSERT_NE(m1, nullptr);
  EXPECT_EQ(m1->intPair, (std::pair<std::int32_t, std::int32_t>{1, 256}));
  auto m2 = Decode<Every>(EveryWith(13, textPair), false);
  EXPECT_EQ(m2->textPair, (std::pair<std::int32_t, std::string>{2, "z"}));
  auto m3 = Decode<Every>(EveryWith(14, intListPair), false);
  EXPECT_EQ(m3->intListPair.first, 3);
  EXPECT_EQ(m3->intListPair.second, (std::vector<std::int32_t>{4, 5}));
  auto m4 = Decode<Every>(EveryWith(14, emptyIntListPair), false);
  EXPECT_EQ(m4->intListPair.first, 4);
  EXPECT_FALSE(m4->intListPair.second.has_value()) << "an empty list of a pair is none";
  auto m5 = Decode<Every>(EveryWith(15, textListPair), false);
  EXPECT_EQ(m5->textListPair.second, (std::vector<std::string>{"q"}));
  auto m6 = Decode<Every>(EveryWith(12, {'j'}), false);
  EXPECT_EQ(m6->intPair, (std::pair<std::int32_t, std::int32_t>{0, 0})) << "a none pair leaves zeros";

  // The list reader called on its own also turns an empty list into none.
  ByteArray empty = Over({'l', 0, 0, 0, 0, 'j'});
  DecodeState state;
  EXPECT_FALSE(TermReader::ReadIntList(empty, state).has_value());
}

// The values sit where the written form changes: 255 and 256 lie on either side of the one-byte
// int, and the int64 limits need the big form. maybeText is present but empty and must come back
// present. Inner is held both by inner and by the first place of inners, so it is written twice.
// The two fields with an attribute default get other values, which must pass untouched.
TEST_F(TermCodecTest, EveryFieldTypeRoundTrips) {
  Every m;
  m.i32 = -70000;
  m.i64 = std::numeric_limits<std::int64_t>::min();
  m.flag = true;
  m.text = "文本";
  m.maybeText = "";
  m.inner = std::make_shared<Inner>();
  m.inner->x = 300;
  m.inner->s = "in";
  m.ints = {0, 255, 256, -1};
  m.maybeLongs = std::vector<std::int64_t>{std::numeric_limits<std::int64_t>::max(), -5};
  m.flags = {true, false, true};
  m.texts = {"", "a"};
  auto second = std::make_shared<Inner>();
  second->x = 1;
  m.inners = {m.inner, second};
  m.table = {{1}, {}, {2, 3}};
  m.intPair = {7, -7};
  m.textPair = {8, "eight"};
  m.intListPair = {9, std::vector<std::int32_t>{9, 99}};
  m.textListPair = {10, std::vector<std::string>{"x", "y"}};
  m.pairs = {{1, 2}, {3, 4}};
  m.withDefault = 12;
  m.textWithDefault = "set";
  ByteArray bs;
  m.EnCode(bs, true);
  bs.SetPostion(0);
  auto back = std::dynamic_pointer_cast<Every>(Factory::GetSocketData(bs, true));
  ASSERT_NE(back, nullptr);
  // Equal fields alone would not show bytes left over at the end, so the position is checked too.
  EXPECT_EQ(bs.Postion(), bs.Length()) << "every byte read";
  EXPECT_EQ(back->i32, m.i32);
  EXPECT_EQ(back->i64, m.i64);
  EXPECT_EQ(back->flag, m.flag);
  EXPECT_EQ(back->text, m.text);
  EXPECT_EQ(back->maybeText, m.maybeText);
  ASSERT_NE(back->inner, nullptr);
  EXPECT_EQ(back->inner->x, 300);
  EXPECT_EQ(back->inner->s, "in");
  EXPECT_EQ(back->ints, m.ints);
  EXPECT_EQ(back->maybeLongs, m.maybeLongs);
  EXPECT_EQ(back->flags, m.flags);
  EXPECT_EQ(back->texts, m.texts);
  ASSERT_EQ(back->inners.size(), 2u);
  EXPECT_EQ(back->inners[1]->x, 1);
  EXPECT_EQ(back->table, m.table);
  EXPECT_EQ(back->intPair, m.intPair);
  EXPECT_EQ(back->textPair, m.textPair);
  EXPECT_EQ(back->intListPair, m.intListPair);
  EXPECT_EQ(back->textListPair, m.textListPair);
  EXPECT_EQ(back->pairs, m.pairs);
  EXPECT_EQ(back->withDefault, 12);
  EXPECT_EQ(back->textWithDefault, "set");
}

// The second field arrives as 'j', character code 106, where an int is expected. That is logged
// with the code, yet the message still decodes. TearDown switches the logging off again.
TEST_F(TermCodecTest, DecodedFieldsAreLoggedWhenAsked) {
  Factory::SetIsLog(true);
  auto m = Decode<TwoInts>({'h', 3, 'a', 7, 'a', 1, 'j'}, false);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(Logged("属性名：a 属性类型:Int32 值:1"));
  EXPECT_TRUE(Logged("读取后端数据时ReadInt时出错->flag:106"));
}

struct BadCase {
  const char* what;
  Bytes bytes;
  // True when the case must end in EndOfStreamException, false for DecodingException.
  bool endOfData;  // else a decoding error
};

TEST_F(TermCodecTest, BadBytesFailWithTheEndOfDataOrADecodingError) {
  // Counts are read as signed: 0xFFFFFFFE is -2 and 0x8000 is -32768, and both must fail like a
  // count that runs past the data. For the big integers, size 2^63 is one too many when positive;
  // with the sign set it would just fit, so the negative case adds 1 in the lowest digit. A byte
  // string can stand for a list of ints only, so for texts, bools, messages and pairs it is a
  // decoding error.
  const std::vector<BadCase> cases = {
      {"empty", {}, true},
      {"cut in the id", {'h', 3, 'b', 0, 0}, true},
      {"cut in a field", {'h', 3, 'a', 7, 'a'}, true},
      {"a list count past the end", EveryWith(6, {'l', 0x7F, 0xFF, 0xFF, 0xFF}), true},
      {"a negative list count", EveryWith(6, {'l', 0xFF, 0xFF, 0xFF, 0xFE}), true},
      {"a byte list past the end", EveryWith(6, {'k', 0x10, 0}), true},
      {"a negative byte list", EveryWith(6, {'k', 0x80, 0}), true},
      {"a binary past the end", EveryWith(3, {'m', 0, 0, 0, 9, 'a'}), true},
      {"an atom past the end", EveryWith(2, {'d', 0, 9, 't'}), true},
      {"a big integer past the end", EveryWith(1, {'o', 0xFF, 0xFF, 0xFF, 0xFF, 0}), true},
      {"a big integer of 9 digits", EveryWith(1, {'n', 9, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}), false},
      {"a big integer above int64", EveryWith(1, {'n', 8, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}), false},
      {"a big integer below int64", EveryWith(1, {'n', 8, 1, 1, 0, 0, 0, 0, 0, 0, 0x80}), false},
      {"a byte list of texts", EveryWith(9, {'k', 0, 1, 'x'}), false},
      {"a byte list of bools", EveryWith(8, {'k', 0, 1, 1}), false},
      {"a byte list of messages", EveryWith(10, {'k', 0, 1, 1}), false},
      {"a byte list of pairs", EveryWith(16, {'k', 0, 1, 1}), false},
      {"a message of another class", EveryWith(5, {'h', 3, 'a', 7, 'a', 1, 'a', 2}), false},
      {"invalid UTF-8", EveryWith(3, {'k', 0, 1, 0xFF}), false},
  };
  // An exception of another type is not caught here and fails the test. After either expected one,
  // the position must still lie within the data.
  for (const auto& c : cases) {
    ByteArray bs = Over(c.bytes);
    try {
      Factory::GetSocketData(bs, false);
      ADD_FAILURE() << c.what << ": decoded";
    } catch (const platform::EndOfStreamException&) {
      EXPECT_TRUE(c.endOfData) << c.what;
    } catch (const platform::DecodingException&) {
      EXPECT_FALSE(c.endOfData) << c.what;
    }
    EXPECT_LE(bs.Postion(), bs.Length()) << c.what;
  }
}

TEST_F(TermCodecTest, NestingDeeperThanTheBoundFailsWithADecodingError) {
  // Each level is a message of id 4 with the value 1, whose last field is the next level; the atom
  // n closes the innermost. Depth 2 makes 2 * 6 + 4 = 16 bytes.
  auto chain = [](int depth) {
    Bytes out;
    for (int i = 0; i < depth; ++i) out.insert(out.end(), {'h', 3, 'a', 4, 'a', 1});
    out.insert(out.end(), {'d', 0, 1, 'n'});
    return out;
  };
  // 256 levels still decode. The 100000 below must be stopped by the depth bound and not by
  // running out of stack.
  ByteArray fine = Over(chain(256));
  EXPECT_NE(Factory::GetSocketData(fine, false), nullptr);
  ByteArray deep = Over(chain(100000));
  EXPECT_THROW(Factory::GetSocketData(deep, false), platform::DecodingException);
  // A message holding itself cannot be encoded.
  auto loop = std::make_shared<Node>();
  // Encoding follows the cycle until the depth bound stops it, and reports it with the same
  // exception type as decoding.
  loop->next = loop;
  ByteArray bs;
  EXPECT_THROW(loop->EnCode(bs, false), platform::DecodingException);
  // The node owns itself through next, so without this its reference count would not reach zero
  // and it would leak.
  loop->next = nullptr;
}

}  // namespace
}  // namespace kova::testing
