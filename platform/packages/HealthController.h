#pragma once
// Health of a character: the player's robot and, through EnemyAI, every enemy.
//
// The current health is a float and the maximum an integer, as the game reads them. All writes
// go through setCurrentHealth, which marks the character dead the first time a value of 0 or
// less is written while it is alive and then raises onDead once. Death is final: health
// written later changes the number but never revives the character. Damage dealt through
// takeDamage is also traced ("hurt"), with what dealt it, so a run tells what hurt whom.
//
// Every physics step the character recovers healthRecovery points per second up to its
// maximum, unless it is dead or was hurt less than healthRecoveryDelay seconds ago.

#include "platform/core/Component.h"

#include <functional>
#include <string_view>
#include <vector>

namespace rc {

class HealthController : public Behaviour {
public:
    float currentHealth = 100;
    int maxHealth = 100;
    bool isDead = false;
    float healthRecovery = 0;      // points per second; 0: no recovery
    float healthRecoveryDelay = 0; // seconds after a loss before recovery resumes
    // Starts at full health unless health was written before the start.
    bool fillHealthOnStart = true;

    // Raised once, by the write that kills the character, after isDead is set.
    std::vector<std::function<void(HealthController&)>> onDead;

    // The health setter. Values above the maximum are clamped to it.
    void setCurrentHealth(float value);
    // Adds amount (negative: damage), limited to the maximum.
    void changeHealth(int amount);
    // Lowers the health by amount through the setter and traces it: the character's object,
    // the amount, the health left and `by`, the name of what dealt the damage.
    void takeDamage(float amount, std::string_view by);
    // currentHealth / maxHealth clamped to 0..1 (0 when the maximum is not positive).
    float healthFraction() const;

    void onStart() override;
    void onPhysicsStep() override;

protected:
    // Runs at the start of the health step; returning true ends the step before recovery.
    virtual bool beforeRecovery() { return false; }

private:
    void recover(float dt);

    bool written_ = false;
    double lastLossTime_ = -1e9;
};

} // namespace rc
