// A picture as a texture asset decodes (PNG or JPEG), under the default picture limit.
#include <span>

#include "fuzz/fuzz_target.h"
#include "platform/bundles/image_decoder.h"

KOVA_FUZZ_TARGET(picture) { kova::platform::DecodeImage(std::span(data, size), "fuzz.png"); }
