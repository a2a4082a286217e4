/*
 * Turns a picture into a complete JPEG file in memory. DoEncoding builds the Huffman, category and
 * quantiser tables, then Encode writes the headers and walks the picture in 8x8 blocks, left to
 * right and top to bottom. LoadBlocks splits each block into one brightness and two colour planes,
 * and ProcessDu transforms, quantises and codes each plane. The pending byte of the bit writer and
 * the last DC value of each plane carry over between blocks, so the order of blocks and planes is
 * part of the format.
 */
#include "debugtools/console/jpg_encoder.h"

#include <bit>
#include <cmath>
#include <numbers>

#include "debugtools/console/jpg_standard_tables.h"

namespace kova::Assets::Script::Module::DebugConsole {

namespace {

namespace T = JpgStandardTables;

constexpr int kValueOffset = 32767;  // _bitcode and _category are indexed by 32767 + value

float ClampQuality(float quality) {
  // Written as a negated test because NaN fails every comparison: it lands here, while `quality <
  // 1` would let it through.
  if (!(quality >= 1)) return 1;
  return quality > 100 ? 100 : quality;
}

// Quality 25 gives 200, 50 gives 100, 75 gives 50 and 100 gives 0. The clamp to at least 1 keeps
// the division defined.
int ScaleFactor(float q) { return q < 50 ? static_cast<int>(5000 / q) : static_cast<int>(200 - q * 2); }

// Round to nearest, ties to even; a coefficient is kept within the coded range (a sample far
// outside 0..1 would otherwise index past the category table), NaN becomes 0. Adding and taking
// away 1.5 * 2^23 rounds a float of magnitude below 2^22 in the current (nearest-even) mode,
// exactly as nearbyint does, without a library call (no fast-math here, so it is not folded).
int Quantise(float v) {
  if (!(v == v)) return 0;
  if (v >= kValueOffset) return kValueOffset;
  if (v <= -kValueOffset) return -kValueOffset;
  // Between 2^23 and 2^24 neighbouring floats are exactly 1 apart, so the addition drops the
  // fraction: 2.5 gives 2 and 3.5 gives 4.
  constexpr float kRounder = 12582912.0f;  // 1.5 * 2^23
  return static_cast<int>((v + kRounder) - kRounder);
}

// nrcodes[k] is the number of codes of length k; entry 0 is unused. Codes of one length are
// consecutive, and the counter doubles on the way to the next length. Two codes of length 2 and
// one of length 3 become 00, 01 and 100.
template <std::size_t N>
void ComputeHuffmanTbl(const std::array<std::uint8_t, 17>& nrcodes, const std::array<std::uint8_t, N>& values,
                       std::array<BitString, 256>& table) {
  int codevalue = 0;
  std::size_t pos = 0;
  for (int k = 1; k <= 16; ++k) {
    for (int j = 0; j < nrcodes[k]; ++j) table[values[pos++]] = BitString{k, codevalue++};
    codevalue *= 2;
  }
}

// The scaled forward DCT of Arai, Agui and Nakajima over the rows, then the columns.
void ForwardDct(std::array<float, 64>& data) {
  for (int pass = 0; pass < 2; ++pass) {
    const int step = pass == 0 ? 1 : 8;   // distance between the eight samples of one line
    const int next = pass == 0 ? 8 : 1;   // distance between lines
    for (int line = 0; line < 8; ++line) {
      float* d = data.data() + line * next;
      // All eight samples are read into the sums and differences before the first output is
      // stored, which lets the line be transformed in place.
      const float tmp0 = d[0] + d[7 * step], tmp7 = d[0] - d[7 * step];
      const float tmp1 = d[step] + d[6 * step], tmp6 = d[step] - d[6 * step];
      const float tmp2 = d[2 * step] + d[5 * step], tmp5 = d[2 * step] - d[5 * step];
      const float tmp3 = d[3 * step] + d[4 * step], tmp4 = d[3 * step] - d[4 * step];
      float tmp10 = tmp0 + tmp3;
      const float tmp13 = tmp0 - tmp3;
      float tmp11 = tmp1 + tmp2;
      float tmp12 = tmp1 - tmp2;
      d[0] = tmp10 + tmp11;
      d[4 * step] = tmp10 - tmp11;
      const float z1 = (tmp12 + tmp13) * 0.707106781f;
      d[2 * step] = tmp13 + z1;
      d[6 * step] = tmp13 - z1;
      // The sums above gave outputs 0, 2, 4 and 6; the differences from here on give 1, 3, 5 and
      // 7.
      tmp10 = tmp4 + tmp5;
      tmp11 = tmp5 + tmp6;
      tmp12 = tmp6 + tmp7;
      const float z5 = (tmp10 - tmp12) * 0.382683433f;
      const float z2 = 0.541196100f * tmp10 + z5;
      const float z4 = 1.306562965f * tmp12 + z5;
      const float z3 = tmp11 * 0.707106781f;
      const float z11 = tmp7 + z3;
      const float z13 = tmp7 - z3;
      d[5 * step] = z13 + z2;
      d[3 * step] = z13 - z2;
      d[step] = z11 + z4;
      d[7 * step] = z11 - z4;
    }
  }
}

}  // namespace

// Maps a row-ordered coefficient to its place in the file's scan order: entry 8 (row 1, column 0)
// is 2, so that coefficient comes third.
const std::array<int, 64> JpgEncoder::zigZag = {
    0,  1,  5,  6,  14, 15, 27, 28, 2,  4,  7,  13, 16, 26, 29, 42, 3,  8,  12, 17, 25, 30,
    41, 43, 9,  11, 18, 24, 31, 40, 44, 53, 10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38,
    46, 51, 55, 60, 21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63};

JpgEncoder::JpgEncoder(const platform::Texture2D& texture, float quality)
    : _image(std::make_unique<BitmapData>(texture)), quality_(ClampQuality(quality)) {
  // Uses the clamped member, not the argument, so the factor stays within 0 to 5000.
  sf = ScaleFactor(quality_);
}

JpgEncoder::JpgEncoder(std::vector<platform::Color> pixels, int width, int height, float quality)
    : _image(std::make_unique<BitmapData>(std::move(pixels), width, height)), quality_(ClampQuality(quality)) {
  sf = ScaleFactor(quality_);
}

// The tables have to exist before Encode reads them. isDone is set only after Encode returns, so
// an exception on the way leaves it false.
void JpgEncoder::DoEncoding() {
  if (!_image) return;
  isDone = false;
  InitHuffmanTbl();
  InitCategoryfloat();
  InitQuantTables(sf);
  Encode();
  isDone = true;
  _image.reset();
}

std::vector<std::uint8_t> JpgEncoder::GetBytes() const {
  if (!isDone) return {0};
  return byteout.GetAllBytes();
}

void JpgEncoder::InitQuantTables(int scale) {
  const auto quantise = [scale](int entry) {
    // An entry of 16 at scale 50 gives 850 / 100 = 8. The lower limit prevents a division by zero
    // below, as at scale 0, and the upper one fits the single byte per entry in the header.
    const int t = (entry * scale + 50) / 100;
    return t < 1 ? 1 : (t > 255 ? 255 : t);
  };
  for (int i = 0; i < 64; ++i) {
    // The tables are kept in scan order, as WriteHeaders emits them. The divisors below are in row
    // order, so they look entries up through zigZag.
    _yTable[zigZag[i]] = quantise(T::kLuminanceQuant[i]);
    _uvTable[zigZag[i]] = quantise(T::kChrominanceQuant[i]);
  }
  std::array<float, 8> a{};
  a[0] = 1.0f;
  for (int k = 1; k < 8; ++k) a[k] = static_cast<float>(std::numbers::sqrt2 * std::cos(k * std::numbers::pi / 16));
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const int i = r * 8 + c;
      // ForwardDct leaves each coefficient too large by a[r] * a[c] * 8, and this reciprocal
      // removes that along with the quantiser step. A flat block of 64 sums to 4096; with a table
      // entry of 8 the factor is 1/64, and the result is 64.
      _fdtblY[i] = 1.0f / (static_cast<float>(_yTable[zigZag[i]]) * a[r] * a[c] * 8.0f);
      _fdtblUv[i] = 1.0f / (static_cast<float>(_uvTable[zigZag[i]]) * a[r] * a[c] * 8.0f);
    }
  }
}

