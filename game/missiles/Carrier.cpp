/*
 * The inherited physics step advances the flight time, and each frame compares it with the spawn
 * window and runs the countdown between dispensed objects.
 */
#include "game/missiles/Carrier.h"

#include "platform/core/World.h"

namespace Missiles {

void Carrier::onCreate() {
    timeTemp = spawnTimeTic;
    // Turns the length into an end time: 5 with a start of 1 becomes 6.
    spawnCarrierTime += startSpawn;
}

void Carrier::onFrame() {
    // One fixed step per frame, whatever the frame lasted.
    if (timeTemp >= 0) {
        timeTemp -= rc::kPhysicsStep;
    }
    // A contact also sets activate, which stops further dispensing.
    if (startSpawn <= time && time <= spawnCarrierTime && !activate && timeTemp <= 0) {
        activate = true;
        CarrierSpawn();
    }
}

void Carrier::CarrierSpawn() {
    timeTemp = spawnTimeTic;
    if (carrierSpawn) {
        world().instantiate(carrierSpawn, transform().position(), rc::Quat::euler(spawAngle));
        if (mirror) {
            spawAngle = -spawAngle;
        }
    }
    activate = false;
}

} // namespace Missiles
