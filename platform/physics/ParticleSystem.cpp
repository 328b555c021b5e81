#include "platform/physics/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace rc {

void ParticleSystem::play() {
    playing_ = true;
    playTime_ = 0;
    if (resting_) {
        wake();
    }
}

// Ends emission only; living particles fly on until they expire or hit something, whereas
// onDisable removes them at once.
void ParticleSystem::stop() {
    playing_ = false;
}

void ParticleSystem::clear() {
    particles_.clear();
    head_ = 0;
    dyingInOrder_ = true;
}

namespace {

// The longest life a stream moved only when seen may give its particles: the ages of its
// steps are kept in one table (a few kilobytes at most).
constexpr float kLongestUnseenLife = 600.0f;

// ages[n]: a particle's age after n physics steps, added up step by step as a moving stream
// adds it, so that both see it die at the same step.
float ageAfter(std::uint32_t steps) {
    static std::vector<float> ages{0.0f};
    while (ages.size() <= steps) {
        ages.push_back(ages.back() + kPhysicsStep);
    }
    return ages[steps];
}

// How many steps a particle of this lifetime is moved before the step that drops it.
std::uint32_t stepsLived(float lifetime) {
    if (!(lifetime > 0)) {
        return 0;
    }
    auto n = static_cast<std::uint32_t>(std::min(lifetime, kLongestUnseenLife) / kPhysicsStep);
    n = n > 0 ? n - 1 : 0;
    while (n > 0 && ageAfter(n) > lifetime) {
        --n;
    }
    while (ageAfter(n + 1) <= lifetime) {
        ++n;
    }
    return n;
}

} // namespace

bool ParticleSystem::movesWhenSeen(float dt) const {
    return !collides && !irregular_ && dt == kPhysicsStep && startLifetime <= kLongestUnseenLife;
}

std::uint32_t ParticleSystem::stepsTaken() const {
    return physics_ ? physics_->stepsTaken() : 0;
}

void ParticleSystem::catchUp(Vec3 g, std::uint32_t steps) const {
    for (std::size_t i = head_; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        if (p.base >= steps) {
            continue;
        }
        // k steps of v += g dt, x += v dt, at once.
        const auto k = static_cast<float>(steps - p.base);
        const float t = k * kPhysicsStep;
        p.position += p.velocity * t + g * (kPhysicsStep * kPhysicsStep * k * (k + 1) * 0.5f);
        p.velocity += g * t;
        p.age = ageAfter(steps - p.born);
        p.base = steps;
    }
}