void JpgEncoder::InitHuffmanTbl() {
  ComputeHuffmanTbl(T::_stdDcLuminanceNrcodes, T::_stdDcLuminanceValues, _ydcHt);
  ComputeHuffmanTbl(T::_stdDcChrominanceNrcodes, T::_stdDcChrominanceValues, _uvdcHt);
  ComputeHuffmanTbl(T::_stdAcLuminanceNrcodes, T::_stdAcLuminanceValues, _yacHt);
  ComputeHuffmanTbl(T::_stdAcChrominanceNrcodes, T::_stdAcChrominanceValues, _uvacHt);
}

void JpgEncoder::InitCategoryfloat() {
  _bitcode.assign(2 * kValueOffset + 1, BitString{});
  _category.assign(2 * kValueOffset + 1, 0);
  // The category is the number of bits in the magnitude, and a negative value is stored as its
  // offset within that category. 5 has category 3 and bits 101; -5 gives -5 + 8 - 1 = 2, so bits
  // 010. Zero keeps category 0 and no bits.
  for (int v = 1; v <= kValueOffset; ++v) {
    const int cat = std::bit_width(static_cast<unsigned>(v));
    _category[kValueOffset + v] = cat;
    _bitcode[kValueOffset + v] = BitString{cat, v};
    _category[kValueOffset - v] = cat;
    _bitcode[kValueOffset - v] = BitString{cat, -v + (1 << cat) - 1};
  }
}

