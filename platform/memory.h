// The memory kind of the platform layer: platform/memory/memory.h.
#pragma once

#include "platform/memory/memory.h"
