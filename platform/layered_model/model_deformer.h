// The layered model's deformation: each part's vertices are its rest positions plus what every
// key form adds at the current parameter values (linear between the two nearest keys, held at
// the ends), then moved by its bone and the bone's ancestors. Pure: any thread.
#pragma once

#include <span>
#include <vector>

#include "platform/layered_model/model_document.h"

namespace kova::platform {

// `values` holds one value per parameter of `document`; `parts` is resized to its parts.
void DeformParts(const ModelDocument& document, std::span<const float> values, std::vector<std::vector<float>>& parts);

}  // namespace kova::platform