// _bytepos is the highest free bit of _bytenew, 7 when the byte is empty. Ten bits into an empty
// byte write eight and flush, then put two in the next byte and leave _bytepos at 5.
void JpgEncoder::WriteBits(const BitString& bs) {
  // Whole runs of bits at a time, most significant first; bits above `len` are not written.
  int len = bs.len;
  const unsigned value = static_cast<unsigned>(bs.val);
  while (len > 0) {
    const int room = _bytepos + 1;
    const int take = len < room ? len : room;
    const unsigned bits = (value >> (len - take)) & ((1u << take) - 1);
    _bytenew |= static_cast<int>(bits << (room - take));
    len -= take;
    _bytepos -= take;
    if (_bytepos < 0) {
      byteout.WriteByte(static_cast<std::uint8_t>(_bytenew));
      // Inside coded data a 0xFF has to be followed by a zero byte, or a decoder would take it for
      // the start of a marker.
      if (_bytenew == 0xFF) byteout.WriteByte(0);
      _bytepos = 7;
      _bytenew = 0;
    }
  }
}

void JpgEncoder::WriteCoded(const BitString& code, const BitString& bits) {
  // A code is at most 16 bits and its additional bits at most 15: one run of up to 31.
  const unsigned low = static_cast<unsigned>(bits.val) & ((1u << bits.len) - 1);
  WriteBits(BitString{code.len + bits.len, static_cast<int>((static_cast<unsigned>(code.val) << bits.len) | low)});
}

// With _bytepos at 2 this writes three bits of value 7, which completes the byte and flushes it.
void JpgEncoder::WriteFill() { WriteBits(BitString{_bytepos + 1, (1 << (_bytepos + 1)) - 1}); }

// High byte first, as JPEG requires. It bypasses the bit buffer, so it may only be used while no
// bits are pending.
void JpgEncoder::WriteWord(int value) {
  byteout.WriteByte(static_cast<std::uint8_t>((value >> 8) & 0xFF));
  byteout.WriteByte(static_cast<std::uint8_t>(value & 0xFF));
}

void JpgEncoder::WriteHeaders() {
  const auto bytes = [this](std::initializer_list<int> list) {
    for (int b : list) byteout.WriteByte(static_cast<std::uint8_t>(b));
  };
  WriteWord(0xFFD8);  // SOI
  // APP0: JFIF 1.01, no density units, 1:1, no thumbnail.
  WriteWord(0xFFE0);
  WriteWord(16);
  bytes({'J', 'F', 'I', 'F', 0, 1, 1, 0});
  WriteWord(1);
  WriteWord(1);
  bytes({0, 0});
  // DQT: both tables, 8-bit precision.
  WriteWord(0xFFDB);
  // Segment lengths include their own two bytes: 2 + 2 * (1 + 64) = 132.
  WriteWord(132);
  byteout.WriteByte(0);
  for (int v : _yTable) byteout.WriteByte(static_cast<std::uint8_t>(v));
  byteout.WriteByte(1);
  for (int v : _uvTable) byteout.WriteByte(static_cast<std::uint8_t>(v));
  // SOF0: 8 bits, three components at full resolution.
  WriteWord(0xFFC0);
  WriteWord(17);
  byteout.WriteByte(8);
  WriteWord(_image->height);
  WriteWord(_image->width);
  // Three components, each with its id, 1x1 sampling and quantiser table: the first uses table 0,
  // the other two table 1.
  bytes({3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1});
  // DHT: the four standard tables.
  WriteWord(0xFFC4);
  WriteWord(418);
  // The high half of the id byte is 0 for DC and 1 for AC, the low half is the table number that
  // the scan header refers to.
  const auto table = [this](int classId, const auto& nrcodes, const auto& values) {
    byteout.WriteByte(static_cast<std::uint8_t>(classId));
    for (int k = 1; k <= 16; ++k) byteout.WriteByte(nrcodes[k]);
    for (std::uint8_t v : values) byteout.WriteByte(v);
  };
  table(0x00, T::_stdDcLuminanceNrcodes, T::_stdDcLuminanceValues);
  table(0x10, T::_stdAcLuminanceNrcodes, T::_stdAcLuminanceValues);
  table(0x01, T::_stdDcChrominanceNrcodes, T::_stdDcChrominanceValues);
  table(0x11, T::_stdAcChrominanceNrcodes, T::_stdAcChrominanceValues);
  // SOS: one interleaved scan of the whole spectrum.
  WriteWord(0xFFDA);
  WriteWord(12);
  bytes({3, 1, 0, 2, 0x11, 3, 0x11, 0, 0x3f, 0});
}

