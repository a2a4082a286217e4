// Object templates: a tree of scene objects with their components and serialized fields, read
// from JSON, and Instantiate, which builds a new tree from a template or deep-clones a live one.
// Main thread. A template is checked whole when it is read, and a failed instantiation destroys
// what it made, so nothing is ever half-created.
//
// The JSON form of one object (every member but "name" may be left out):
//   { "name": "Bar", "active": true, "layer": 5, "tag": "Untagged",
//     "transform": { "type": "RectTransform", "localPosition": [0, 0, 0],
//                    "localEulerAngles": [0, 0, 0], "localScale": [1, 1, 1],
//                    "fields": { ... } },
//     "components": [ { "type": "Assets.Script.Example", "enabled": true,
//                       "fields": { "speed": 5, "label": { "$ref": "Bar/Label" } } } ],
//     "children": [ { "name": "Label" } ] }
// "type" names a registered type (platform/reflection.h); "fields" are its registered fields.
// Vectors, quaternions, colours and rects are arrays of their components. A reference
// {"$ref": "Root/Child"} names an object of the same template by its path from the root (the
// root's own name first); a field of a component class gets that object's component of the
// class. Objects are built inactive, fields are set, then the root takes its "active" value,
// so Awake and OnEnable see every field already set, as for a loaded scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/object.h"
#include "platform/json.h"

namespace kova::platform {

class GameObject;
class Transform;

class Template : public Object {
 public:
  // Reads and checks a template: FormatException naming `source` and the offending element
  // (not JSON, a missing name, an unknown component type, a field that does not exist, a
  // reference to no object of the template).
  static Template* Parse(std::string_view json, std::string source);
  // The same from a file; IOException when it cannot be read.
  static Template* FromFile(const std::string& path);

  const Json& Document() const { return document_; }
  const std::string& Source() const { return source_; }

  Template(Json document, std::string source);

 private:
  Json document_;
  std::string source_;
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
