#pragma once
// A simple particle emitter, stepped with the physics.
//
// While playing it emits emissionRate particles per second from its object's position, in a
// cone of spreadAngle degrees (half-angle) about the object's forward, at startSpeed. Each
// particle moves ballistically (gravity times gravityModifier) and dies after
// startLifetime seconds. With collides set, a particle whose path in a step meets a solid
// collider on a layer in collidesWith dies there, and the hit object's behaviours get
// onParticleHit(this system's object) - at most once per system per object per step.
//
// Particles are plain data for the renderer; they live in world space.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

#include <cstdint>
#include <span>
#include <vector>

namespace rc {

class PhysicsWorld;
class Registry;

struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float lifetime = 0;
};

class ParticleSystem : public Behaviour {
public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;        // seconds of emission per play when not looping
    float emissionRate = 10;   // particles per second
    float startSpeed = 5;      // m/s
    float startLifetime = 5;   // seconds
    float spreadAngle = 25;    // degrees from forward
    float gravityModifier = 0; // times the world's gravity
    bool collides = false;
    LayerMask collidesWith;
    int maxParticles = 1000;

    // Starts (or restarts) emitting; particles already alive carry on.
    void play();
    // Stops emitting; particles already alive live out their lifetime.
    void stop();
    // Removes every live particle.
    void clear();
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }

    std::span<const Particle> particles() const { return particles_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Emits, moves and collides the particles for one physics step of dt seconds.
    void step(PhysicsWorld& physics, float dt);

    static void registerType(Registry& registry);

private:
    void emitOne();

    std::vector<Particle> particles_;
    std::vector<GameObject*> hitThisStep_;
    bool playing_ = false;
    bool awoken_ = false;
    float playTime_ = 0;
    float emitDebt_ = 0;
    Random random_;
    PhysicsWorld* physics_ = nullptr;
};

} // namespace rc
