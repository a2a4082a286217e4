// Types by full name in module groups: base chains apart from interfaces, factories, fields
// (instance and static, with declared types and list and map descriptors) and methods by
// name called with argument arrays. Register in a layer's RegisterTypes() on the main thread
// at start-up; read from anywhere afterwards. Adding and getting components by type name
// lives in platform/reflection/components_by_name.h beside the engine.
#pragma once

#include "platform/reflection/members.h"
#include "platform/reflection/persistent_call.h"
#include "platform/reflection/records.h"
#include "platform/reflection/type_info.h"
#include "platform/reflection/types.h"
#include "platform/reflection/value_conversion.h"
