#pragma once
// Placed on the sprint effect in the scenes; it has no fields and does nothing.

#include "platform/core/Component.h"

class ActiveSprintParticle : public rc::Behaviour {};
