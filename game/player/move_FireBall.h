#pragma once
// The fire ball in flight: turned to the launch point's rotation and pushed along its
// forward axis every frame, so it follows wherever the launch point faces now.

#include "platform/core/World.h"

class move_FireBall : public rc::Behaviour {
public:
    rc::ObjectRef paticle_location; // found by tag "Location_Particle_1" while empty

    static constexpr float kPush = 50;

    void onFrame() override;
};
