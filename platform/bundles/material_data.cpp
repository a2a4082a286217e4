/*
 * Turns a material's JSON text into a MaterialData. One DescriptorReader serves the whole parse,
 * and each check made here reports through its Fail, which the code relies on not to return.
 * Members are read one after another into a local, which is handed back only when the checks have
 * passed.
 */
#include "platform/bundles/material_data.h"

#include <fmt/format.h>

#include "platform/bundles/descriptor_reader.h"

namespace kova::platform {

MaterialData MaterialData::Parse(std::string_view json, std::string_view source) {
  const detail::DescriptorReader read(json, source);
  const Json& document = read.document();
  MaterialData data;
  data.shader = read.Text(document, "shader");
  data.renderQueue = read.WholeNumber(document, "renderQueue", -1, -1);
  if (const auto keywords = document.find("keywords"); keywords != document.end()) {
    if (!keywords->is_array()) read.Fail("\"keywords\" is not an array");
    for (const Json& keyword : *keywords) {
      if (!keyword.is_string() || keyword.get_ref<const std::string&>().empty()) read.Fail("a keyword is not a text");
      data.keywords.push_back(keyword.get<std::string>());
    }
  }
  const auto properties = document.find("properties");
  if (properties == document.end()) return data;
  if (!properties->is_object()) read.Fail("\"properties\" is not an object");
  for (const auto& [name, value] : properties->items()) {
    MaterialValue entry{name, MaterialValue::Kind::Float, {}, {}};
    // The JSON type alone picks the kind, as the descriptor has no type words: "noise" becomes a
    // Texture, [1, 0.5] a Vector and 1 a Float. What is neither text nor array goes to read.Value
    // as a Float.
    if (value.is_string()) {
      entry.kind = MaterialValue::Kind::Texture;
      entry.texture = value.get<std::string>();
      if (entry.texture.empty()) read.Fail(fmt::format("property {} names no texture", name));
    } else {
      entry.kind = value.is_array() ? MaterialValue::Kind::Vector : MaterialValue::Kind::Float;
      entry.value = read.Value(value, "property " + name);
    }
    data.values.push_back(std::move(entry));
  }
  return data;
}

}  // namespace kova::platform
