// JpgEncoder: the console's own baseline JPEG encoder (JFIF, three components at full
// resolution, one interleaved scan, the standard Huffman tables, float DCT). One encoder encodes
// one image: build it, call DoEncoding (synchronous), then GetBytes. Samples, the DCT and the
// divisors are single precision and the file is compiled without contraction, so a picture
// always gives the same bytes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "debugtools/console/bit_string.h"
#include "debugtools/console/bitmap_data.h"
#include "debugtools/console/byte_array_tool.h"

namespace kova::Assets::Script::Module::DebugConsole {

class JpgEncoder {
 public:
  // Quality: below 1 (NaN too) counts as 1, above 100 as 100. The picture's own rules (sides
  // 1..65,535, enough pixels) raise ArgumentException here, before anything is encoded.
  JpgEncoder(const platform::Texture2D& texture, float quality);
  JpgEncoder(std::vector<platform::Color> pixels, int width, int height, float quality);

  // Builds the tables, encodes, sets isDone and drops the picture; a second call finds no
  // picture and does nothing (the file stays).
  void DoEncoding();
  // The file once DoEncoding has finished; a single zero byte before that.
  std::vector<std::uint8_t> GetBytes() const;

  static const std::array<int, 64> zigZag;
  bool isDone = false;
  int sf = 0;  // quality scale factor, 5000/q below 50, else 200 - 2q

 private:
  friend struct JpgEncoderTestPeer;

  void InitQuantTables(int scale);
  void InitHuffmanTbl();
  void InitCategoryfloat();
  void Encode();
  void WriteBits(const BitString& bs);
  // A Huffman code followed by a coefficient's additional bits, as one run.
  void WriteCoded(const BitString& code, const BitString& bits);
  // The current byte filled with 1-bits: a whole byte of them when it is empty.
  void WriteFill();
  void WriteWord(int value);
  void WriteHeaders();
  void LoadBlocks(int xpos, int ypos);
  int ProcessDu(std::array<float, 64>& cdu, const std::array<float, 64>& fdtbl, int dc,
                const std::array<BitString, 256>& htdc, const std::array<BitString, 256>& htac);

  std::array<int, 64> _yTable{};
  std::array<int, 64> _uvTable{};
  std::array<float, 64> _fdtblY{};
  std::array<float, 64> _fdtblUv{};
  std::array<BitString, 256> _ydcHt{};
  std::array<BitString, 256> _uvdcHt{};
  std::array<BitString, 256> _yacHt{};
  std::array<BitString, 256> _uvacHt{};
  std::vector<BitString> _bitcode;
  std::vector<int> _category;
  int _bytenew = 0;
  int _bytepos = 7;
  ByteArrayTool byteout;
  std::array<int, 64> _du{};
  std::array<float, 64> _ydu{};
  std::array<float, 64> _udu{};
  std::array<float, 64> _vdu{};
  std::unique_ptr<BitmapData> _image;
  float quality_;
};

}  // namespace kova::Assets::Script::Module::DebugConsole
