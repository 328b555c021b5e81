#pragma once
// A tank that drives its navigation agent between the scene's path points (from a random one,
// then in order, cyclically) and explodes once when its hit points run out.

#include "game/missiles/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/nav/NavMeshAgent.h"

#include <vector>

namespace Missiles {

class TankEnemy : public Enemy {
public:
    std::vector<rc::ObjectRef> pathPoints; // found by tag "PathPoint" on start
    rc::TemplateRef explotionPrefabs;

    // Within this remaining distance the tank takes its next path point.
    static constexpr float kArrivalDistance = 1;

    void onStart() override;
    void onPhysicsStep() override;
    void Move() override;
    void Dead() override;

private:
    void headFor(std::size_t point);

    int selectedPoint = 0; // index of the next path point
    rc::Ref<rc::NavMeshAgent> _tankNavMesh;
};

} // namespace Missiles
