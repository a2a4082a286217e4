// Inside the templates: a checked template document turned once, when the template is read,
// into what Instantiate walks: each object's settings, its component types, and its fields in
// the order their types register them, with every value that names nothing of the tree or the
// bundle already converted. So each instantiation only makes objects and sets values.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/value.h"
#include "platform/json.h"
#include "platform/math.h"
#include "platform/reflection/members.h"

namespace kova::platform {

class GameObject;
class Object;
class TypeInfo;

namespace detail {

struct PlannedField {
  const FieldInfo* field = nullptr;
  const Json* json = nullptr;     // the value as written
  std::optional<Value> constant;  // set when the value names no object or asset
};

struct PlannedComponent {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<PlannedField> fields;
};

struct PlannedObject {
  std::string name;
  std::string path;  // from the root, the root's name first
  bool active = true;
  std::optional<int> layer;
  std::optional<std::string> tag;
  const TypeInfo* transformType = nullptr;  // null: the plain transform
  std::optional<Vector3> localPosition, localEulerAngles, localScale;
  std::vector<PlannedField> transformFields;
  std::vector<PlannedComponent> components;
  std::vector<PlannedObject> children;
};

struct TemplatePlan {
  PlannedObject root;
  std::unordered_map<std::string, int> indexOfPath;  // objects in depth-first order, the root 0
};

// `document` has passed CheckTemplate; the plan points into it, so it must outlive the plan.
TemplatePlan PlanTemplate(const Json& document);

// How a field value that names something is read at each instantiation: an object of the
// tree by path, an asset of the template (none when it is gone: the field is left).
struct ValueSource {
  std::function<GameObject*(const std::string& path)> object;
  std::function<Object*(const Json& value)> asset;
};
// The value of one field; none when it names an asset that is gone.
std::optional<Value> FieldValue(const Json& j, const TypeDesc& type, const ValueSource& from);

}  // namespace detail
}  // namespace kova::platform
