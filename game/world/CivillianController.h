#pragma once
// Civilians: walk back and forth along a line of waypoints on their navigation agent and die
// when a missile hits them or the player rams them hard; a killed civilian only brings up
// the mission controller's "don't kill civilians" warning.
//
// CivillianWaypointController is the spawner of one civilian: it creates the civilian at the
// line's first point and hands it the line and the speed.

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

#include <vector>

class CivillianController : public rc::Behaviour {
public:
    rc::Ref<rc::Animator> anim;
    rc::Ref<rc::NavMeshAgent> nvAgent;
    std::vector<rc::ObjectRef> wayPoints; // set by the spawner
    float speed = 0;                      // set by the spawner
    int wayPointIndex = 0;
    bool isDead = false;
    bool isReverse = false;

    // A waypoint counts as reached within this remaining path length.
    static constexpr float kReachDistance = 0.7f;
    // Slower player contacts are bumps, not hits.
    static constexpr float kLethalSpeed = 6;
    static constexpr double kRemoveSeconds = 2;

    void onStart() override;
    void onFrame() override;
    void onCollision(const rc::Collision& collision) override;
    void onTriggerEnter(rc::Collider& other) override;
    void StartToWalk();
    void DestroyThis();

private:
    void die();
};

class CivillianWaypointController : public rc::Behaviour {
public:
    rc::TemplateRef civillian_prfb;
    float speed = 0;
    std::vector<rc::ObjectRef> wayPoints; // at least one
    rc::ObjectRef civillian;

    void onStart() override;
    void Civillian_Spwan();
};
