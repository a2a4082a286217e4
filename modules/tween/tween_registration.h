// Registers the tween components and their records (steps, value holders), with the fields
// templates carry and the operations templates call by name.
#pragma once

namespace kova::modules {

void RegisterTweenTypes();

}  // namespace kova::modules
