/*
 * Grabs and throws the car that detection marks as current. onFrame keeps the references and the
 * copy's template up to date, pick_Car starts the animation, and the real_car routine does the
 * rest across three waits. The routine reads the current car from the shared state after its first
 * wait; pick_Car does not hand it over.
 */
#include "game/player/pick_script.h"

#include "game/player/PlayerHelpers.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"

void pick_script::onFrame() {
    player::findWhileEmpty(world(), Player, "Player");
    if (!anim && Player) {
        anim = player::animatorOf(Player.get());
    }
    player::findWhileEmpty(world(), Generate_Pos, "generate_car");
    const rc::TemplateRef* cars[] = {&car1, &car2, &car3, &car4, &car5, &car6, &car7};
    int n = detectionShared::current_car_No;
    // Car number 1 takes the first entry and 7 the last; 0, the value before any car was touched,
    // leaves the template as it was.
    if (n >= 1 && n <= 7) {
        Child_Current_Car = *cars[n - 1];
    }
}

void pick_script::pick_Car() {
    if (rc::GameObject* car = detectionShared::current_car.get()) {
        if (auto* agent = car->getComponent<rc::NavMeshAgent>()) {
            agent->setStopped(true);
        }
    }
    player::playState(anim.get(), "Giant2HandGrab");
    startRoutine(real_car());
}

rc::Routine pick_script::real_car() {
    co_await rc::waitSeconds(kGrab);
    rc::GameObject* parked = detectionShared::current_car.get();
    rc::ObjectRef thrown;
    if (Generate_Pos) {
        rc::Quat rotation = parked ? parked->transform().rotation() : rc::Quat::identity();
        thrown =
            world().instantiate(Child_Current_Car, Generate_Pos->transform().position(), rotation);
    }
    if (parked) {
        parked->setActive(false);
    }
    player::show(pickButton, false);

    co_await rc::waitSeconds(kHold);
    if (rc::Rigidbody* body = thrown ? thrown->getComponent<rc::Rigidbody>() : nullptr) {
        // A kinematic body ignores gravity and forces, so the copy is not moved by them during the
        // wind-up.
        body->setKinematic(true);
    }

    co_await rc::waitSeconds(kWindUp);
    rc::GameObject* car = thrown.get();
    if (!car) {
        co_return;
    }
    car->transform().setRotation(rc::Quat::euler(25, 10, 45));
    if (auto* body = car->getComponent<rc::Rigidbody>()) {
        body->setUseGravity(true);
        // Must come before addForce, which would not move a body that is still kinematic.
        body->setKinematic(false);
        rc::Vec3 facing = Player ? Player->transform().forward() : car->transform().forward();
        // A player facing (0, 0, 1) gives a force of (0, 160, 2000): the lift is 0.08 of 2000
        // whatever the facing's own y.
        body->addForce({facing.x * kThrowForce, kLift * kThrowForce, facing.z * kThrowForce},
                       rc::ForceMode::Force);
    }
    world().destroy(*car, kThrownLife);
}
