// The engine kind of the platform layer: objects and the null test, scene objects, components,
// transforms, life cycle, clocks, routines, scenes and built-in resources. Main thread only;
// the frame order is in platform/engine/engine.h.
#pragma once

#include "platform/engine/async_operation.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/template.h"
#include "platform/engine/template_writer.h"
#include "platform/engine/text_asset.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
