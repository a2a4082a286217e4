// A small layered model for the runtime's tests: a 100 x 200 canvas, a head bone turned by
// PARAM_ANGLE_Z, a body quad on slot 0 and a head quad on slot 1 whose key forms shift it
// right with PARAM_ANGLE_X, and the eye parameters the blink sets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/model2d.h"

namespace kova::platform::testing {

inline const char* kSmallModel = R"({
  "canvas": {"width": 100, "height": 200},
  "parameters": [
    {"id": "PARAM_ANGLE_X", "min": -30, "max": 30, "default": 0},
    {"id": "PARAM_ANGLE_Z", "min": -30, "max": 30, "default": 0},
    {"id": "PARAM_EYE_L_OPEN", "min": 0, "max": 1, "default": 1},
    {"id": "PARAM_EYE_R_OPEN", "min": 0, "max": 1, "default": 1},
    {"id": "PARAM_HAIR", "min": -90, "max": 90, "default": 0}
  ],
  "bones": [{"id": "root", "x": 50, "y": 100}, {"id": "neck", "parent": "root", "x": 50, "y": 80,
    "bindings": [{"parameter": "PARAM_ANGLE_Z", "keys": [{"value": -30, "angle": -90}, {"value": 30, "angle": 90}]}]}],
  "parts": [
    {"id": "D_BODY", "texture": 0, "vertices": [0, 200, 100, 200, 100, 80, 0, 80], "uvs": [0, 0, 1, 0, 1, 1, 0, 1],
     "triangles": [0, 1, 2, 0, 2, 3]},
    {"id": "D_HEAD", "texture": 1, "bone": "neck", "vertices": [30, 80, 70, 80, 70, 40, 30, 40],
     "uvs": [0, 0, 1, 0, 1, 1, 0, 1], "triangles": [0, 1, 2, 0, 2, 3],
     "forms": [{"parameter": "PARAM_ANGLE_X", "keys": [
       {"value": -30, "vertices": [20, 80, 60, 80, 60, 40, 20, 40]},
       {"value": 0, "vertices": [30, 80, 70, 80, 70, 40, 30, 40]},
       {"value": 30, "vertices": [40, 80, 80, 80, 80, 40, 40, 40]}]}]}
  ]})";

inline std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

inline std::unique_ptr<LayeredModel> SmallModel() { return LayeredModel::LoadModel(Bytes(kSmallModel)); }

}  // namespace kova::platform::testing
