#pragma once
// Registers every component of the missiles subsystem with its configured fields and named
// handlers.

#include "platform/core/Registry.h"

void registerMissileComponents(rc::Registry& registry);
