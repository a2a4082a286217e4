// Asset bundles: bundle files (zip archives with an index) loaded synchronously or on the
// bundle worker thread, the assets loaded from them (templates, textures, sprite atlases, text
// assets, materials, shaders, fonts, audio clips), the descriptors of those assets, image
// decoding, and the packer that builds bundle files from a folder tree.
// Main thread, except the pure readers and the packer, which any thread may use.
#pragma once

#include "platform/bundles/asset_bundle.h"
#include "platform/bundles/asset_kind.h"
#include "platform/bundles/audio_clip.h"
#include "platform/bundles/bundle_file.h"
#include "platform/bundles/bundle_index.h"
#include "platform/bundles/bundle_packer.h"
#include "platform/bundles/font.h"
#include "platform/bundles/image_decoder.h"
#include "platform/bundles/material_data.h"
#include "platform/bundles/shader_data.h"
#include "platform/bundles/sprite_atlas_data.h"
