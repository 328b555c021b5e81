/*
 * The spawner creates a civilian at the first waypoint and hands over the line and the speed. The
 * walker then keeps one index into that line: when its agent is close to the target, onFrame moves
 * the index and StartToWalk sends the agent on. isDead ends this loop and also keeps a second hit
 * from starting the death again, after which the delayed removal is what remains.
 */
#include "game/world/CivillianController.h"

#include "game/state/vGameController.h"
#include "game/world/SceneHelpers.h"
#include "platform/physics/Collider.h"

void CivillianController::onStart() {
    wayPointIndex = 0;
    isDead = false;
    isReverse = false;
    anim = gameObject().getComponent<rc::Animator>();
    if (anim) {
        anim->applyRootMotion = false;
    }
    nvAgent = gameObject().getComponent<rc::NavMeshAgent>();
    if (!nvAgent) {
        world().log().info("Message Error! please assign NavMeshAgent Component to character");
    }
    StartToWalk();
}

void CivillianController::StartToWalk() {
    // An empty line is caught here too, since index 0 is then already out of range.
    if (isDead || !nvAgent || wayPointIndex < 0 ||
        wayPointIndex >= static_cast<int>(wayPoints.size())) {
        return;
    }
    if (rc::GameObject* point = wayPoints[static_cast<std::size_t>(wayPointIndex)].get()) {
        nvAgent->setDestination(point->transform().position());
    }
    nvAgent->speed = speed;
}

void CivillianController::onFrame() {
    if (isDead || !nvAgent || nvAgent->remainingDistance() > kReachDistance) {
        return;
    }
    const int last = static_cast<int>(wayPoints.size()) - 1;
    // With three points the index runs 0, 1, 2, 1, 0. At 2 the first test fails, so the second
    // branch steps back and sets isReverse, which keeps the walk going down until 0.
    if (wayPointIndex < last && !isReverse) {
        ++wayPointIndex;
    } else if (wayPointIndex > 0) {
        --wayPointIndex;
        isReverse = true;
    } else {
        // Back at the first point: this frame re-targets it, the next turns forward.
        isReverse = false;
    }
    StartToWalk();
}

void CivillianController::onCollision(const rc::Collision& collision) {
    const rc::GameObject* hit = game::contactObject(collision);
    if (!hit) {
        return;
    }
    const rc::GameObject& other = *hit;
    if (game::isPlayerTag(other)) {
        // Speed exactly 6 kills. A player contact returns either way and does not reach the
        // missile test.
        if (collision.relativeVelocity.magnitude() >= kLethalSpeed && !isDead) {
            die();
        }
        return;
    }
    if (other.compareTag("Missile") && !isDead) {
        die();
    }
}

void CivillianController::onTriggerEnter(rc::Collider& other) {
    if (other.gameObject().compareTag("Missile") && !isDead) {
        die();
    }
}

void CivillianController::die() {
    isDead = true;
    if (nvAgent) {
        nvAgent->speed = 0;
    }
    if (anim) {
        anim->play("idleDie2");
    }
    // The string has to match the handler name given in registerWalkers.
    invoke("DestroyThis", kRemoveSeconds);
    if (vGameController* gc = vGameController::instance.get()) {
        game::show(gc->dontKillCivillian_txt, true);
    }
}

void CivillianController::DestroyThis() {
    world().destroy(gameObject());
}

void CivillianWaypointController::onStart() {
    Civillian_Spwan();
}

void CivillianWaypointController::Civillian_Spwan() {
    // The first point supplies the spawn position and rotation, so without it nothing is created.
    if (wayPoints.empty() || !wayPoints.front()) {
        return;
    }
    const rc::Transform& first = wayPoints.front()->transform();
    rc::GameObject* created =
        world().instantiate(civillian_prfb, first.position(), first.rotation());
    civillian = created;
    if (!created) {
        return;
    }
    auto* walker = created->getComponent<CivillianController>();
    if (!walker) {
        walker = created->getComponentInChildren<CivillianController>(true);
    }
    if (walker) {
        // This copies the vector, so later changes to the spawner's list do not reach the walker.
        walker->wayPoints = wayPoints;
        walker->speed = speed;
    }
}
