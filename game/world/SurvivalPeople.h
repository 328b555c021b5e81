#pragma once
// An injured survivor waiting in its pose until the player reaches it, then running to its
// escape point and leaving the scene there.

#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/nav/NavMeshAgent.h"

class SurvivalPeople : public rc::Behaviour {
public:
    bool isStandInjured = false;
    bool isKneeInjured = false;
    bool isMeditate = false;
    rc::ObjectRef escapePoint; // optional: without it the survivor never leaves
    rc::Ref<rc::Animator> anim;
    rc::Ref<rc::NavMeshAgent> nvAgent;

    static constexpr float kEscapedWithin = 2;

    void onStart() override;
    void onLateFrame() override;
    void onTriggerEnter(rc::Collider& other) override;
};
