// The check a template document passes before anything is built from it: its shape, its
// component types, the value of every field against the field's declared type, references
// by path, and the assets it names. Pure (no engine objects are made): the loader and
// kova-pack use the same check. Reads the type registry, so types must be registered first.
#pragma once

#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/json.h"

namespace kova::platform {

// A field value naming an asset of the template's own bundle:
//   {"$asset": "bg_main"}                       a texture, font, material, text ... by name
//   {"$asset": "ui_common", "sprite": "btn_ok"}  a sprite: its atlas, then its name there
struct TemplateAssetReference {
  std::string where;    // "'Panel/Icon' components[0].sprite"
  std::string pointer;  // the value's JSON pointer in the document
  std::string asset;
  std::string sprite;   // empty unless the field holds a sprite
  const ClassInfo* cls = nullptr;  // the field's declared class
};

struct TemplateCheckResult {
  // "'Panel' components[0]: Image has no field 'colour'": the field was dropped from the document.
  std::vector<std::string> unknownFields;
  std::vector<TemplateAssetReference> assets;
};

// FormatException naming `source` and the element at fault when the document is no template:
// not an object, an object without "name", an unknown component type, a transform type that is
// no transform (or the other way round), a field that cannot be set, a value of the wrong kind
// for its field, a reference that names no object of the template, an asset value on a field
// that holds no asset. Fields the type does not have are not errors: they are removed from
// `document` and listed, so older bundles stay loadable.
TemplateCheckResult CheckTemplate(Json& document, const std::string& source);

}  // namespace kova::platform
