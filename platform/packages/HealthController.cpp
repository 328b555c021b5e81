/*
 * Holds the health number and the one-way step into death. Damage and healing both pass through
 * setCurrentHealth, which stamps the time of a loss, notes that health was written and notifies
 * the onDead listeners. The start-up fill and the recovery write currentHealth directly, so
 * neither raises events nor counts as a written value.
 */
#include "platform/packages/HealthController.h"

#include "platform/core/World.h"

#include <algorithm>

namespace rc {

void HealthController::setCurrentHealth(float value) {
    const float limited = std::min(value, static_cast<float>(maxHealth));
    // The time is taken before currentHealth changes, as the old value is needed to tell a loss
    // from a gain.
    if (limited < currentHealth && isCreated()) {
        lastLossTime_ = world().time();
    }
    // There is no lower limit: 10 health less 25 damage is stored as -15.
    currentHealth = limited;
    written_ = true;
    if (currentHealth <= 0 && !isDead) {
        isDead = true;
        // Listeners may add listeners; iterate over a copy.
        auto listeners = onDead;
        for (auto& listener : listeners) {
            if (listener) {
                listener(*this);
            }
        }
    }
}

void HealthController::changeHealth(int amount) {
    setCurrentHealth(currentHealth + static_cast<float>(amount));
}

void HealthController::takeDamage(float amount, std::string_view by) {
    // The setter runs first, so onDead listeners have finished before the trace is emitted, and
    // the traced health is what is left after them.
    setCurrentHealth(currentHealth - amount);
    Trace& trace = world().trace();
    if (trace.listening()) {
        trace.emit("hurt", {{"object", gameObject().name()},
                            {"amount", static_cast<double>(amount)},
                            {"health", static_cast<double>(currentHealth)},
                            {"by", std::string(by)}});
    }
}

float HealthController::healthFraction() const {
    if (maxHealth <= 0) {
        return 0;
    }
    return std::clamp(currentHealth / static_cast<float>(maxHealth), 0.0f, 1.0f);
}

void HealthController::onStart() {
    if (fillHealthOnStart && !written_) {
        currentHealth = static_cast<float>(maxHealth);
    }
}

void HealthController::onPhysicsStep() {
    if (beforeRecovery()) {
        return;
    }
    recover(world().deltaTime());
}

void HealthController::recover(float dt) {
    if (isDead || healthRecovery <= 0 || currentHealth >= static_cast<float>(maxHealth)) {
        return;
    }
    // Each new loss restarts this wait: with a delay of 3, losses at 10 s and 12 s hold recovery
    // back until 15 s.
    if (world().time() - lastLossTime_ < healthRecoveryDelay) {
        return;
    }
    currentHealth = std::min(currentHealth + healthRecovery * dt, static_cast<float>(maxHealth));
}

} // namespace rc
