// One loaded layered model: its parameters (with a saved set to return to each frame), the
// parts deformed by key forms and bones on Update, their texture slots, and the matrix that
// places the canvas in the world for Draw. A model whose document was unusable keeps its load
// error and draws nothing. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/layered_model/model_document.h"
#include "platform/render/raster/frame_buffer.h"
#include "platform/render/screen_projector.h"

namespace kova::platform {

class Texture;

class LayeredModel {
 public:
  // None when the bytes are no JSON object (or larger than the document limit); a model with
  // loadError() set when the object is no usable model document.
  static std::unique_ptr<LayeredModel> LoadModel(std::span<const std::uint8_t> bytes);

  const std::string& loadError() const { return loadError_; }
  float canvasWidth() const { return document_.canvasWidth; }
  float canvasHeight() const { return document_.canvasHeight; }

  // Parameters by id; an id the document does not declare is left alone (reads 0). Values stay
  // inside the parameter's min and max.
  // value += v * weight
  void AddParamFloat(const std::string& id, float value, float weight = 1);
  // value = value * (1 - weight) + v * weight
  void SetParamFloat(const std::string& id, float value, float weight = 1);
  float GetParamFloat(const std::string& id) const;
  void SaveParam();
  void LoadParam();

  // The part's index in draw order, or -1.
  int GetDrawDataIndex(const std::string& id) const;
  // The part's vertices as the last Update left them, canvas pixels as flat x, y pairs; empty
  // for an index out of range.
  std::span<const float> GetTransformedPoints(int index) const;

  // Slots from 0 below ModelDocumentLimits::kMaxTextureSlots (others are ignored). A part whose
  // slot holds no live texture is not drawn. The textures are not kept alive.
  void SetTexture(int slot, Texture* texture);
  // Canvas to world, 16 values column-major.
  void SetMatrix(const std::array<float, 16>& matrix) { matrix_ = matrix; }
  const std::array<float, 16>& matrix() const { return matrix_; }

  // Deforms every part from the current parameters.
  void Update();
  // The parts in order, alpha blended, through `projector` into `frame` inside `clip`.
  void Draw(FrameBuffer& frame, const PixelRect& clip, const ScreenProjector& projector) const;
  // Frees the document, the deformed parts and the texture bindings at once; the model then
  // has no parts and draws nothing.
  void Release();
  bool released() const { return released_; }

 private:
  LayeredModel() = default;
  int Parameter(const std::string& id) const;
  void Clamp(int index);

  ModelDocument document_;
  std::string loadError_;
  std::vector<float> values_;
  std::vector<float> saved_;
  std::vector<std::vector<float>> deformed_;
  std::vector<Ref<Texture>> textures_;
  std::array<float, 16> matrix_ = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  bool released_ = false;
};

}  // namespace kova::platform
