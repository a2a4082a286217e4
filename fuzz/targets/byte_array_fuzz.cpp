// ByteArray reads over outside bytes: the first byte of each step picks the read, the rest of
// the input is the buffer (a frame body as the socket hands it over).
#include <memory>

#include "foundation/byte_array.h"
#include "fuzz/fuzz_target.h"

KOVA_FUZZ_TARGET(byte_array) {
  if (size < 2) return;
  const std::size_t steps = std::min<std::size_t>(data[0], size - 1);
  auto bytes = std::make_shared<kova::platform::Bytes>(std::vector<std::uint8_t>(data + 1 + steps, data + size));
  kova::ByteArray ba(bytes);
  std::uint8_t into[64];
  for (std::size_t i = 0; i < steps; ++i) {
    const std::uint8_t op = data[1 + i];
    try {
      switch (op % 14) {
        case 0: ba.ReadByte(); break;
        case 1: ba.ReadShort(); break;
        case 2: ba.ReadInt(); break;
        case 3: ba.ReadFloat(); break;
        case 4: ba.ReadDouble(); break;
        case 5: ba.ReadUtf(); break;
        case 6: ba.ReadUtfBytes(op / 14); break;
        case 7: ba.ReadLong(true); break;
        case 8: ba.ReadLong(false); break;
        case 9: ba.ReadBytes(into, op % 8, op / 14 % 64); break;
        case 10: ba.Uncompress(); break;
        case 11: ba.SetPostion(op / 14); break;
        case 12: ba.ReadUnsignedInt(); break;
        case 13: ba.ReadBoolean(); break;
      }
    } catch (const kova::platform::Exception&) {
    }
  }
}
