// The term codec on a 20-field message (8 int32, 5 int64, 5 texts, a list of 10 int32, a nested
// message), encoded and decoded through the type registry's field table, against a hand-written
// encoder and decoder of the same layout on ByteArray, in the same run: messages per second.
// The two encoders write the same bytes (checked before the run).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/byte_array.h"
#include "runtime/net/factory.h"
#include "term_messages/term_messages.h"

namespace {

using kova::ByteArray;
using kova::testing::Inner;
using kova::testing::Twenty;
namespace net = kova::Com::KvEngine::Net;

// Values 0 to 255 take the short form, tag 'a' and one byte: 200 goes out as 'a', 200. Anything
// else, such as 256 or -1, goes as 'b' and an int32. The ranges here and in PutLong must match the
// codec's, or the byte comparison in Message() aborts the program.
void PutInt(ByteArray& bs, std::int32_t v) {
  if (v >= 0 && v <= 255) {
    bs.WriteByte('a');
    bs.WriteByte(static_cast<std::uint8_t>(v));
  } else {
    bs.WriteByte('b');
    bs.WriteInt32(v);
  }
}
// There is no one-byte form here: 5 goes out as 'b' and an int32, where PutInt would use 'a'. Both
// bounds are exclusive, so 2147483647 and -2147483647 already take the 'n' form although they
// would fit an int32.
void PutLong(ByteArray& bs, std::int64_t v) {
  if (v > -2147483647LL && v < 2147483647LL) {
    bs.WriteByte('b');
    bs.WriteInt32(static_cast<std::int32_t>(v));
  } else {
    bs.WriteByte('n');
    bs.WriteLong(v);
  }
}
void PutText(ByteArray& bs, const std::string& v) {
  bs.WriteByte('k');
  bs.WriteUtf(v);
}

// Field order is the wire order, and HandDecode reads it back by position alone. m.nested must be
// set, as it is dereferenced unchecked.
void HandEncode(const Twenty& m, ByteArray& bs) {
  bs.WriteByte(131);
  bs.WriteByte('h');
  // The id counts as an element: 1 + 8 ints + 5 longs + 5 texts + the list + the nested message =
  // 21. The nested tuple's 3 is likewise its id, x and s.
  bs.WriteByte(21);
  PutInt(bs, 20);
  for (std::int32_t v : {m.i0, m.i1, m.i2, m.i3, m.i4, m.i5, m.i6, m.i7}) PutInt(bs, v);
  for (std::int64_t v : {m.l0, m.l1, m.l2, m.l3, m.l4}) PutLong(bs, v);
  for (const std::string* t : {&m.t0, &m.t1, &m.t2, &m.t3, &m.t4}) PutText(bs, *t);
  bs.WriteByte('l');
  bs.WriteInt32(static_cast<std::int32_t>(m.list.size()));
  for (std::int32_t v : m.list) PutInt(bs, v);
  // Closes the list; the count written before the elements leaves this byte out.
  bs.WriteByte('j');
  bs.WriteByte('h');
  bs.WriteByte(3);
  PutInt(bs, 2);
  PutInt(bs, m.nested->x);
  PutText(bs, m.nested->s);
}

// Consumes the tag first, then the payload it announces; an unknown tag yields 0 with nothing more
// read.
std::int32_t GetInt(ByteArray& bs) {
  const std::uint8_t tag = bs.ReadByte();
  return tag == 'a' ? bs.ReadByte() : tag == 'b' ? bs.ReadInt() : 0;
}
std::int64_t GetLong(ByteArray& bs) {
  const std::uint8_t tag = bs.ReadByte();
  if (tag == 'b') return bs.ReadInt();
  if (tag == 'n') return bs.ReadLong(true);
  return tag == 'a' ? bs.ReadByte() : 0;
}
std::string GetText(ByteArray& bs) { return bs.ReadByte() == 'k' ? bs.ReadUtf() : std::string(); }

// Header, arity and id are skipped unchecked, so the input must be an encoded Twenty.
std::shared_ptr<Twenty> HandDecode(ByteArray& bs) {
  bs.ReadByte();  // version
  bs.ReadByte();  // 'h'
  bs.ReadByte();  // arity
  GetInt(bs);     // id
  auto m = std::make_shared<Twenty>();
  for (std::int32_t* v : {&m->i0, &m->i1, &m->i2, &m->i3, &m->i4, &m->i5, &m->i6, &m->i7}) *v = GetInt(bs);
  for (std::int64_t* v : {&m->l0, &m->l1, &m->l2, &m->l3, &m->l4}) *v = GetLong(bs);
  for (std::string* t : {&m->t0, &m->t1, &m->t2, &m->t3, &m->t4}) *t = GetText(bs);
  if (bs.ReadByte() == 'l') {
    const std::int32_t count = bs.ReadInt();
    // Each element takes at least its tag byte, so a count above the bytes left cannot be true;
    // stopping here keeps a corrupt count from driving the loop.
    if (count < 0 || count > bs.Length() - bs.Postion()) std::abort();
    for (std::int32_t i = 0; i < count; ++i) m->list.push_back(GetInt(bs));
    // Steps over the closing 'j', so that the next read meets the nested message's tag.
    bs.ReadByte();
  }
  if (bs.ReadByte() == 'h') {
    bs.ReadByte();
    GetInt(bs);
    m->nested = std::make_shared<Inner>();
    m->nested->x = GetInt(bs);
    m->nested->s = GetText(bs);
  }
  return m;
}

// Cut to Length(), so that spare room in the buffer enters neither the comparison nor the
// decoders' input.
std::vector<std::uint8_t> Bytes(const ByteArray& bs) {
  std::vector<std::uint8_t> bytes = bs.BufferArray();
  bytes.resize(bs.Length());
  return bytes;
}

// Built once, on the first call. The benchmarks call it, directly or through Encoded(), ahead of
// their timed loops, so registration and the check are not measured.
const Twenty& Message() {
  static const Twenty m = [] {
    kova::testing::UseTermMessages();
    Twenty made = kova::testing::MakeTwenty();
    ByteArray codec, hand;
    made.EnCode(codec, true);
    HandEncode(made, hand);
    if (Bytes(codec) != Bytes(hand)) {
      std::fputs("the hand-written encoder writes other bytes than the codec\n", stderr);
      std::abort();
    }
    return made;
  }();
  return m;
}

// A fresh ByteArray per iteration puts buffer set-up into the time, equally for both encoders.
void BM_EncodeCodec(benchmark::State& state) {
  const Twenty& m = Message();
  for (auto _ : state) {
    ByteArray bs;
    m.EnCode(bs, true);
    benchmark::DoNotOptimize(bs.Length());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeCodec);

void BM_EncodeHandWritten(benchmark::State& state) {
  const Twenty& m = Message();
  for (auto _ : state) {
    ByteArray bs;
    HandEncode(m, bs);
    benchmark::DoNotOptimize(bs.Length());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EncodeHandWritten);

// Both decoders read these codec-written bytes.
std::shared_ptr<kova::platform::Bytes> Encoded() {
  ByteArray bs;
  Message().EnCode(bs, true);
  return std::make_shared<kova::platform::Bytes>(Bytes(bs));
}

// GetSocketData is handed no message type, whereas HandDecode is written for Twenty alone.
void BM_DecodeCodec(benchmark::State& state) {
  const auto bytes = Encoded();
  for (auto _ : state) {
    ByteArray bs(bytes);
    auto m = net::Factory::GetSocketData(bs, true);
    benchmark::DoNotOptimize(m.get());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeCodec);

void BM_DecodeHandWritten(benchmark::State& state) {
  const auto bytes = Encoded();
  for (auto _ : state) {
    ByteArray bs(bytes);
    auto m = HandDecode(bs);
    benchmark::DoNotOptimize(m.get());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeHandWritten);

}  // namespace

BENCHMARK_MAIN();
