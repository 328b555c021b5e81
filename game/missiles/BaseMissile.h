#pragma once
// The base of every guided missile: its configured flight and damage values and the building
// blocks the missile kinds chain in their own physics steps (target acquisition by tag,
// guidance, acceleration, fuses, the explode-and-remove step). It has no per-step logic of
// its own; only its two contact handlers are called by the engine.
//
// Every operation reads the step duration from world().deltaTime(), which is 0.02 inside a
// physics step, where the kinds call them.

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Missiles {

enum class TargetType : std::int32_t {
    targetFerstEnemy = 0,   // the first object found with the target tag
    targetNearestEnemy = 1, // the nearest tagged object inside [minDistance, maxDistance]
    targetRandomEnemy = 2,  // a random tagged object
};

class BaseMissile : public rc::Behaviour {
public:
    ~BaseMissile() override = 0;

    // Configured.
    std::string tagTargetName = "Enemy";
    float damageAmount = 10;
    bool damageOnTrigger = true;
    bool damageOnCollision = false;
    bool useGravity = false;
    float distanceToExplode = 0; // 0 or less: no proximity fuse
    TargetType typeOfTarget = TargetType::targetFerstEnemy;
    float minDistance = 0;
    float maxDistance = 100;
    float lifeTime = 10;
    float timeToSetTarget = 0;
    float startSpeed = 60;
    float MaxSpeed = 60;
    float accelerationSpeed = 2;
    float turnSpeed = 180; // degrees per second
    float currentSpeed = 0;
    float missileStability = 0;
    rc::TemplateRef explosionPrefab;
    rc::Ref<rc::AudioSource> missileEngineSound;
    rc::ObjectRef SelectedTarget;

    // Run time.
    rc::Vec3 direction;
    bool addTarget = false;
    float time = 0;   // elapsed flight time
    float offSet = 0; // radius of the aim jitter, world units
    std::vector<rc::ObjectRef> enemys; // the tagged objects as the random mode last found them
    bool activate = false; // latch against a second contact
    rc::Vec3 diference;
    rc::ObjectRef nearestTarget;

    virtual void TargetEnemy();
    virtual void TargetNearestEnemy(float minRange, float maxRange);
    virtual void TargetRandomEnemy();
    virtual void PersuitTarget3D();
    virtual void PersuitTargetZX();
    virtual void Accelerate(float accel);
    virtual void ExplodeByDistance(float fuseDistance);
    virtual void EndLifeByTime();
    virtual void MissileContact();
    virtual void UseGravity(bool gravityOn);
    virtual void RemoveForces(bool frozen);
    void onTriggerEnter(rc::Collider& other) override;
    void onCollision(const rc::Collision& collision) override;

    // The target-selection step the kinds run: by typeOfTarget, nothing for other values.
    void selectTarget();

protected:
    // Contact rules up to the damage: the switch, the latch, missiles passing each other and
    // the player. True when the contact counts.
    bool contactCounts(const rc::GameObject& other, bool switchOn) const;
    // Damages the other object itself (not its parents) when it has hit points.
    void damage(rc::GameObject& other) const;

private:
    void contact(rc::GameObject* other, bool switchOn);
    // Turns toward dir by at most turnSpeed x dt; a zero dir keeps the rotation.
    void turnToward(rc::Vec3 dir);
    void moveForward();
    bool acquiring() const { return timeToSetTarget <= time; }
    bool removing() const;
};

} // namespace Missiles

template <> struct rc::EnumNames<Missiles::TargetType> {
    static constexpr std::array<const char*, 3> names{"targetFerstEnemy", "targetNearestEnemy",
                                                      "targetRandomEnemy"};
};
