// The layered model's document: canvas size, parameters, a bone tree and the parts in draw
// order as textured meshes whose vertices blend key forms and follow a bone. Parsing checks
// every index, reference and count against the limits below, so a document that parses can be
// deformed and drawn without further checks. Pure: any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace kova::platform {

// What one document may hold: bounds what a hostile or broken file makes the runtime allocate.
struct ModelDocumentLimits {
  static constexpr std::size_t kMaxBytes = 16u << 20;
  static constexpr std::size_t kMaxParameters = 256;
  static constexpr std::size_t kMaxBones = 256;
  static constexpr std::size_t kMaxParts = 512;
  static constexpr std::size_t kMaxVerticesPerPart = 16384;
  static constexpr std::size_t kMaxVertices = 131072;  // all parts together
  static constexpr std::size_t kMaxIndicesPerPart = 3 * 32768;
  static constexpr std::size_t kMaxFormsPerPart = 16;
  static constexpr std::size_t kMaxKeysPerForm = 32;
  static constexpr int kMaxTextureSlots = 32;
  static constexpr float kMaxCanvasSide = 16384;
};

// A parameter without a default rests at 0, or at the end of its range nearer 0.
struct ModelParameter {
  std::string id;
  float min = 0, max = 1, defaultValue = 0;
};

// A form's keys, sorted by parameter value, each a full set of positions (x, y pairs).
struct KeyForm {
  int parameter = 0;  // index into the document's parameters
  std::vector<float> values;
  std::vector<std::vector<float>> positions;
};

// A bone's motion keyed by one parameter: a turn in degrees about the pivot and a shift.
struct BoneKey {
  float value = 0, angle = 0, x = 0, y = 0;
};
struct BoneBinding {
  int parameter = 0;
  std::vector<BoneKey> keys;  // sorted by value
};

// Bones turn and shift about their pivot (canvas pixels); a child moves with its parent.
// Parents come before their children.
struct ModelBone {
  std::string id;
  int parent = -1;
  float pivotX = 0, pivotY = 0;
  std::vector<BoneBinding> bindings;
};

struct ModelPart {
  std::string id;
  int textureSlot = 0;
  int bone = -1;
  float opacity = 1;
  std::vector<float> positions;  // canvas pixels, x right, y down; x, y pairs
  std::vector<float> uvs;        // texture coordinates, v up; u, v pairs
  std::vector<int> indices;      // three per triangle
  std::vector<KeyForm> forms;
};

struct ModelDocument {
  float canvasWidth = 0, canvasHeight = 0;
  std::vector<ModelParameter> parameters;
  std::vector<ModelBone> bones;
  std::vector<ModelPart> parts;

  // The index of a parameter, bone or part id (the first of that id), or -1; a hash look-up,
  // as scripts and motions name parameters and parts every frame.
  int ParameterIndex(const std::string& id) const { return IndexIn(parameterIndex, id); }
  int BoneIndex(const std::string& id) const { return IndexIn(boneIndex, id); }
  int PartIndex(const std::string& id) const { return IndexIn(partIndex, id); }

  // Filled by the parser beside each list, first index of an id kept.
  std::unordered_map<std::string, int> parameterIndex, boneIndex, partIndex;

 private:
  static int IndexIn(const std::unordered_map<std::string, int>& index, const std::string& id) {
    const auto found = index.find(id);
    return found == index.end() ? -1 : found->second;
  }
};

struct ModelDocumentParse {
  // Set when the bytes are a JSON object; empty otherwise (not a model at all).
  std::optional<ModelDocument> document;
  // Why the contents are unusable ("" when the document is sound); the document is then empty.
  std::string error;
};

ModelDocumentParse ParseModelDocument(std::span<const std::uint8_t> bytes);

}  // namespace kova::platform
