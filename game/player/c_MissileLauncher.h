#pragma once
// A missile launcher that alternates between the launch points tagged "Shoot1" and "Shoot2"
// and fires the missile kind of the pressed button's slot, with an optional muzzle flash
// that follows the launcher. No cooldown.

#include "platform/core/World.h"

#include <vector>

class c_MissileLauncher : public rc::Behaviour {
public:
    std::vector<rc::TemplateRef> missileType; // indexed by the button's slot
    // The launch points, refreshed from their tags every frame; a tag with no active object
    // leaves its entry as it was.
    std::vector<rc::ObjectRef> launch_Pos = std::vector<rc::ObjectRef>(2);
    rc::TemplateRef muzzel_Prefb; // optional

    void onFrame() override;

    // Fires one missile of kind slotM from the next launch point.
    void ShootTorret(int slotM);

    int nextLaunchPoint() const { return i; }

private:
    int i = 0;
};
