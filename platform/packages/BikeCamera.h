#pragma once
// The bike's camera rig: follows its target (the bike) from behind.

#include "platform/packages/FollowCamera.h"

namespace rc {

class BikeCamera : public FollowCamera {};

} // namespace rc
