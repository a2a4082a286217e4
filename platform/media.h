// The media kinds of the platform layer: video clips and their player (frame rate and count on
// the engine clock, no codec), and the web view's edge insets.
#pragma once

#include "platform/media/video_clip.h"
#include "platform/media/video_player.h"
#include "platform/media/web_view_edge_insets.h"
