// The render kind of the platform layer: cameras, textures, sprites, shaders by name and
// materials with named values, mesh and particle renderers, drawn in software by the frame
// renderer into the screen's frame when something reads it. Main thread.
#pragma once

#include "platform/render/camera.h"
#include "platform/render/clip_rect.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_filter.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/particle_system_renderer.h"
#include "platform/render/png_encoder.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "platform/render/screen_capture.h"
#include "platform/render/shader.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
