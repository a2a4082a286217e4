// One line of glyphs as letter spacing groups them: runs of triangle-stream entries, each run
// one glyph quad (six entries). Plain records, main thread.
#pragma once

#include <vector>

namespace kova {

class Line {
 public:
  // A run of stream entries, both ends included.
  class VertexIndex {
   public:
    int begIndex = 0;
    int endIndex = 0;
    int Count() const { return endIndex - begIndex + 1; }
  };

  // Appends the run [begIndex, begIndex + length - 1] and returns it.
  VertexIndex& AddIndex(int begIndex, int length);
  const std::vector<VertexIndex>& IndexList() const { return indexList; }

 private:
  std::vector<VertexIndex> indexList;
};

}  // namespace kova
