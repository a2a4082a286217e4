/*
 * Appends glyph runs with inclusive ends, so (6, 6) becomes 6 to 11; the returned reference may
 * dangle after the next append.
 */
#include "uikit/texteffects/line.h"

namespace kova {

Line::VertexIndex& Line::AddIndex(int begIndex, int length) {
  indexList.push_back({begIndex, begIndex + length - 1});
  return indexList.back();
}

}  // namespace kova
