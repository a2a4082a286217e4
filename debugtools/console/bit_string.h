// BitString: a code of `len` bits held in the low bits of `val`, most significant bit first
// when written: the JPEG encoder's Huffman codes and a coefficient's additional bits.
#pragma once

namespace kova::Assets::Script::Module::DebugConsole {

struct BitString {
  int len = 0;  // number of bits
  int val = 0;  // the bits, in the low `len` bits
};

}  // namespace kova::Assets::Script::Module::DebugConsole
