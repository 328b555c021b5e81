#pragma once
// Ball shots: pushed every frame along the forward axis of an aim object found by tag, so a
// shot in flight follows wherever the aim object points now. The first collision with
// anything but the player's own objects ("Player", "Player1") or the enemy planes ("E_Plane")
// ends the shot with an impact effect, removed 1 s later.

#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

#include <string>

class BallShot : public rc::Behaviour {
public:
    rc::ObjectRef tank_location; // the aim object; found by tag while empty
    rc::TemplateRef fireHitEffect;

    static constexpr float kPush = 80;
    static constexpr double kEffectLife = 1;

    void onFrame() override;
    void onCollision(const rc::Collision& collision) override;

protected:
    explicit BallShot(std::string aimTag) : aimTag_(std::move(aimTag)) {}

private:
    std::string aimTag_;
    bool ended_ = false; // several contacts of one step end the shot once
};

// The ball shot aimed by "tank_direction".
class Robot_Fire_Objcet : public BallShot {
public:
    Robot_Fire_Objcet() : BallShot("tank_direction") {}
};

// The ball shot aimed by "bike_Fire_Direction".
class Tank_Move_Ball : public BallShot {
public:
    Tank_Move_Ball() : BallShot("bike_Fire_Direction") {}
};
