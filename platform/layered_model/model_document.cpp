/*
 * Turns the bytes of a JSON model into a ModelDocument or an error text. Small readers at the top
 * check one value each and throw Bad with the place of the fault; ReadParameters, ReadBones and
 * ReadParts build the lists with them, and ParseModelDocument catches what they throw. The three
 * run in that order because names are resolved to indices while reading: a bone looks up
 * parameters, a part looks up bones and parameters, so what is named must already be in the
 * document.
 */
#include "platform/layered_model/model_document.h"

#include <algorithm>
#include <stdexcept>

#include "platform/layered_model/document_json.h"

namespace kova::platform {
namespace {

using Limits = ModelDocumentLimits;

// A content fault: its text becomes the parse's error.
struct Bad : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The result refers into the parsed tree, so it is valid only as long as the root is. Presence is
// tested first because a lookup on a const object cannot add a missing key.
const Json& Member(const Json& object, const char* key, const std::string& where) {
  if (!object.is_object() || !object.contains(key)) throw Bad(where + ": no \"" + key + "\"");
  return object[key];
}

float Number(const Json& value, const std::string& where) {
  if (!value.is_number()) throw Bad(where + ": not a number");
  if (!IsBoundedNumber(value, 1e9)) throw Bad(where + ": number out of range");
  return value.get<float>();
}

// Only a missing key takes the fallback; a key that is present but null or text still throws in
// Number.
float NumberOr(const Json& object, const char* key, float fallback, const std::string& where) {
  return object.contains(key) ? Number(object[key], where + "." + key) : fallback;
}

// Accepts 0 to bound - 1, so a bound of 0 refuses every index. An unsigned value too large for
// int64 turns negative in the conversion and fails the same test.
int Index(const Json& value, std::size_t bound, const std::string& where) {
  if (!value.is_number_integer()) throw Bad(where + ": not an integer");
  const auto i = value.get<std::int64_t>();
  if (i < 0 || static_cast<std::uint64_t>(i) >= bound) throw Bad(where + ": index out of range");
  return static_cast<int>(i);
}

std::string Text(const Json& value, const std::string& where) {
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) throw Bad(where + ": not a name");
  return value.get<std::string>();
}

// Hands back the reference it was given, so callers can loop directly over the call: the array
// belongs to the parsed tree, not to a temporary.
const Json& Array(const Json& value, std::size_t limit, const std::string& where) {
  if (!value.is_array()) throw Bad(where + ": not an array");
  if (value.size() > limit) throw Bad(where + ": more than " + std::to_string(limit) + " entries");
  return value;
}

// Exactly `count` numbers: Array refuses a longer list before anything is reserved, the next test
// a shorter one.
std::vector<float> Numbers(const Json& value, std::size_t count, const std::string& where) {
  Array(value, count, where);
  if (value.size() != count) throw Bad(where + ": " + std::to_string(count) + " numbers expected");
  std::vector<float> out;
  out.reserve(count);
  for (const Json& n : value) out.push_back(Number(n, where));
  return out;
}

int ParameterRef(const ModelDocument& doc, const Json& value, const std::string& where) {
  const int index = doc.ParameterIndex(Text(value, where));
  if (index < 0) throw Bad(where + ": undeclared parameter \"" + value.get<std::string>() + "\"");
  return index;
}

// Keys by rising value; two keys at one value are a fault (the blend would divide by zero).
template <class Key>
void RequireRising(const std::vector<Key>& keys, float Key::*value, const std::string& where) {
  // Starts at 1, so an empty list passes; callers test for that themselves. Keys 0, 0.5, 0.5 throw
  // at i = 2.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (!(keys[i - 1].*value < keys[i].*value)) throw Bad(where + ": key values must rise");
  }
}

