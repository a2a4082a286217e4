// How each C++ type a message field may have is written and read as a term: int32, int64,
// bool, text (std::string, or std::optional<std::string> for a text that may be none), a
// message (std::shared_ptr of a class derived from Message; null is none), lists
// (std::vector, or std::optional<std::vector> for a list that may be none) of any of these, and
// the decode-side pairs std::pair<int32, V> with V int32, text or an optional list of int32 or
// text. TermOps is the type-erased form the field table keeps per field.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/byte_array.h"
#include "platform/core/exception.h"
#include "platform/reflection/value_conversion.h"
#include "runtime/net/factory.h"
#include "runtime/net/message.h"
#include "runtime/net/term_readers.h"
#include "runtime/net/term_tags.h"

namespace kova::Com::KvEngine::Net {

template <class T>
struct Term;  // defined for the codec's types only

template <class T>
concept TermType = requires { Term<T>::kHoldsByte; };

// Writes an int32 term: 'a' and the byte for 0 to 255, else 'b' and the int32.
inline void WriteIntTerm(std::int32_t v, ByteArray& bs) {
  if (v >= 0 && v <= 255) {
    bs.WriteByte(TermTag::kSmallInteger);
    bs.WriteByte(static_cast<std::uint8_t>(v));
  } else {
    bs.WriteByte(TermTag::kInteger);
    bs.WriteInt32(v);
  }
}

template <>
struct Term<std::int32_t> {
  static constexpr bool kHoldsByte = true;
  static void Write(std::int32_t v, ByteArray& bs) { WriteIntTerm(v, bs); }
  static bool Read(std::uint8_t tag, ByteArray& bs, std::int32_t& out, DecodeState& s) {
    out = TermReader::ReadInt(tag, bs, s.isLog);
    return true;
  }
  static bool IsTypeDefault(std::int32_t v) { return v == 0; }
  static std::string Text(std::int32_t v) { return std::to_string(v); }
};

template <>
struct Term<std::int64_t> {
  static constexpr bool kHoldsByte = true;
  static void Write(std::int64_t v, ByteArray& bs) {
    // Magnitudes below 2,147,483,647 go as an int32 term, the rest in the short big form.
    if (v > -2147483647LL && v < 2147483647LL) {
      bs.WriteByte(TermTag::kInteger);
      bs.WriteInt32(static_cast<std::int32_t>(v));
    } else {
      bs.WriteByte(TermTag::kSmallBig);
      bs.WriteLong(v);
    }
  }
  static bool Read(std::uint8_t tag, ByteArray& bs, std::int64_t& out, DecodeState& s) {
    out = TermReader::ReadLong(tag, bs, s.isLog);
    return true;
  }
  static bool IsTypeDefault(std::int64_t v) { return v == 0; }
  static std::string Text(std::int64_t v) { return std::to_string(v); }
};

template <>
struct Term<bool> {
  static constexpr bool kHoldsByte = false;
  static void Write(bool v, ByteArray& bs) {
    bs.WriteByte(TermTag::kSmallInteger);
    bs.WriteByte(v ? 1 : 0);
  }
  static bool Read(std::uint8_t tag, ByteArray& bs, bool& out, DecodeState& s) {
    out = TermReader::ReadBool(tag, bs, s.isLog);
    return true;
  }
  static bool IsTypeDefault(bool v) { return !v; }
  static std::string Text(bool v) { return v ? "True" : "False"; }
};

template <>
struct Term<std::string> {
  static constexpr bool kHoldsByte = false;
  static void Write(const std::string& v, ByteArray& bs) {
    bs.WriteByte(TermTag::kString);
    bs.WriteUtf(v);
  }
  static bool Read(std::uint8_t tag, ByteArray& bs, std::string& out, DecodeState& s) {
    out = TermReader::ReadString(tag, bs, s.isLog);
    return true;
  }
  static bool IsTypeDefault(const std::string& v) { return v.empty(); }
  static std::string Text(const std::string& v) { return v; }
};

// A text that may be none: none is written as the empty text and is never the type default.
template <>
struct Term<std::optional<std::string>> {
  static constexpr bool kHoldsByte = false;
  static void Write(const std::optional<std::string>& v, ByteArray& bs) { Term<std::string>::Write(v ? *v : std::string(), bs); }
  static bool Read(std::uint8_t tag, ByteArray& bs, std::optional<std::string>& out, DecodeState& s) {
    return Term<std::string>::Read(tag, bs, out.emplace(), s);
  }
  static bool IsTypeDefault(const std::optional<std::string>& v) { return v && v->empty(); }
  static std::string Text(const std::optional<std::string>& v) { return v ? *v : std::string(); }
};

template <class M>
  requires std::is_base_of_v<Message, M>
struct Term<std::shared_ptr<M>> {
  static constexpr bool kHoldsByte = false;
  static void Write(const std::shared_ptr<M>& v, ByteArray& bs) {
    if (v == nullptr) {
      bs.WriteByte(TermTag::kAtom);
      bs.WriteUtf("n");
    } else {
      v->EnCode(bs, false);
    }
  }
  static bool Read(std::uint8_t tag, ByteArray& bs, std::shared_ptr<M>& out, DecodeState& s) {
    out = nullptr;
    if (tag == TermTag::kAtom) {
      TermReader::ReadAtom(bs);
    } else if (tag == TermTag::kSmallTuple) {
      std::shared_ptr<Message> message = Factory::GetSocketData(bs, s);
      out = std::dynamic_pointer_cast<M>(message);
      if (message != nullptr && out == nullptr) throw platform::DecodingException("A message of another class in its place");
    } else if (s.isLog) {
      TermReader::LogString("", "", "读取后端数据时时出错->flag和baseType:" + std::to_string(tag) + "=Message");
    }
    return out != nullptr;
  }
  static std::string Text(const std::shared_ptr<M>&) { return "二进制"; }
};

template <TermType E>
struct Term<std::vector<E>> {
  static constexpr bool kHoldsByte = false;
  static void Write(const std::vector<E>& v, ByteArray& bs) {
    bs.WriteByte(TermTag::kList);
    bs.WriteInt32(static_cast<std::int32_t>(v.size()));
    for (const E& e : v) Term<E>::Write(e, bs);
    bs.WriteByte(TermTag::kNil);
  }
  static bool Read(std::uint8_t tag, ByteArray& bs, std::vector<E>& out, DecodeState& s) {
    out.clear();
    if (tag == TermTag::kString) {
      if constexpr (Term<E>::kHoldsByte) {
        const std::int32_t count = TermReader::ReadShortCount(bs);
        out.reserve(count);
        for (std::int32_t i = 0; i < count; ++i) out.push_back(static_cast<E>(bs.ReadByte()));
      } else {
        throw platform::DecodingException("A byte list for elements that cannot hold a byte");
      }
    } else if (tag == TermTag::kList) {
      const TermDepth depth(s.depth);
      const std::int32_t count = TermReader::ReadIntCount(bs);
      for (std::int32_t i = 0; i < count; ++i) {
        E e{};
        if (Term<E>::Read(bs.ReadByte(), bs, e, s)) out.push_back(std::move(e));  // none is dropped
      }
      bs.ReadByte();  // the tail
    } else if (tag != TermTag::kNil && s.isLog) {
      TermReader::LogString("", "", "不知道什么类型->flag" + std::to_string(tag));
    }
    return true;
  }
  static std::string Text(const std::vector<E>& v) { return "List:" + std::to_string(v.size()); }
};

// A list that may be none: none is written as the empty list's 'j'; a decoded list is never none.
template <TermType E>
struct Term<std::optional<std::vector<E>>> {
  static constexpr bool kHoldsByte = false;
  static void Write(const std::optional<std::vector<E>>& v, ByteArray& bs) {
    if (v) {
      Term<std::vector<E>>::Write(*v, bs);
    } else {
      bs.WriteByte(TermTag::kNil);
    }
  }
  static bool Read(std::uint8_t tag, ByteArray& bs, std::optional<std::vector<E>>& out, DecodeState& s) {
    return Term<std::vector<E>>::Read(tag, bs, out.emplace(), s);
  }
  static std::string Text(const std::optional<std::vector<E>>& v) { return v ? Term<std::vector<E>>::Text(*v) : "null"; }
};

// Pairs as the server sends them: a 2-tuple of an int32 key and its value. Written the same way.
template <class V>
  requires std::is_same_v<V, std::int32_t> || std::is_same_v<V, std::string> ||
           std::is_same_v<V, std::optional<std::vector<std::int32_t>>> ||
           std::is_same_v<V, std::optional<std::vector<std::string>>>
struct Term<std::pair<std::int32_t, V>> {
  static constexpr bool kHoldsByte = false;
  static void Write(const std::pair<std::int32_t, V>& v, ByteArray& bs) {
    bs.WriteByte(TermTag::kSmallTuple);
    bs.WriteByte(2);
    WriteIntTerm(v.first, bs);
    Term<V>::Write(v.second, bs);
  }
  static bool Read(std::uint8_t tag, ByteArray& bs, std::pair<std::int32_t, V>& out, DecodeState& s) {
    if (tag != TermTag::kSmallTuple) return false;
    const TermDepth depth(s.depth);
    bs.ReadByte();  // the arity
    out.first = TermReader::ReadInt(bs, s.isLog);
    if constexpr (std::is_same_v<V, std::int32_t>) {
      out.second = TermReader::ReadInt(bs, s.isLog);
    } else if constexpr (std::is_same_v<V, std::string>) {
      out.second = TermReader::ReadString(bs, s.isLog);
    } else if constexpr (std::is_same_v<V, std::optional<std::vector<std::int32_t>>>) {
      out.second = TermReader::ReadIntList(bs, s);
    } else {
      out.second = TermReader::ReadStrList(bs, s);
    }
    return true;
  }
  static std::string Text(const std::pair<std::int32_t, V>& v) { return "key:" + std::to_string(v.first); }
};

// One field type, type-erased for the field table. The attribute members are null for the
// types a PropertsAttribute does not apply to.
struct TermOps {
  void (*write)(const void* field, ByteArray& bs);
  // Reads the term after `tag` into the field; none leaves the type's zero.
  void (*read)(std::uint8_t tag, ByteArray& bs, void* field, DecodeState& s);
  bool (*isTypeDefault)(const void* field);
  void (*writeValue)(const platform::Value& value, ByteArray& bs);
  std::string (*text)(const void* field);
};

template <TermType T>
const TermOps& TermOpsOf() {
  static const TermOps ops = [] {
    TermOps o{};
    o.write = [](const void* f, ByteArray& bs) { Term<T>::Write(*static_cast<const T*>(f), bs); };
    o.read = [](std::uint8_t tag, ByteArray& bs, void* f, DecodeState& s) {
      T& field = *static_cast<T*>(f);
      if (!Term<T>::Read(tag, bs, field, s)) field = T{};
    };
    if constexpr (requires(const T& v) { Term<T>::IsTypeDefault(v); }) {
      o.isTypeDefault = [](const void* f) { return Term<T>::IsTypeDefault(*static_cast<const T*>(f)); };
      o.writeValue = [](const platform::Value& v, ByteArray& bs) { Term<T>::Write(platform::ConvertValue<T>(v), bs); };
    }
    o.text = [](const void* f) { return Term<T>::Text(*static_cast<const T*>(f)); };
    return o;
  }();
  return ops;
}

}  // namespace kova::Com::KvEngine::Net
