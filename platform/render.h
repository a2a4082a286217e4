// The render kind of the platform layer, headless: cameras for the UI's coordinate conversions,
// textures with readable pixels, sprites, shaders by name and materials with named values.
// Nothing is drawn. Main thread.
#pragma once

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
