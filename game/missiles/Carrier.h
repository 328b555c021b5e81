#pragma once
// Flies as the standard kind and dispenses carrierSpawn every spawnTimeTic seconds while its
// flight time is inside [startSpawn, startSpawn + spawnCarrierTime], optionally alternating
// the dispensing angle with its mirror image.

#include "game/missiles/MissileScript.h"

namespace Missiles {

class Carrier : public MissileScript {
public:
    float startSpawn = 1;
    float spawnTimeTic = 1;
    float spawnCarrierTime = 5; // window length; the window's end time from creation on
    bool mirror = false;
    rc::TemplateRef carrierSpawn;
    rc::Vec3 spawAngle; // Euler angles, world rotation of the dispensed object

    void onCreate() override;
    void onFrame() override;
    void CarrierSpawn();

private:
    float timeTemp = 0; // countdown to the next dispensed object
};

} // namespace Missiles
