/*
 * Thickens an outline by feeding the mesh through the same step pxNum times. Each pass reads the
 * whole mesh as a triangle stream into a pooled list, adds four diagonally shifted copies and
 * writes the result back, so the next pass starts from it and a stop midway keeps the passes
 * already made.
 */
#include "uikit/texteffects/c_outline.h"

#include <string>
#include <vector>

namespace kova {

using platform::UIVertex;

void COutline::ModifyMesh(platform::VertexHelper& vh) {
  if (!IsActive()) return;
  const platform::Color32 color = platform::Color32::FromColor(effectColor());
  const float x = effectDistance().x, y = effectDistance().y;
  for (int pass = 0; pass < pxNum; ++pass) {
    std::vector<UIVertex>* list = LPool<UIVertex>::Get();
    vh.GetUIVertexStream(*list);
    const int n = static_cast<int>(list->size());
    if (n == 0) {  // nothing to outline, however many passes are asked
      LPool<UIVertex>::Release(list);
      return;
    }
    // Widened before multiplying, so a huge mesh cannot overflow int. With the limit at 1000000,
    // 199998 entries grow to 999990 and pass, while 200001 would give 1000005 and stop.
    if (static_cast<long long>(n) * 5 > VertexLimit) {
      if (!warnedLimit_) {
        platform::Console::Warning("COutline: pass " + std::to_string(pass + 1) + " of " + std::to_string(pxNum) +
                                   " would pass " + std::to_string(VertexLimit) + " vertices; the outline stops here");
        warnedLimit_ = true;
      }
      LPool<UIVertex>::Release(list);
      return;
    }
    list->reserve(static_cast<std::size_t>(n) * 5);
    ApplyShadow(*list, color, 0, n, x, y);
    // Each call works on the block of n entries that the call before it appended, so the ranges
    // must follow one another in this order.
    ApplyShadow(*list, color, n, 2 * n, x, -y);
    ApplyShadow(*list, color, 2 * n, 3 * n, -x, y);
    ApplyShadow(*list, color, 3 * n, 4 * n, -x, -y);
    vh.Clear();
    vh.AddUIVertexTriangleStream(*list);
    // Release empties the list, so it has to come after the mesh has taken the stream.
    LPool<UIVertex>::Release(list);
  }
}

}  // namespace kova
