#pragma once
// A teleport point. While the player stands in it the teleport button shows; a press of the
// virtual button "Teleport" moves the player to the destination point and wakes that area's
// enemies. 1.5 s later both points leave the minimap, 2 s after that both are deactivated.
// Every active teleporter answers the button, wherever the player stands.

#include "platform/core/World.h"

class Teleportation : public rc::Behaviour {
public:
    rc::ObjectRef otherTeleportPoint; // carries a minimap marker
    rc::ObjectRef teleport_btn;
    rc::ObjectRef enemies; // optional

    static constexpr double kUnmarkAfter = 1.5;
    static constexpr double kDeactivateAfter = 2;

    void onStart() override;
    void onFrame() override;
    void onTriggerStay(rc::Collider& other) override;
    void onTriggerExit(rc::Collider& other) override;

    void TeleportPlayer();
    void DeactiveThis();
    void TeleportPointDeactive();
};
