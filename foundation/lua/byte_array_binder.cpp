// ByteArray for the scripts: the three constructors (empty, over a Bytes object it then shares,
// over a MemoryStream) and every public operation. Bytes that are only read (WriteBytes,
// CompressByte) take a string or a Bytes; fresh copies (BufferArray, CompressByte's result)
// come back as strings; Buffer and ReadBytes' destination are the shared Bytes. The stream type
// is bound only as far as the third constructor needs: made empty or over Bytes, its length,
// position and content.
#include <memory>
#include <span>

#include "foundation/byte_array.h"
#include "foundation/lua/binders.h"
#include "foundation/memory_stream.h"
#include "platform/lua.h"

namespace kova::foundation::lua {

using platform::Bytes;
namespace binding = platform::lua;

void BindByteArray(lua_State* L) {
  platform::DeclareClass<MemoryStream>("MemoryStream");
  binding::Class<MemoryStream>(L, "MemoryStream")
      .Constructor<>()
      .Constructor<std::shared_ptr<Bytes>>()
      .Property("Length", &MemoryStream::Length)
      .Property("Position", &MemoryStream::Position, &MemoryStream::SetPosition)
      .Method("ToArray", &MemoryStream::ToArray);

  using Read = std::span<const std::uint8_t>;
  platform::DeclareClass<ByteArray>("ByteArray");
  binding::Class<ByteArray>(L, "ByteArray")
      .Constructor<>()
      .Constructor<std::shared_ptr<Bytes>>()
      .Constructor<std::shared_ptr<MemoryStream>>()
      .Property("Length", &ByteArray::Length)
      .Property("Postion", &ByteArray::Postion, &ByteArray::SetPostion)
      .Property("Buffer", &ByteArray::Buffer)
      .Property("BufferArray", &ByteArray::BufferArray)
      .Method("Clear", &ByteArray::Clear)
      .Method("ReadBoolean", &ByteArray::ReadBoolean)
      .Method("WriteBoolean", &ByteArray::WriteBoolean)
      .Method("ReadByte", &ByteArray::ReadByte)
      .Method("ReadUnsignedByte", &ByteArray::ReadUnsignedByte)
      .Method("WriteByte", &ByteArray::WriteByte)
      .Method("ReadShort", &ByteArray::ReadShort)
      .Method("ReadUnsignedShort", &ByteArray::ReadUnsignedShort)
      .Method("WriteShort", &ByteArray::WriteShort)
      .Method("ReadInt", &ByteArray::ReadInt)
      .Method("ReadUnsignedInt", &ByteArray::ReadUnsignedInt)
      .Method("WriteInt32", &ByteArray::WriteInt32)
      .Method("WriteInt", &ByteArray::WriteInt)
      .Method("WriteUnsignedInt", &ByteArray::WriteUnsignedInt)
      .Method("ReadFloat", &ByteArray::ReadFloat)
      .Method("WriteFloat", &ByteArray::WriteFloat)
      .Method("ReadDouble", &ByteArray::ReadDouble)
      .Method("WriteDouble", &ByteArray::WriteDouble)
      .Method("ReadUtf", &ByteArray::ReadUtf)
      .Method("WriteUtf", &ByteArray::WriteUtf)
      .Method("ReadUtfBytes", &ByteArray::ReadUtfBytes)
      .Method("WriteUtfBytes", &ByteArray::WriteUtfBytes)
      .Method("ReadMultiByte", &ByteArray::ReadMultiByte)
      .Method("WriteMultiByte", &ByteArray::WriteMultiByte)
      .Method("WriteBytes", static_cast<void (ByteArray::*)(Read)>(&ByteArray::WriteBytes))
      .Method("WriteBytes", static_cast<void (ByteArray::*)(Read, std::int32_t, std::int32_t)>(&ByteArray::WriteBytes))
      .Method("ReadBytes", &ByteArray::ReadBytes)
      .Method("WriteLong", &ByteArray::WriteLong)
      .Method("WriteInt64", &ByteArray::WriteInt64)
      .Method("ReadLong", &ByteArray::ReadLong)
      .Method("ReadInt64", &ByteArray::ReadInt64)
      .Static("CompressByte", &ByteArray::CompressByte)
      .Static("DeCompressByte", &ByteArray::DeCompressByte)
      .Method("Compress", &ByteArray::Compress)
      .Method("Uncompress", &ByteArray::Uncompress);
}

}  // namespace kova::foundation::lua
