#pragma once
// A turret that follows its target (a tank's, a police officer's gun): every frame it turns
// about the world's vertical axis towards the nearest active object tagged targetTag within
// range, at most turnSpeed degrees a second. With nothing in range it stays as it is on its
// hull.
//
// With a shell it also fires: whenever it has turned to within aimedWithin degrees of its
// target and `reload` seconds have passed since its last shot (or since it started), a shell
// leaves the muzzle straight at the target, with the muzzle flash when there is one, and the
// turret's Animator, if it has that state, plays fireState (the barrel's recoil).

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"

#include <string>

namespace Missiles {

class TurretAim : public rc::Behaviour {
public:
    std::string targetTag = "Player1";
    float turnSpeed = 45;  // degrees per second
    float range = 60;      // metres
    rc::TemplateRef shell; // optional: a turret without one only aims
    rc::ObjectRef muzzle;  // where the shells leave; the turret itself when unset
    rc::TemplateRef flash; // optional, at the muzzle on each shot
    float reload = 4;      // seconds between shots
    float aimedWithin = 5; // degrees off the target at most, to fire
    std::string fireState = "Fire";

    void onStart() override;
    void onFrame() override;

private:
    void fireAt(const rc::GameObject& target);

    double nextShot_ = 0;
};

} // namespace Missiles
