/*
 * Keeps a scale and a shift per axis and writes them out as a 4x4 matrix.
 */
#include "platform/layered_model/model_matrix.h"

namespace kova::platform {

ModelMatrix::ModelMatrix(float canvasWidth, float canvasHeight)
    : canvasWidth_(canvasWidth > 0 ? canvasWidth : 1), canvasHeight_(canvasHeight > 0 ? canvasHeight : 1) {}

void ModelMatrix::SetWidth(float width) {
  sx_ = width / canvasWidth_;
  sy_ = -sx_;
}

void ModelMatrix::SetHeight(float height) {
  sx_ = height / canvasHeight_;
  sy_ = -sx_;
}

// Uses the current scale, so set that first. Height 2 on a 1000-pixel canvas, centred at 0: ty_ is
// 1.
void ModelMatrix::SetCenterPosition(float x, float y) {
  tx_ = x - canvasWidth_ / 2 * sx_;
  ty_ = y - canvasHeight_ / 2 * sy_;
}

std::array<float, 16> ModelMatrix::GetArray() const { return {sx_, 0, 0, 0, 0, sy_, 0, 0, 0, 0, 1, 0, tx_, ty_, 0, 1}; }

}  // namespace kova::platform
