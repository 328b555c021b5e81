#include "game/missiles/TankEnemy.h"

#include "platform/core/World.h"

namespace Missiles {

void TankEnemy::headFor(std::size_t point) {
    if (rc::GameObject* p = pathPoints[point].get()) {
        _tankNavMesh->setDestination(p->transform().position());
    }
}

void TankEnemy::onStart() {
    _tankNavMesh = gameObject().getComponent<rc::NavMeshAgent>();
    const auto& found = world().findAllWithTag("PathPoint");
    pathPoints.assign(found.begin(), found.end());
    selectedPoint = world().random().range(0, static_cast<int>(pathPoints.size()));
    if (rc::NavMeshAgent* agent = _tankNavMesh.get()) {
        agent->avoidancePriority = world().random().range(1, 100);
        agent->speed = speed;
        if (!pathPoints.empty()) {
            // Not advanced here: on arrival the first point is set a second time.
            headFor(static_cast<std::size_t>(selectedPoint));
        }
    }
}

void TankEnemy::onPhysicsStep() {
    Move();
}

void TankEnemy::Move() {
    rc::NavMeshAgent* agent = _tankNavMesh.get();
    if (dead || !agent || agent->remainingDistance() > kArrivalDistance) {
        return;
    }
    if (static_cast<std::size_t>(selectedPoint) < pathPoints.size()) {
        headFor(static_cast<std::size_t>(selectedPoint));
        selectedPoint += 1;
    } else {
        selectedPoint = 0; // the destination follows on the next step
    }
}

void TankEnemy::Dead() {
    // Hit points stay at 0 and every further hit calls this again.
    if (dead) {
        return;
    }
    dead = true;
    if (explotionPrefabs) {
        world().instantiate(explotionPrefabs, transform().position(), transform().rotation());
    }
    world().destroy(gameObject());
}

} // namespace Missiles
