/*
 * Turns two on-screen joysticks into on-or-off flight commands and copies them to the
 * FlightController each frame. lookUp fills whichever references are still empty, and the sticks
 * are read only once both are there.
 */
#include "game/player/CustomInput.h"

namespace {

rc::Joystick* stickWithTag(rc::World& world, const char* tag) {
    rc::GameObject* o = world.findWithTag(tag);
    return o ? o->getComponentInChildren<rc::Joystick>(true) : nullptr;
}

float on(bool condition) {
    return condition ? 1.0f : 0.0f;
}

} // namespace

void CustomInput::lookUp() {
    if (!flight) {
        flight = gameObject().getComponent<rc::FlightController>();
    }
    // Looked up again while missing: the sticks may be hidden when the UFO first starts.
    if (!flyStick) {
        flyStick = stickWithTag(world(), "Joystick_Fly");
    }
    if (!upDownStick) {
        upDownStick = stickWithTag(world(), "Joystick_UpDown");
    }
}

void CustomInput::onStart() {
    lookUp();
}

void CustomInput::onFrame() {
    lookUp();
    rc::Joystick* f = flyStick.get();
    rc::Joystick* u = upDownStick.get();
    // With either stick missing nothing is written, so the controller keeps the values it last
    // received.
    if (!f || !u) {
        return;
    }
    // Forward and backward have no dead zone: a push of 0.01 already gives a full 1. The other
    // axes must pass kThreshold.
    farword_Value = on(f->vertical() > 0);
    backword_Value = on(f->vertical() < 0);
    turuRight_Value = on(f->horizontal() > kThreshold);
    turuLeft_Value = on(f->horizontal() < -kThreshold);
    flyUp_Value = on(u->vertical() > kThreshold);
    flyDown_Value = on(u->vertical() < -kThreshold);
    starfRight_Value = on(u->horizontal() > kThreshold);
    starfLeft_Value = on(u->horizontal() < -kThreshold);
    if (rc::FlightController* c = flight.get()) {
        c->forward = farword_Value;
        c->backward = backword_Value;
        c->rightward = turuRight_Value;
        c->leftward = turuLeft_Value;
        c->upward = flyUp_Value;
        c->downward = flyDown_Value;
        // The second stick's sideways axis drives rotation, while the fly stick's goes to
        // rightward and leftward.
        c->rotateRight = starfRight_Value;
        c->rotateLeft = starfLeft_Value;
    }
}
