-- ByteArray through the binding: the byte layouts of its reads and writes, sharing with Bytes
-- and streams, compression, and the errors a script sees.
local check = require("support.check")

local function written(write)
  local ba = ByteArray.New()
  write(ba)
  return ba.BufferArray
end

local function over(hex)
  return ByteArray.New(Bytes.FromString(check.bytes(hex)))
end

check.cases("layout", {
  {name = "WriteInt32(1)", write = function(b) b:WriteInt32(1) end, bytes = "00 00 00 01"},
  {name = "WriteInt(-2)", write = function(b) b:WriteInt(-2) end, bytes = "FF FF FF FE"},
  {name = "WriteUnsignedInt", write = function(b) b:WriteUnsignedInt(4294967294) end, bytes = "FF FF FF FE"},
  {name = "WriteShort(70000)", write = function(b) b:WriteShort(70000) end, bytes = "11 70"},
  {name = "WriteByte", write = function(b) b:WriteByte(200) end, bytes = "C8"},
  {name = "WriteBoolean", write = function(b) b:WriteBoolean(true); b:WriteBoolean(false) end, bytes = "01 00"},
  {name = "WriteFloat(1.5)", write = function(b) b:WriteFloat(1.5) end, bytes = "3F C0 00 00"},
  {name = "WriteDouble(1.0)", write = function(b) b:WriteDouble(1.0) end, bytes = "3F F0 00 00 00 00 00 00"},
  {name = "WriteUtf('')", write = function(b) b:WriteUtf("") end, bytes = "00 00"},
  {name = "WriteUtf(nil)", write = function(b) b:WriteUtf(nil) end, bytes = "00 00"},
  {name = "WriteUtf('ab')", write = function(b) b:WriteUtf("ab") end, bytes = "00 02 61 62"},
  {name = "WriteUtf 3 Chinese", write = function(b) b:WriteUtf("中文字") end,
   bytes = "00 09 E4 B8 AD E6 96 87 E5 AD 97"},
  {name = "WriteUtfBytes", write = function(b) b:WriteUtfBytes("hi") end, bytes = "68 69"},
  {name = "WriteMultiByte", write = function(b) b:WriteMultiByte("é", "gb2312") end, bytes = "C3 A9"},
  {name = "WriteBytes(string)", write = function(b) b:WriteBytes("\1\2\3") end, bytes = "01 02 03"},
  {name = "WriteBytes(Bytes, 1, 2)", write = function(b) b:WriteBytes(Bytes.FromString("\1\2\3"), 1, 2) end,
   bytes = "02 03"},
  {name = "WriteLong(1)", write = function(b) b:WriteLong(1) end, bytes = "01 00 01"},
  {name = "WriteLong(256)", write = function(b) b:WriteLong(256) end, bytes = "02 00 00 01"},
  {name = "WriteLong(-1)", write = function(b) b:WriteLong(-1) end, bytes = "01 01 01"},
  {name = "WriteLong(0)", write = function(b) b:WriteLong(0) end, bytes = "00 01"},
  {name = "WriteInt64(-2^63)", write = function(b) b:WriteInt64(-2 ^ 63) end,
   bytes = "08 01 00 00 00 00 00 00 00 80"},
}, function(case)
  check.hex("bytes", written(case.write), case.bytes)
end)

check.cases("read", {
  {name = "ReadInt", bytes = "FF FF FF FE", read = function(b) return b:ReadInt() end, want = -2},
  {name = "ReadUnsignedInt", bytes = "FF FF FF FE", read = function(b) return b:ReadUnsignedInt() end,
   want = 4294967294},
  {name = "ReadShort", bytes = "FF FE", read = function(b) return b:ReadShort() end, want = -2},
  {name = "ReadUnsignedShort", bytes = "FF FE", read = function(b) return b:ReadUnsignedShort() end, want = 65534},
  {name = "ReadByte", bytes = "FE", read = function(b) return b:ReadByte() end, want = 254},
  {name = "ReadBoolean", bytes = "07", read = function(b) return b:ReadBoolean() end, want = true},
  {name = "ReadDouble little-endian", bytes = "00 00 00 00 00 00 F0 3F", read = function(b) return b:ReadDouble() end,
   want = 1.0},
  {name = "ReadUtf empty", bytes = "00 00", read = function(b) return b:ReadUtf() end, want = ""},
  {name = "ReadUtfBytes short", bytes = "61 62 63 64", read = function(b) return b:ReadUtfBytes(10) end,
   want = "abcd"},
  {name = "ReadUtfBytes(0)", bytes = "61", read = function(b) return b:ReadUtfBytes(0) end, want = ""},
  {name = "ReadLong(false)", bytes = "00 00 00 01 00 05", read = function(b) return b:ReadLong(false) end, want = 5},
  {name = "ReadLong(true) zero", bytes = "00 01", read = function(b) return b:ReadLong(true) end, want = 0},
  {name = "ReadInt64 most negative", bytes = "08 01 00 00 00 00 00 00 00 80",
   read = function(b) return b:ReadInt64(true) end, want = "-9223372036854775808"},
  {name = "ReadInt64 positive", bytes = "02 00 00 01", read = function(b) return b:ReadInt64(true) end,
   want = "256"},
}, function(case)
  check.equal("value", case.read(over(case.bytes)), case.want)
end)

