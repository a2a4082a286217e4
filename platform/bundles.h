// Asset bundles: bundle files (zip archives with an index) loaded synchronously or on the
// bundle worker thread, the assets loaded from them (templates, text assets, fonts, audio
// clips, ...), image decoding, and the packer that builds bundle files from a folder tree.
// Main thread, except the pure readers and the packer, which any thread may use.
#pragma once

#include "platform/bundles/asset_bundle.h"
#include "platform/bundles/asset_kind.h"
#include "platform/bundles/audio_clip.h"
#include "platform/bundles/bundle_file.h"
#include "platform/bundles/bundle_index.h"
#include "platform/bundles/font.h"
#include "platform/bundles/image_decoder.h"
