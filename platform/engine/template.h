// Object templates: a tree of scene objects with their components and serialized fields, read
// from JSON, and Instantiate, which builds a new tree from a template or deep-clones a live one.
// Main thread. A template is checked whole when it is read (template_check.h), and a failed
// instantiation destroys what it made, so nothing is ever half-created.
//
// The JSON form of one object (every member but "name" may be left out):
//   { "name": "Bar", "active": true, "layer": 5, "tag": "Untagged",
//     "transform": { "type": "RectTransform", "localPosition": [0, 0, 0],
//                    "localEulerAngles": [0, 0, 0], "localScale": [1, 1, 1],
//                    "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20] } },
//     "components": [ { "type": "Image", "enabled": true,
//                       "fields": { "color": [1, 1, 1, 0.5], "type": 1,
//                                   "sprite": { "$asset": "ui_common", "sprite": "frame" } } },
//                     { "type": "Assets.Script.Example",
//                       "fields": { "speed": 5, "label": { "$ref": "Bar/Label" } } } ],
//     "children": [ { "name": "Label" } ] }
// "type" names a registered type (platform/reflection.h); "fields" are its registered fields and
// properties (the UI layer's are listed in platform/ui/ui_types.cpp), set in the order the type
// registers them whatever their order in the file. Vectors, quaternions, colours and rects are
// arrays of their components; enumerations are their numbers.
// - {"$ref": "Root/Child"} names an object of the same template by its path from the root (the
//   root's own name first); a field of a component class gets that object's first component of
//   the class.
// - {"$asset": "name"} names an asset of the template's own bundle (a texture, a font, a
//   material, ...); a sprite is {"$asset": "atlas name", "sprite": "sprite name"}. The bundle
//   resolves them when it loads the template. An asset the bundle does not hold, or one that is
//   destroyed by the time of an instantiation, leaves its field as the component made it (no
//   sprite, no texture, the built-in font), with one engine-console error naming the template,
//   the field and the asset; the rest of the template loads.
// - A field its type does not have is dropped with one engine-console warning, so bundles made
//   for older clients stay loadable (kova-pack refuses such templates).
// Objects are built inactive, fields are set, then the root takes its "active" value, so Awake
// and OnEnable see every field already set, as for a loaded scene.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/template_check.h"
#include "platform/json.h"

namespace kova::platform {

class GameObject;
class Transform;

class Template : public Object {
 public:
  // The asset a template's {"$asset": ...} value names, or null when there is none.
  using AssetResolver = std::function<Object*(const TemplateAssetReference& asset)>;

  // Reads and checks a template: FormatException naming `source` and the offending element
  // (see CheckTemplate). Named assets are looked up through `assets` now; without a resolver
  // every named asset counts as missing.
  static Template* Parse(std::string_view json, std::string source, const AssetResolver& assets = {});
  // The same from a file; IOException when it cannot be read.
  static Template* FromFile(const std::string& path);

  const Json& Document() const { return document_; }
  const std::string& Source() const { return source_; }
  // The object an {"$asset": ...} value of Document() stands for; null (with the console error)
  // when it was missing at load or has been destroyed since.
  Object* AssetOf(const Json& value) const;

  Template(Json document, std::string source);

 private:
  struct AssetSlot {
    TemplateAssetReference reference;
    Ref<Object> object;
    bool found = false;
  };
  void Resolve(std::vector<TemplateAssetReference> references, const AssetResolver& assets);

  Json document_;
  std::string source_;
  std::unordered_map<const Json*, AssetSlot> assets_;
};

// A new tree built from `source`, under `parent` (a root object of the active scene when none).
// FormatException (naming the template) when a field value does not convert; what was made
// is destroyed first.
GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
// A deep clone of `original` and its subtree: the same components with their registered fields
// copied; references into the subtree point at the clone's counterparts, others are kept.
// The clone is named as the original plus "(Clone)", as engines do.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace kova::platform
