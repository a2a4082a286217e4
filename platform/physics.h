// The physics scenes the map's clicks are cast into: 3D box and sphere colliders with the ray
// cast, 2D box, circle and polygon colliders with the point cast.
#pragma once

#include "platform/physics/colliders.h"
#include "platform/physics/colliders_2d.h"
