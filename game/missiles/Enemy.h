#pragma once
// The death and movement hooks of a damageable actor; HitPoint calls Dead() at zero hit
// points. Both do nothing here: the tank (TankEnemy) gives them meaning.

#include "platform/core/Component.h"

namespace Missiles {

class Enemy : public rc::Behaviour {
public:
    ~Enemy() override = 0;

    float speed = 10; // movement speed used by subclasses
    bool dead = false;

    virtual void Move() {}
    virtual void Dead() {}
};

} // namespace Missiles
