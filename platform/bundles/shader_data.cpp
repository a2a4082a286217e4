/*
 * Reads a shader's name, render queue and declared properties from JSON into a ShaderData. Type
 * words become a ShaderPropertyType through one small table, so a further type needs a row there.
 * The properties are an array and keep its order; a failed check ends the parse without a partial
 * result.
 */
#include "platform/bundles/shader_data.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <utility>

#include "platform/bundles/descriptor_reader.h"

namespace kova::platform {
namespace {

constexpr std::array<std::pair<std::string_view, ShaderPropertyType>, 5> kTypes{{
    {"color", ShaderPropertyType::Color},
    {"vector", ShaderPropertyType::Vector},
    {"float", ShaderPropertyType::Float},
    {"range", ShaderPropertyType::Range},
    {"texture", ShaderPropertyType::Texture},
}};

}  // namespace

ShaderData ShaderData::Parse(std::string_view json, std::string_view source) {
  const detail::DescriptorReader read(json, source);
  const Json& document = read.document();
  ShaderData data;
  data.name = read.Text(document, "shader");
  data.renderQueue = read.WholeNumber(document, "renderQueue", 0, Shader::kGeometryQueue);
  const auto properties = document.find("properties");
  if (properties == document.end()) return data;
  if (!properties->is_array()) read.Fail("\"properties\" is not an array");
  std::size_t i = 0;
  for (const Json& entry : *properties) {
    const std::string where = fmt::format("properties[{}]", i++);
    if (!entry.is_object()) read.Fail(where + " is not an object");
    ShaderProperty property;
    property.name = read.Text(entry, "name");
    const std::string type = read.Text(entry, "type");
    // The match is exact and case-sensitive: "color" is found, while "Color" runs to the end of
    // the table and fails before known is dereferenced.
    const auto known = std::find_if(kTypes.begin(), kTypes.end(), [&](const auto& t) { return t.first == type; });
    if (known == kTypes.end()) read.Fail(fmt::format("{} has the unknown type \"{}\"", where, type));
    property.type = known->second;
    // The declared type plays no part in reading the default. Without the member the property
    // keeps its initial value.
    if (entry.contains("default")) property.defaultValue = read.Value(entry["default"], where + " \"default\"");
    data.properties.push_back(std::move(property));
  }
  return data;
}

}  // namespace kova::platform
