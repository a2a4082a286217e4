/*
 * Holds a model's live state and turns it into triangles. Values are kept in an array parallel to
 * the document's parameters; changing one has no visible effect until Update deforms the parts
 * into deformed_, which Draw and GetTransformedPoints read. SaveParam and LoadParam copy the whole
 * array, so Update has to follow a LoadParam too before the restored values show.
 */
#include "platform/layered_model/layered_model.h"

#include <algorithm>

#include "platform/layered_model/model_deformer.h"
#include "platform/render/raster/rasterizer.h"
#include "platform/render/texture.h"

namespace kova::platform {

std::unique_ptr<LayeredModel> LayeredModel::LoadModel(std::span<const std::uint8_t> bytes) {
  ModelDocumentParse parse = ParseModelDocument(bytes);
  if (!parse.document) return nullptr;
  std::unique_ptr<LayeredModel> model(new LayeredModel());
  model->document_ = std::move(*parse.document);
  model->loadError_ = std::move(parse.error);
  for (const ModelParameter& p : model->document_.parameters) model->values_.push_back(p.defaultValue);
  model->saved_ = model->values_;
  // The full range of slots exists from the start, so SetTexture never has to grow the list, and
  // Draw skips a part whose slot was not set.
  model->textures_.resize(ModelDocumentLimits::kMaxTextureSlots);
  // Deforming once here gives a new model points to read and draw before the caller's first
  // Update.
  model->Update();
  return model;
}

int LayeredModel::Parameter(const std::string& id) const { return document_.ParameterIndex(id); }

void LayeredModel::Clamp(int index) {
  const ModelParameter& p = document_.parameters[static_cast<std::size_t>(index)];
  float& v = values_[static_cast<std::size_t>(index)];
  v = v == v ? std::clamp(v, p.min, p.max) : p.defaultValue;  // NaN from a script returns to rest
}

void LayeredModel::AddParamFloat(const std::string& id, float value, float weight) {
  const int index = Parameter(id);
  if (index < 0) return;
  values_[static_cast<std::size_t>(index)] += value * weight;
  Clamp(index);
}

void LayeredModel::SetParamFloat(const std::string& id, float value, float weight) {
  const int index = Parameter(id);
  if (index < 0) return;
  float& v = values_[static_cast<std::size_t>(index)];
  // Weight 1 replaces the value; with 0.2 stored, a target of 1 at weight 0.25 gives 0.2 * 0.75 +
  // 1 * 0.25 = 0.4, which is then clamped.
  v = v * (1 - weight) + value * weight;
  Clamp(index);
}

float LayeredModel::GetParamFloat(const std::string& id) const {
  const int index = Parameter(id);
  return index < 0 ? 0 : values_[static_cast<std::size_t>(index)];
}

void LayeredModel::SaveParam() { saved_ = values_; }

void LayeredModel::LoadParam() { values_ = saved_; }

int LayeredModel::GetDrawDataIndex(const std::string& id) const { return document_.PartIndex(id); }

std::span<const float> LayeredModel::GetTransformedPoints(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= deformed_.size()) return {};
  // A view into deformed_, not a copy: Update rewrites the numbers under it and Release ends it.
  return deformed_[static_cast<std::size_t>(index)];
}

void LayeredModel::SetTexture(int slot, Texture* texture) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= textures_.size()) return;
  textures_[static_cast<std::size_t>(slot)] = texture;
}

void LayeredModel::Update() { DeformParts(document_, values_, deformed_); }

void LayeredModel::Draw(FrameBuffer& frame, const PixelRect& clip, const ScreenProjector& projector) const {
  Matrix4x4 toWorld;
  // Element 12, the x shift of a column-major matrix, lands in m[3][0], so the first index of m is
  // the column.
  for (int i = 0; i < 16; ++i) toWorld.m[i / 4][i % 4] = matrix_[static_cast<std::size_t>(i)];
  std::vector<RasterVertex> vertices;
  for (std::size_t p = 0; p < document_.parts.size() && p < deformed_.size(); ++p) {
    const ModelPart& part = document_.parts[p];
    const Texture* texture = textures_[static_cast<std::size_t>(part.textureSlot)].Get();
    if (texture == nullptr || part.opacity <= 0) continue;
    const std::vector<float>& points = deformed_[p];
    vertices.resize(points.size() / 2);
    for (std::size_t v = 0; v < vertices.size(); ++v) {
      const Vector3 screen = projector.Project(toWorld.MultiplyPoint3x4({points[2 * v], points[2 * v + 1], 0}));
      RasterVertex& out = vertices[v];
      out.x = screen.x;
      out.y = screen.y;
      out.u = part.uvs[2 * v];
      out.v = part.uvs[2 * v + 1];
      out.color = {1, 1, 1, part.opacity};
    }
    RasterState state;
    state.texture = texture;
    state.clip = clip;
    DrawTriangles(frame, vertices, part.indices, state);
  }
}

void LayeredModel::Release() {
  document_ = ModelDocument{};
  values_.clear();
  saved_.clear();
  deformed_.clear();
  // The slot count is kept while the references are dropped, so a later SetTexture still finds its
  // slot.
  textures_.assign(textures_.size(), Ref<Texture>());
  released_ = true;
}

}  // namespace kova::platform
