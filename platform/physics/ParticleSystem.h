#pragma once
// A simple particle emitter, stepped with the physics.
//
// While playing it emits emissionRate particles per second from its object's position, in a
// cone of spreadAngle degrees (half-angle) about the object's forward, at startSpeed (less up
// to speedSpread of it, at random). The particles of one step are spread along the path the
// object moved in that step, so a fast emitter leaves an unbroken trail. Each particle moves
// ballistically (gravity times gravityModifier) and dies after startLifetime seconds. With
// collides set, a particle whose path in a step meets a solid collider on a layer in
// collidesWith dies there, and the hit object's behaviours get onParticleHit(this system's
// object) - at most once per system per object per step.
//
// A stream that does not collide is not moved step by step: each particle keeps where it
// was, and its path (ballistic, the same gravity since) gives where it is when someone looks
// (particles()), so a step costs the emitting and the dying only. It dies at the same step as
// if moved each step (its age adds up the steps the same way); where it is differs only by
// rounding. A colliding stream moves every particle each step, to cast its path.
//
// A system that is not emitting rests: the physics does not step it until play() wakes it,
// and the particles it still has die at their steps all the same, counted when someone looks
// (particles(), isAlive()). They fly out their paths under the gravity of when it rested. Most
// of a city's systems rest most of the time (muzzle flashes between shots, smoke that has
// stopped puffing), so a step costs what is emitting and what collides.
//
// Particles are plain data for the renderer; they live in world space. The window draws each
// as a camera-facing sprite of the system's look, its colour and size (metres across) blended
// from the start values to the end values over its life; headless nothing reads those fields.

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/ui/Color.h"

#include <array>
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
    std::uint32_t serial = 0; // the system's count of particles emitted before this one
    // The system's bookkeeping: the step it was emitted in, and the step its position,
    // velocity and age are as of (see ParticleSystem::step).
    std::uint32_t born = 0;
    std::uint32_t base = 0;
};

// The sprite a particle is drawn as. Glow, Spark and Star add light to what is behind them
// (fire, flashes, sparks, magic); Puff and Flake cover it (smoke, dust, snow).
enum class ParticleLook { Glow, Puff, Spark, Flake, Star };

template <> struct EnumNames<ParticleLook> {
    static constexpr std::array<const char*, 5> names{"Glow", "Puff", "Spark", "Flake", "Star"};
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
    float speedSpread = 0;     // 0..1: a particle's speed is startSpeed less up to this share
    bool collides = false;
    LayerMask collidesWith;
    int maxParticles = 1000;
    // How the window draws the particles.
    ParticleLook look = ParticleLook::Glow;
    Color startColor{1, 0.75f, 0.3f, 1};
    Color endColor{1, 0.45f, 0, 0};
    float startSize = 0.25f; // metres across
    float endSize = 0.25f;

    // Starts (or restarts) emitting; particles already alive carry on.
    void play();
    // Stops emitting; particles already alive live out their lifetime.
    void stop();
    // Removes every live particle.
    void clear();
    bool isPlaying() const { return playing_; }
    // Playing, or particles still alive.
    bool isAlive() const;

    // The live particles, oldest first, as of the last step.
    std::span<const Particle> particles() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Emits, moves and collides the particles for one physics step of dt seconds.
    void step(PhysicsWorld& physics, float dt);

    static void registerType(Registry& registry);

private:
    friend class PhysicsWorld;
    static constexpr std::uint32_t kNotListed = ~std::uint32_t{0};
    // What the particles emitted in one step share.
    struct Emission {
        Quat rotation;           // the emitter's
        float cosSpread = 1;     // of the cone's half-angle
        std::uint32_t steps = 0; // taken before this one: the particles' birth
        std::uint32_t dies = 0;  // the step they die at
    };
    void emitOne(Vec3 from, const Emission& emission);
    // How many steps a particle of this lifetime lives (the last one asked is kept).
    std::uint32_t lifeSteps(float lifetime) const;
    // Brings every live particle to where it is after `steps` physics steps, along its path
    // under gravity g.
    void catchUp(Vec3 g, std::uint32_t steps) const;
    // Drops the particles whose last step was `steps` or earlier.
    void dropDead(std::uint32_t steps) const;
    // The physics steps taken, the clock its particles are timed by.
    std::uint32_t stepsTaken() const;
    // Whether the stream is moved only when looked at: it does not collide, and its steps
    // are the physics step, so that ages add up as they would step by step.
    bool movesWhenSeen(float dt) const;
    // Joins or leaves the physics' list of systems it steps.
    void wake();
    void rest();

    // From head_ on, oldest first; the places before head_ are dead, dropped now and then.
    // Dropping the dead is bookkeeping that looking at a resting system does too.
    mutable std::vector<Particle> particles_;
    mutable std::size_t head_ = 0;
    mutable Vec3 gravity_;                // what the particles not brought up to date fall under
    mutable bool dyingInOrder_ = true;    // each particle dies no earlier than the one before it
    mutable std::uint32_t lastDeath_ = 0; // the step the newest particle dies at
    mutable std::uint32_t nextDeath_ = 0; // and the oldest, while they die in order
    bool irregular_ = false;              // it took a step other than the physics step
    bool resting_ = false;                // out of the physics' list until play()
    mutable float memoLifetime_ = -1;
    mutable std::uint32_t memoSteps_ = 0;
    std::vector<GameObject*> hitThisStep_;
    bool playing_ = false;
    bool awoken_ = false;
    float playTime_ = 0;
    float emitDebt_ = 0;
    std::uint32_t emitted_ = 0;
    Vec3 lastPosition_;
    bool hasLastPosition_ = false;
    SmallRandom random_;
    PhysicsWorld* physics_ = nullptr;
    std::uint32_t physicsSlot_ = kNotListed; // where it stands in its PhysicsWorld's list
};

} // namespace rc
