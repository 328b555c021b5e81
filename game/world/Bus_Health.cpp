/*
 * Counts particle hits on a burning object, puts its effects out in stages and pays coins at the
 * target count. destroy_Cube only logs its hits.
 */
#include "game/world/Bus_Health.h"

#include "game/state/PrefKeys.h"
#include "game/world/SceneHelpers.h"

namespace {

void stop(const rc::Ref<rc::ParticleSystem>& effect) {
    if (effect) {
        effect->stop();
    }
}

} // namespace

void Bus_Health::onStart() {
    // Holds the hit count to reach; it is not lowered by hits.
    Current_Health = kFireOutHits;
}

void Bus_Health::onParticleHit(rc::GameObject& /*particleSystemObject*/) {
    ++particleCount;
    // The stages add up: hit 80 stops the first fire, 150 the second and 239 the smoke. Later hits
    // repeat the stops.
    if (particleCount >= 80) {
        stop(Fire_Particle);
        if (particleCount >= 150) {
            stop(Fire_Particle1);
            if (particleCount >= 239) {
                stop(Smoke_Particle);
            }
        }
    }
    // Equality, not "at least": the award is paid at one count only.
    if (particleCount == Current_Health) {
        if (Snow_Particles) {
            Snow_Particles->play();
        }
        game::show(Position, true);
        game::show(Snow_Position, false);
        game::addCoins(world(), kAward);
    }
}

void destroy_Cube::onParticleHit(rc::GameObject& /*particleSystemObject*/) {
    world().log().info("Particle Hit");
}
