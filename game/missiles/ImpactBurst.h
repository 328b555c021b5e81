#pragma once
// A shot (a tank's shell, a police bullet) that bursts on the first thing it touches: its
// impact effect appears where it is, turned as it flies, and the shot is gone. Trigger contacts
// and collisions both count; what it must pass (its own side, the player's zones) the layers
// keep from it. Its flight is another component's (a steady MoveObject, say).

#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace Missiles {

class ImpactBurst : public rc::Behaviour {
public:
    rc::TemplateRef impactPrefab; // optional: without it the shot just ends

    void onTriggerEnter(rc::Collider& other) override;
    void onCollision(const rc::Collision& collision) override;

private:
    void burst();

    bool burst_ = false; // several contacts of one step burst it once
};

} // namespace Missiles
