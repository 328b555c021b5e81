#include "game/missiles/BaseMissile.h"

#include "game/missiles/HitPoint.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"


namespace Missiles {

namespace {
const std::string kMissileTag = "Missile";
const std::string kPlayerTag = "Player";
} // namespace

BaseMissile::~BaseMissile() = default;

void BaseMissile::TargetEnemy() {
    if (!acquiring() || SelectedTarget) {
        return;
    }
    SelectedTarget = world().findWithTag(tagTargetName);
}

void BaseMissile::TargetNearestEnemy(float minRange, float maxRange) {
    if (!acquiring()) {
        return;
    }
    // The world's spatial index answers as a search of every tagged object in creation order
    // would: the nearest in the band, the first of equally near ones (distances compared
    // squared). The tagged objects are not copied into enemys on every step.
    const rc::Vec3 here = transform().position();
    if (rc::GameObject* found = world().findNearestWithTag(tagTargetName, here, minRange, maxRange)) {
        nearestTarget = found;
    }
    // diference is the offset to the last tagged object, the last such a search measures.
    if (const auto& tagged = world().findAllWithTag(tagTargetName); !tagged.empty()) {
        diference = tagged.back()->transform().position() - here;
    }
    // nearestTarget survives between calls: with nothing in the band the missile keeps
    // chasing what it last accepted.
    SelectedTarget = nearestTarget;
}

void BaseMissile::TargetRandomEnemy() {
    if (!acquiring() || SelectedTarget) {
        return;
    }
    const auto& found = world().findAllWithTag(tagTargetName);
    enemys.assign(found.begin(), found.end());
    if (!found.empty()) {
        SelectedTarget = found[static_cast<std::size_t>(
            world().random().range(0, static_cast<int>(found.size())))];
    }
}

void BaseMissile::turnToward(rc::Vec3 dir) {
    if (dir == rc::Vec3::zero()) {
        return;
    }
    rc::Transform& t = transform();
    const rc::Quat look = rc::Quat::lookRotation(dir);
    t.setRotation(rc::rotateTowards(t.rotation(), look, turnSpeed * world().deltaTime()));
}

void BaseMissile::moveForward() {
    transform().translate(rc::Vec3::forward() * (currentSpeed * world().deltaTime()),
                          rc::Space::Self);
}

void BaseMissile::PersuitTarget3D() {
    if (rc::GameObject* target = SelectedTarget.get()) {
        // The jitter is absolute, in world units: it deflects the aim more up close.
        const rc::Vec3 jitter = world().random().insideUnitSphere() * offSet;
        direction = (target->transform().position() - transform().position() + jitter).normalized();
        turnToward(direction);
    }
    moveForward();
}

void BaseMissile::PersuitTargetZX() {
    if (rc::GameObject* target = SelectedTarget.get()) {
        const rc::Vec3 d = target->transform().position() - transform().position();
        direction = rc::Vec3{d.x, 0, d.z}.normalized();
        turnToward(direction);
    }
    moveForward();
}

void BaseMissile::Accelerate(float accel) {
    if (currentSpeed < 0) {
        currentSpeed = 0;
    }
    // No clamp afterwards: the speed may overshoot MaxSpeed by one step's increment.
    if (currentSpeed < MaxSpeed) {
        currentSpeed += accel * world().deltaTime();
    }
}

void BaseMissile::ExplodeByDistance(float fuseDistance) {
    rc::GameObject* target = SelectedTarget.get();
    if (fuseDistance <= 0 || !target) {
        return;
    }
    diference = target->transform().position() - transform().position();
    if (fuseDistance * fuseDistance >= diference.sqrMagnitude() && !activate && !removing()) {
        MissileContact();
    }
}

void BaseMissile::EndLifeByTime() {
    time += world().deltaTime();
    if (lifeTime < time && !removing()) {
        MissileContact();
    }
}

bool BaseMissile::removing() const {
    // A missile removed by an earlier physics step of this frame is still there until the
    // frame ends; its fuses must not fire it (and a spawning kind's payload) again.
    return gameObject().destroyPending();
}

void BaseMissile::MissileContact() {
    activate = true;
    if (explosionPrefab) {
        world().instantiate(explosionPrefab, transform().position(), transform().rotation());
    }
    world().destroy(gameObject());
}

void BaseMissile::UseGravity(bool gravityOn) {
    if (auto* body = gameObject().getComponent<rc::Rigidbody>()) {
        body->setUseGravity(gravityOn);
    }
}

void BaseMissile::RemoveForces(bool frozen) {
    if (auto* body = gameObject().getComponent<rc::Rigidbody>()) {
        body->setKinematic(frozen);
    }
}

bool BaseMissile::contactCounts(const rc::GameObject& other, bool switchOn) const {
    if (!switchOn || activate) {
        return false;
    }
    // Missiles pass through each other; a missile with another tag still reacts to them.
    if (compareTag(kMissileTag) && other.compareTag(kMissileTag)) {
        return false;
    }
    return !other.compareTag(kPlayerTag);
}

void BaseMissile::damage(rc::GameObject& other) const {
    if (auto* hp = other.getComponent<HitPoint>()) {
        hp->ApplyDamage(damageAmount);
    }
}

void BaseMissile::contact(rc::GameObject* other, bool switchOn) {
    if (!other || !contactCounts(*other, switchOn)) {
        return;
    }
    damage(*other);
    MissileContact();
}

void BaseMissile::onTriggerEnter(rc::Collider& other) {
    contact(&other.gameObject(), damageOnTrigger);
}

void BaseMissile::onCollision(const rc::Collision& collision) {
    contact(collision.gameObject, damageOnCollision);
}

void BaseMissile::selectTarget() {
    switch (typeOfTarget) {
    case TargetType::targetRandomEnemy:
        TargetRandomEnemy();
        break;
    case TargetType::targetNearestEnemy:
        TargetNearestEnemy(minDistance, maxDistance);
        break;
    case TargetType::targetFerstEnemy:
        TargetEnemy();
        break;
    default:
        break; // an unknown mode acquires nothing; a preset target is still pursued
    }
}

} // namespace Missiles
