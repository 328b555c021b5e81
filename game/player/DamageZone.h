#pragma once
// Damage from an effect that lingers: the fire flame, the magic spell, the snow spray. Put it
// on an effect with a trigger collider (and, for the enemies' and props' own "Missile"
// reactions, the "Missile" tag). Every enemy character (rc::EnemyAI) and missile target
// (Missiles::HitPoint) in the volume, on the touching collider's object or an ancestor,
// takes `damage` when it enters and again every `interval` seconds while it stays. With a
// positive `lifetime` the effect removes itself after that many seconds.

#include "platform/core/World.h"

#include <vector>

class DamageZone : public rc::Behaviour {
public:
    float damage = 10;
    float interval = 0.5f; // seconds between hits on one target while it stays
    float lifetime = 0;    // seconds; 0: kept until something else removes it

    void onStart() override;
    void onTriggerEnter(rc::Collider& other) override;
    void onTriggerStay(rc::Collider& other) override;

    // Hits the targets on this object or its ancestors, each at most once per interval.
    void hit(rc::GameObject& other);

private:
    struct Cooldown {
        rc::Ref<rc::Component> target;
        double nextHit = 0;
    };
    // True (and the target's next hit booked) when target may be hit now.
    bool ready(rc::Component& target);

    std::vector<Cooldown> cooldowns_;
};