do  -- WriteDouble's big-endian bytes do not read back as 1.0: ReadDouble is little-endian
  local ba = ByteArray.New()
  ba:WriteDouble(1.0)
  ba.Postion = 0
  check.truthy("ReadDouble of WriteDouble", ba:ReadDouble() ~= 1.0)
end

do  -- a growable buffer's storage and its compression cover the capacity
  local ba = ByteArray.New()
  ba:WriteBytes("abc")
  check.equal("Length", ba.Length, 3)
  check.equal("Buffer length", ba.Buffer.Length, 256)
  ba:Compress()
  check.equal("Postion after Compress", ba.Postion, 0)
  local storage = "abc" .. string.rep("\0", 253)
  check.equal("compressed", ba.BufferArray, ByteArray.CompressByte(storage))
  check.hex("zlib header", ba.BufferArray:sub(1, 1), "78")
  ba:Uncompress()
  check.equal("Length after Uncompress", ba.Length, 256)
  check.equal("content after Uncompress", ba.BufferArray, storage)
  check.equal("DeCompressByte", ByteArray.DeCompressByte(ByteArray.CompressByte("hello")), "hello")
  check.raises("DeCompressByte of no zlib stream", function() ByteArray.DeCompressByte("not zlib") end,
               "ByteArray.DeCompressByte")
  local broken = ByteArray.New(Bytes.FromString("not zlib"))
  check.raises("Uncompress of no zlib stream", function() broken:Uncompress() end, "ByteArray.Uncompress")
  check.equal("Uncompress failed: unchanged", broken.BufferArray, "not zlib")
end

do  -- a position past the content zero-fills the gap on the next write
  local ba = ByteArray.New()
  ba:WriteByte(1)
  ba.Postion = 4
  ba:WriteByte(2)
  check.hex("gap", ba.BufferArray, "01 00 00 00 02")
  check.raises("negative Postion", function() ba.Postion = -1 end, "ByteArray.Postion")
end

do  -- over given Bytes: the array itself is the storage, and it does not grow
  local bytes = Bytes.FromString("\1\2\3")
  local ba = ByteArray.New(bytes)
  ba:WriteByte(9)
  check.equal("write seen in Bytes", bytes:Get(0), 9)
  bytes:Set(1, 8)
  check.equal("Bytes change seen by the buffer", ba:ReadByte(), 8)
  check.truthy("Buffer is the same Bytes", rawequal(ba.Buffer, bytes))
  ba.Postion = 3
  check.raises("write past a fixed end", function() ba:WriteByte(1) end, "ByteArray.WriteByte")
  check.equal("content unchanged", bytes:ToString(), "\9\8\3")
end

do  -- ReadBytes fills a shared Bytes at an offset, takes what remains, refuses a small one
  local ba = over("0A 0B 0C")
  local into = Bytes.New(5)
  check.equal("count read", ba:ReadBytes(into, 1, 10), 3)
  check.hex("filled", into, "00 0A 0B 0C 00")
  ba.Postion = 0
  check.raises("too small a destination", function() ba:ReadBytes(Bytes.New(2), 0, 3) end, "ByteArray.ReadBytes")
  check.equal("nothing read", ba.Postion, 0)
  check.raises("a string is no destination", function() ba:ReadBytes("abc", 0, 1) end,
               "bad argument #1 to 'ByteArray.ReadBytes' (Bytes expected, got string)")
end

do  -- the third constructor: over a memory stream it shares
  local stream = MemoryStream.New(Bytes.FromString("\0\0\0\5"))
  local ba = ByteArray.New(stream)
  check.equal("read through the stream", ba:ReadInt(), 5)
  check.equal("stream position moved", stream.Position, 4)
  local empty = MemoryStream.New()
  local grown = ByteArray.New(empty)
  grown:WriteShort(1)
  check.equal("stream content", empty:ToArray(), "\0\1")
end

check.cases("errors", {
  {name = "read past the end", bytes = "00 01", run = function(b) b:ReadInt() end, part = "ByteArray.ReadInt"},
  {name = "ReadUtf count over 32767", bytes = "80 00", run = function(b) b:ReadUtf() end, part = "ByteArray.ReadUtf"},
  {name = "ReadUtf of bad UTF-8", bytes = "00 02 C3 28", run = function(b) b:ReadUtf() end, part = "ByteArray.ReadUtf"},
  {name = "WriteMultiByte of nil", bytes = "", run = function(b) b:WriteMultiByte(nil, "utf-8") end,
   part = "ByteArray.WriteMultiByte"},
  {name = "after Clear", bytes = "00", run = function(b) b:Clear(); b:ReadByte() end, part = "ByteArray.ReadByte"},
  {name = "wrong argument type", bytes = "", run = function(b) b:WriteInt("x") end,
   part = "bad argument #1 to 'ByteArray.WriteInt' (number expected, got string)"},
}, function(case)
  check.raises("raises", function() case.run(over(case.bytes)) end, case.part)
end)

do  -- the read position after a failed read is the content's end
  local ba = over("00 01")
  pcall(ba.ReadInt, ba)
  check.equal("position at the end", ba.Postion, 2)
end
