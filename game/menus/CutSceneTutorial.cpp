/*
 * Plays a timed cut scene by easing a helicopter and a camera towards target poses after each
 * frame. onCreate reads the level and the robot from the preferences, and onStart relies on both
 * to choose the entry and place everything. onLateFrame then runs the movement until the drop,
 * which schedules the change of scene. Objects that are not set are skipped.
 */
#include "game/menus/CutSceneTutorial.h"

#include "game/menus/MenuObjects.h"
#include "game/state/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"

void CutSceneTutorial::onCreate() {
    menus::setAllActive(players, false);
    levelNo = game::readPref(world(), keys::CurrentLevel, 0);
    playerIndex =
        game::readIndex(world(), keys::CurrentItemInPlay, 0, static_cast<int>(players.size()));
    if (robot()) {
        robot()->setActive(true);
    }
}

rc::GameObject* CutSceneTutorial::robot() const {
    // Also covers an empty list: index 0 is then already out of range.
    if (playerIndex < 0 || playerIndex >= static_cast<int>(players.size())) {
        return nullptr;
    }
    return players[playerIndex].get();
}

const CutSceneTutorial::Tutorial* CutSceneTutorial::entry() const {
    if (tutorialIndex < 0 || tutorialIndex >= static_cast<int>(_tutorial.size())) {
        return nullptr;
    }
    return &_tutorial[tutorialIndex];
}

// Carried: no gravity, the robot's first child hidden, its animation frozen. Dropped: the
// reverse.
void CutSceneTutorial::setRobotFalling(bool falling) {
    rc::GameObject* r = robot();
    if (!r) {
        return;
    }
    if (auto* body = r->getComponent<rc::Rigidbody>()) {
        body->setUseGravity(falling);
    }
    if (rc::GameObject* first = menus::child(rc::ObjectRef(r), 0)) {
        first->setActive(falling);
    }
    if (auto* anim = r->getComponent<rc::Animator>()) {
        anim->setEnabled(falling);
    }
}

void CutSceneTutorial::onStart() {
    isPandaDrop = false;
    camPosChangeTimer = 0;
    setRobotFalling(false);
    for (const Tutorial& t : _tutorial) {
        menus::setActive(t.tutorialScene, false);
    }
    if (levelNo >= 1 && levelNo <= kLastCycledLevel) {
        // Level 1 gives entry 0, level 4 entry 3, level 5 entry 0 again, and level 20 entry 3.
        tutorialIndex = (levelNo - 1) % kEntries;
    }
    const Tutorial* t = entry();
    if (!t) {
        return;
    }
    menus::setActive(t->tutorialScene, true);
    if (helicpoter && t->heliPos1) {
        const rc::Transform& pose = t->heliPos1->transform();
        helicpoter->transform().setPositionAndRotation(pose.position(), pose.rotation());
    }
    if (camera && !t->cameraPos.empty() && t->cameraPos[0]) {
        const rc::Transform& pose = t->cameraPos[0]->transform();
        camera->transform().setPositionAndRotation(pose.position(), pose.rotation());
    }
}

void CutSceneTutorial::onLateFrame() {
    const Tutorial* t = entry();
    if (!t) {
        return;
    }
    const float dt = world().deltaTime();
    // A share of the remaining distance, not a speed: at 60 frames per second about 0.008 per
    // frame. Movement slows near the target and never quite arrives, hence the distance test for
    // the drop.
    const float step = kApproachRate * dt;

    // The flag lets PandaDrop run once; otherwise each later frame within range would schedule
    // another load.
    if (!isPandaDrop && helicpoter && t->heliPos2) {
        rc::Transform& heli = helicpoter->transform();
        const rc::Vec3 dropPoint = t->heliPos2->transform().position();
        heli.setPosition(rc::lerp(heli.position(), dropPoint, step));
        if (rc::distance(heli.position(), dropPoint) <= kDropDistance) {
            PandaDrop();
        }
    }

    // At the last viewpoint the timer just keeps growing.
    camPosChangeTimer += dt;
    // Cast before subtracting, so that an empty list gives -1 and fails both tests below instead
    // of wrapping to a huge unsigned value.
    const int lastViewpoint = static_cast<int>(t->cameraPos.size()) - 1;
    // With three viewpoints the index moves on at about 3 s and 6 s, then stays at 2.
    if (camPosChangeTimer >= kViewpointTime && camPosIndex < lastViewpoint) {
        camPosChangeTimer = 0;
        ++camPosIndex;
    }
    if (camera && camPosIndex <= lastViewpoint && t->cameraPos[camPosIndex]) {
        rc::Transform& cam = camera->transform();
        const rc::Transform& target = t->cameraPos[camPosIndex]->transform();
        cam.setPositionAndRotation(rc::lerp(cam.position(), target.position(), step),
                                   rc::slerp(cam.rotation(), target.rotation(), step));
    }
}

void CutSceneTutorial::PandaDrop() {
    isPandaDrop = true;
    menus::setActive(camera, false);
    setRobotFalling(true);
    invoke("Loading", kLoadDelay);
}

void CutSceneTutorial::Loading() {
    world().loadScene("Loading");
}