void JpgEncoder::LoadBlocks(int xpos, int ypos) {
  // A block wholly inside reads its row directly; one crossing the right or bottom edge goes
  // through GetPixelColor with coordinates that may lie outside. At height 10 and ypos 8, rows 0
  // and 1 read y 1 and 0, and rows 2 to 7 ask for -1 to -6.
  const bool inside = xpos + 8 <= _image->width && ypos + 8 <= _image->height;
  for (int row = 0; row < 8; ++row) {
    // JPEG rows run from the top, the picture's from the bottom.
    const int y = _image->height - 1 - (ypos + row);
    const platform::Color* line = inside ? _image->Row(y) + xpos : nullptr;
    for (int col = 0; col < 8; ++col) {
      const platform::Color& c = inside ? line[col] : _image->GetPixelColor(xpos + col, y);
      const int pos = row * 8 + col;
      const float r = c.r * 255.0f;
      const float g = c.g * 255.0f;
      const float b = c.b * 255.0f;
      // Only brightness is shifted by 128; the colour weights sum to zero, so those planes are
      // already centred.
      _ydu[pos] = 0.299f * r + 0.587f * g + 0.114f * b - 128.0f;
      _udu[pos] = -0.16874f * r - 0.33126f * g + 0.5f * b;
      _vdu[pos] = 0.5f * r - 0.41869f * g - 0.08131f * b;
    }
  }
}

int JpgEncoder::ProcessDu(std::array<float, 64>& cdu, const std::array<float, 64>& fdtbl, int dc,
                          const std::array<BitString, 256>& htdc, const std::array<BitString, 256>& htac) {
  // An AC symbol holds the count of preceding zeroes in its high four bits and the category in its
  // low four. 0x00 ends the block and 0xF0 stands for sixteen zeroes.
  const BitString eob = htac[0x00];
  const BitString m16zeroes = htac[0xF0];
  ForwardDct(cdu);
  for (int i = 0; i < 64; ++i) _du[zigZag[i]] = Quantise(cdu[i] * fdtbl[i]);

  // DC is coded as the difference from the same plane's previous block: 53 after 50 writes
  // category 2 and bits 11. The new value is returned for the next call.
  const int diff = _du[0] - dc;
  dc = _du[0];
  if (diff == 0) {
    WriteBits(htdc[0]);
  } else {
    WriteCoded(htdc[_category[kValueOffset + diff]], _bitcode[kValueOffset + diff]);
  }
  int end0pos = 63;
  while (end0pos > 0 && _du[end0pos] == 0) --end0pos;
  if (end0pos == 0) {
    WriteBits(eob);
    return dc;
  }
  int i = 1;
  // _du[end0pos] is not zero, so each run stops at a coefficient to code. After 35 zeroes a 5
  // writes two sixteen-zero codes, then symbol 3 * 16 + 3 and bits 101.
  while (i <= end0pos) {
    const int startpos = i;
    while (i <= end0pos && _du[i] == 0) ++i;
    int nrzeroes = i - startpos;
    if (nrzeroes >= 16) {
      for (int marker = 1; marker <= nrzeroes / 16; ++marker) WriteBits(m16zeroes);
      nrzeroes &= 0xF;
    }
    WriteCoded(htac[nrzeroes * 16 + _category[kValueOffset + _du[i]]], _bitcode[kValueOffset + _du[i]]);
    ++i;
  }
  // A block whose last coefficient is coded is already full and takes no end code.
  if (end0pos != 63) WriteBits(eob);
  return dc;
}

void JpgEncoder::Encode() {
  byteout = ByteArrayTool();
  byteout.Reserve(static_cast<std::size_t>(_image->width) * _image->height / 4 + 1024);
  _bytenew = 0;
  _bytepos = 7;
  WriteHeaders();
  // Each plane has its own predecessor, starting at 0, although the two colour planes share their
  // tables.
  int dcy = 0, dcu = 0, dcv = 0;
  for (int ypos = 0; ypos < _image->height; ypos += 8) {
    for (int xpos = 0; xpos < _image->width; xpos += 8) {
      LoadBlocks(xpos, ypos);
      dcy = ProcessDu(_ydu, _fdtblY, dcy, _ydcHt, _yacHt);
      dcu = ProcessDu(_udu, _fdtblUv, dcu, _uvdcHt, _uvacHt);
      dcv = ProcessDu(_vdu, _fdtblUv, dcv, _uvdcHt, _uvacHt);
    }
  }
  // The pending bits have to be flushed first, since the end marker goes straight to the byte
  // stream.
  WriteFill();
  WriteWord(0xFFD9);  // EOI
}

}  // namespace kova::Assets::Script::Module::DebugConsole