void ReadParameters(const Json& root, ModelDocument& doc) {
  for (const Json& p : Array(Member(root, "parameters", "model"), Limits::kMaxParameters, "parameters")) {
    ModelParameter parameter;
    parameter.id = Text(Member(p, "id", "parameter"), "parameter id");
    const std::string where = "parameter " + parameter.id;
    if (doc.ParameterIndex(parameter.id) >= 0) throw Bad(where + ": declared twice");
    parameter.min = NumberOr(p, "min", 0, where);
    parameter.max = NumberOr(p, "max", 1, where);
    // Checked before the default is read, since std::clamp needs min not above max. With the
    // fallbacks 0 and 1, a lone "min" of 5 fails here.
    if (!(parameter.min <= parameter.max)) throw Bad(where + ": min above max");
    // A range of 10 to 30 rests at 10, -30 to -5 at -5, and -30 to 30 at 0.
    parameter.defaultValue = NumberOr(p, "default", std::clamp(0.0f, parameter.min, parameter.max), where);
    if (!(parameter.min <= parameter.defaultValue && parameter.defaultValue <= parameter.max)) {
      throw Bad(where + ": default outside min and max");
    }
    // The size before the push is the index the parameter is about to get, and the id must be
    // copied into the map before the move empties it.
    doc.parameterIndex.emplace(parameter.id, static_cast<int>(doc.parameters.size()));
    doc.parameters.push_back(std::move(parameter));
  }
}

void ReadBones(const Json& root, ModelDocument& doc) {
  if (!root.contains("bones")) return;
  for (const Json& b : Array(root["bones"], Limits::kMaxBones, "bones")) {
    ModelBone bone;
    bone.id = Text(Member(b, "id", "bone"), "bone id");
    const std::string where = "bone " + bone.id;
    if (b.contains("parent") && !b["parent"].is_null()) {
      const std::string parent = Text(b["parent"], where + ".parent");
      // Only bones already stored can be found, so a bone naming itself or a later one gets -1 and
      // throws. This is what puts parents before children and rules out cycles.
      bone.parent = doc.BoneIndex(parent);
      if (bone.parent < 0) throw Bad(where + ": parent \"" + parent + "\" is not an earlier bone");
    }
    bone.pivotX = NumberOr(b, "x", 0, where);
    bone.pivotY = NumberOr(b, "y", 0, where);
    if (b.contains("bindings")) {
      for (const Json& k : Array(b["bindings"], Limits::kMaxFormsPerPart, where + ".bindings")) {
        BoneBinding binding;
        binding.parameter = ParameterRef(doc, Member(k, "parameter", where), where + ".parameter");
        for (const Json& key : Array(Member(k, "keys", where), Limits::kMaxKeysPerForm, where + ".keys")) {
          binding.keys.push_back({Number(Member(key, "value", where), where + ".value"), NumberOr(key, "angle", 0, where),
                                  NumberOr(key, "x", 0, where), NumberOr(key, "y", 0, where)});
        }
        if (binding.keys.empty()) throw Bad(where + ": a binding without keys");
        RequireRising(binding.keys, &BoneKey::value, where);
        bone.bindings.push_back(std::move(binding));
      }
    }
    // emplace keeps the first entry: a second bone of the same id is still stored under its own
    // index, but references by name reach the earlier one.
    doc.boneIndex.emplace(bone.id, static_cast<int>(doc.bones.size()));
    doc.bones.push_back(std::move(bone));
  }
}

// `positions` counts floats, not vertices: a part of 4 vertices needs 8 numbers in every key.
KeyForm ReadForm(const Json& f, const ModelDocument& doc, std::size_t positions, const std::string& where) {
  KeyForm form;
  form.parameter = ParameterRef(doc, Member(f, "parameter", where), where + ".parameter");
  struct Key {
    float value;
    std::vector<float> positions;
  };
  // Value and vertices stay together here so RequireRising can check them as keys; afterwards they
  // are split into two lists where entry i of one belongs to entry i of the other.
  std::vector<Key> keys;
  for (const Json& key : Array(Member(f, "keys", where), Limits::kMaxKeysPerForm, where + ".keys")) {
    keys.push_back({Number(Member(key, "value", where), where + ".value"),
                    Numbers(Member(key, "vertices", where), positions, where + ".vertices")});
  }
  if (keys.empty()) throw Bad(where + ": a form without keys");
  RequireRising(keys, &Key::value, where);
  for (Key& key : keys) {
    form.values.push_back(key.value);
    form.positions.push_back(std::move(key.positions));
  }
  return form;
}

