// The render kind of the platform layer, headless: cameras for the UI's coordinate conversions.
// Nothing is drawn. Main thread.
#pragma once

#include "platform/render/camera.h"
