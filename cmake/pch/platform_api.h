// What the layers above the platform read of it: the libraries' headers and the platform's
// engine, UI and Lua binding, precompiled once per target when KOVA_PCH is on.
#pragma once

#include "cmake/pch/libraries.h"
#include "platform/engine.h"
#include "platform/lua.h"
#include "platform/ui.h"