void ReadParts(const Json& root, ModelDocument& doc) {
  // Runs across all parts, so many parts that each keep their own limit still cannot exceed the
  // document's total.
  std::size_t vertices = 0;
  for (const Json& p : Array(Member(root, "parts", "model"), Limits::kMaxParts, "parts")) {
    ModelPart part;
    part.id = Text(Member(p, "id", "part"), "part id");
    const std::string where = "part " + part.id;
    part.textureSlot = p.contains("texture") ? Index(p["texture"], Limits::kMaxTextureSlots, where + ".texture") : 0;
    // Out-of-range opacity is pulled in rather than refused: 1.5 becomes 1.
    part.opacity = std::clamp(NumberOr(p, "opacity", 1, where), 0.0f, 1.0f);
    if (p.contains("bone")) {
      const std::string bone = Text(p["bone"], where + ".bone");
      part.bone = doc.BoneIndex(bone);
      if (part.bone < 0) throw Bad(where + ": unknown bone \"" + bone + "\"");
    }
    const Json& positions = Array(Member(p, "vertices", where), 2 * Limits::kMaxVerticesPerPart, where + ".vertices");
    if (positions.size() % 2 != 0) throw Bad(where + ": vertices come in x, y pairs");
    // Counted from the JSON array's size, so the total is enforced before this part's numbers are
    // copied.
    vertices += positions.size() / 2;
    if (vertices > Limits::kMaxVertices) throw Bad("model: more than " + std::to_string(Limits::kMaxVertices) + " vertices");
    part.positions = Numbers(positions, positions.size(), where + ".vertices");
    // As many numbers as positions, which gives each vertex one u, v pair.
    part.uvs = Numbers(Member(p, "uvs", where), positions.size(), where + ".uvs");
    const std::size_t count = positions.size() / 2;
    const Json& triangles = Array(Member(p, "triangles", where), Limits::kMaxIndicesPerPart, where + ".triangles");
    if (triangles.size() % 3 != 0) throw Bad(where + ": triangles come in threes");
    // Bounded by this part's own vertex count: 8 position numbers make 4 vertices, so indices 0 to
    // 3 pass and 4 throws.
    for (const Json& i : triangles) part.indices.push_back(Index(i, count, where + ".triangles"));
    if (p.contains("forms")) {
      for (const Json& f : Array(p["forms"], Limits::kMaxFormsPerPart, where + ".forms")) {
        part.forms.push_back(ReadForm(f, doc, positions.size(), where + ".form"));
      }
    }
    if (std::any_of(doc.parts.begin(), doc.parts.end(), [&](const ModelPart& o) { return o.id == part.id; })) {
      throw Bad(where + ": declared twice");
    }
    doc.partIndex.emplace(part.id, static_cast<int>(doc.parts.size()));
    doc.parts.push_back(std::move(part));
  }
}

}  // namespace

ModelDocumentParse ParseModelDocument(std::span<const std::uint8_t> bytes) {
  ModelDocumentParse result;
  const std::optional<Json> parsed = ParseDocumentObject(bytes, Limits::kMaxBytes, "model");
  if (!parsed) return result;
  const Json& root = *parsed;
  // Set before the contents are read, so a faulty model returns a document plus an error, while
  // bytes that are no JSON object return neither.
  result.document.emplace();
  ModelDocument& doc = *result.document;
  try {
    const Json& canvas = Member(root, "canvas", "model");
    doc.canvasWidth = Number(Member(canvas, "width", "canvas"), "canvas.width");
    doc.canvasHeight = Number(Member(canvas, "height", "canvas"), "canvas.height");
    // Written as a negated "inside" test so that a value that compares false with everything is
    // refused too.
    if (!(doc.canvasWidth >= 1 && doc.canvasWidth <= Limits::kMaxCanvasSide && doc.canvasHeight >= 1 &&
          doc.canvasHeight <= Limits::kMaxCanvasSide)) {
      throw Bad("canvas: size out of range");
    }
    ReadParameters(root, doc);
    ReadBones(root, doc);
    ReadParts(root, doc);
  } catch (const Bad& bad) {
    // Bad must be caught before std::exception, its base, or its text would get a second "model: "
    // prefix. The reset drops whatever was read before the fault.
    result.error = bad.what();
    doc = ModelDocument{};
  } catch (const std::exception& e) {  // a member of the wrong JSON kind
    result.error = std::string("model: ") + e.what();
    doc = ModelDocument{};
  }
  return result;
}

}  // namespace kova::platform