void ParticleSystem::dropDead(std::uint32_t steps) const {
    if (dyingInOrder_) {
        // The oldest is read only when its step has come.
        while (head_ < particles_.size() && nextDeath_ < steps) {
            if (++head_ < particles_.size()) {
                nextDeath_ = particles_[head_].born + lifeSteps(particles_[head_].lifetime);
            }
        }
    } else {
        // Out of order (lifetimes changed, or it was moved step by step): the survivors are
        // looked at one by one, and found in order again once they are.
        std::size_t kept = head_;
        dyingInOrder_ = true;
        for (std::size_t i = head_; i < particles_.size(); ++i) {
            const std::uint32_t dies = particles_[i].born + lifeSteps(particles_[i].lifetime);
            if (dies >= steps) {
                dyingInOrder_ = dyingInOrder_ && (kept == head_ || dies >= lastDeath_);
                lastDeath_ = dies;
                particles_[kept++] = particles_[i];
            }
        }
        particles_.resize(kept);
        if (dyingInOrder_ && head_ < kept) {
            nextDeath_ = particles_[head_].born + lifeSteps(particles_[head_].lifetime);
        }
    }
    if (head_ == particles_.size()) {
        particles_.clear();
        head_ = 0;
        dyingInOrder_ = true;
    } else if (head_ > 16 && head_ * 2 > particles_.size()) {
        particles_.erase(particles_.begin(),
                         particles_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
}

std::span<const Particle> ParticleSystem::particles() const {
    const std::uint32_t steps = stepsTaken();
    if (resting_) {
        dropDead(steps);
    }
    catchUp(gravity_, steps);
    return std::span<const Particle>(particles_).subspan(head_);
}

bool ParticleSystem::isAlive() const {
    if (playing_) {
        return true;
    }
    if (resting_) {
        dropDead(stepsTaken());
    }
    return head_ < particles_.size();
}

void ParticleSystem::wake() {
    resting_ = false;
    if (physics_) {
        dropDead(physics_->stepsTaken());
        physics_->addParticleSystem(*this);
    }
}

void ParticleSystem::rest() {
    resting_ = true;
    hasLastPosition_ = false; // where it moved meanwhile is no path of its emission
    if (physics_) {
        physics_->removeParticleSystem(*this);
    }
}

void ParticleSystem::onEnable() {
    if (!awoken_) {
        awoken_ = true;
        // Its own stream, so that emitting does not shift the game's random choices.
        random_.seed(0x9E3779B97F4A7C15ull ^ gameObject().creationSequence());
    }
    if (!physics_) {
        physics_ = world().system<PhysicsWorld>();
    }
    resting_ = false;
    if (physics_) {
        physics_->addParticleSystem(*this);
    }
    if (playOnAwake) {
        play();
    }
}

void ParticleSystem::onDisable() {
    playing_ = false;
    resting_ = false;
    clear();
    hasLastPosition_ = false;
    if (physics_) {
        physics_->removeParticleSystem(*this);
    }
}

void ParticleSystem::onDestroy() {
    if (physics_) {
        physics_->removeParticleSystem(*this);
    }
}

std::uint32_t ParticleSystem::lifeSteps(float lifetime) const {
    if (lifetime != memoLifetime_) {
        memoLifetime_ = lifetime;
        memoSteps_ = stepsLived(lifetime);
    }
    return memoSteps_;
}

void ParticleSystem::emitOne(Vec3 from, const Emission& emission) {
    // A direction uniformly spread over the cone's cap.
    const float cosTheta = 1.0f - random_.value01() * (1.0f - emission.cosSpread);
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = random_.value01() * 2 * kPi;
    const Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    // Drawn only when asked for, so that streams without a spread keep their directions.
    const float speed =
        speedSpread > 0 ? startSpeed * (1 - clamp01(speedSpread) * random_.value01()) : startSpeed;
    particles_.push_back({from, emission.rotation * local * speed, 0, startLifetime, emitted_++,
                          emission.steps, emission.steps});
    const std::uint32_t dies = emission.dies;
    if (head_ + 1 == particles_.size()) {
        nextDeath_ = dies; // the only one
    } else if (dies < lastDeath_) {
        dyingInOrder_ = false;
    }
    lastDeath_ = dies;
}

void ParticleSystem::step(PhysicsWorld& physics, float dt) {
    // The steps taken before this one: the particles emitted now are born at it.
    const std::uint32_t steps = physics.stepsTaken() - 1;
    const Vec3 here = transform().position();
    const Vec3 before = hasLastPosition_ ? lastPosition_ : here;
    lastPosition_ = here;
    hasLastPosition_ = true;
    if (playing_) {
        emitDebt_ += std::max(0.0f, emissionRate) * dt;
        const auto due = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(due);
        if (due > 0 && particles_.capacity() == 0) {
            // Room for the whole stream at once, instead of growing it a particle at a time.
            particles_.reserve(static_cast<std::size_t>(std::clamp(maxParticles, 0, 256)));
        }
        Emission emission;
        if (due > 0) {
            emission = {transform().rotation(),
                        std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * kDegToRad), steps,
                        steps + lifeSteps(startLifetime)};
        }
        for (int i = 1; i <= due; ++i) {
            if (static_cast<int>(particles_.size() - head_) < maxParticles) {
                emitOne(lerp(before, here, static_cast<float>(i) / static_cast<float>(due)),
                        emission);
            }
        }
        playTime_ += dt;
        if (!looping && playTime_ >= duration) {
            playing_ = false;
        }
    } else {
        emitDebt_ = 0;
    }

    if (dt != kPhysicsStep) {
        irregular_ = true; // its ages no longer follow the table
    }
    const Vec3 g = physics.gravity() * gravityModifier;
    if (movesWhenSeen(dt)) {
        if (!(g == gravity_)) {
            catchUp(gravity_, steps); // what fell so far fell under the old gravity
            gravity_ = g;
        }
        // The particles whose life ends at this step die where they are; the rest are a
        // step further along their paths from now on.
        dropDead(steps + 1);
        if (!playing_) {
            rest();
        }
        return;
    }

    // Moved step by step: from where each particle is now.
    catchUp(gravity_, steps);
    gravity_ = g;
    if (head_ > 0) {
        particles_.erase(particles_.begin(), particles_.begin() + static_cast<std::ptrdiff_t>(head_));
        head_ = 0;
    }
    dyingInOrder_ = false; // ages accumulated here need not follow emission order
    hitThisStep_.clear();
    const Rigidbody* ownBody = collides ? gameObject().getComponentInParent<Rigidbody>() : nullptr;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age > p.lifetime) {
            continue;
        }
        p.velocity += g * dt;
        const Vec3 next = p.position + p.velocity * dt;
        RaycastHit hit;
        if (collides && physics.castSegment(p.position, next, collidesWith, hit, false,
                                            &gameObject(), ownBody)) {
            GameObject* target = &hit.collider->gameObject();
            if (std::find(hitThisStep_.begin(), hitThisStep_.end(), target) == hitThisStep_.end()) {
                hitThisStep_.push_back(target);
            }
            continue; // it dies where it hit
        }
        p.position = next;
        p.base = steps + 1;
        particles_[kept++] = p;
    }
    particles_.resize(kept);
    if (particles_.empty()) {
        clear();
        if (!playing_) {
            rest();
        }
    }

    // Notified after the whole stream moved; a hook may deactivate this system or the target.
    std::vector<Ref<GameObject>> targets(hitThisStep_.begin(), hitThisStep_.end());
    Ref<ParticleSystem> self(this);
    for (const auto& ref : targets) {
        GameObject* target = ref.get();
        if (!target || !target->activeInHierarchy()) {
            continue;
        }
        bool stepping = true; // a hook may deactivate this system or end the target
        target->forEachWithHook(
            HookParticleHit, [&] { return stepping = self && isActiveAndEnabled(); },
            [&](Behaviour& b) { b.onParticleHit(gameObject()); });
        if (!stepping) {
            return;
        }
    }
}

// Lists configuration only; running state such as particles_ and emitDebt_ stays out.
void ParticleSystem::registerType(Registry& registry) {
    registry.add<ParticleSystem>("ParticleSystem")
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("spreadAngle", &ParticleSystem::spreadAngle)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("speedSpread", &ParticleSystem::speedSpread)
        .field("collides", &ParticleSystem::collides)
        .field("collidesWith", &ParticleSystem::collidesWith)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("look", &ParticleSystem::look)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize);
}

} // namespace rc
