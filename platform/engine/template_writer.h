// The way from a live tree back to a template document (the form of template.h), for tools
// that author screens in code and for checks that a template keeps what it was made from.
// Main thread. Every registered field and property that can be set is written, except nil
// values and what a template cannot name: scene objects outside the tree, and built-in assets
// (materials flagged never to be saved, the built-in font).
#pragma once

#include "platform/json.h"

namespace kova::platform {

class GameObject;

// NotSupportedException when a component of the tree is of no registered type.
Json SaveTemplate(const GameObject& root);

}  // namespace kova::platform
