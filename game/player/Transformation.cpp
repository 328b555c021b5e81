#include "game/player/Transformation.h"

#include "game/ads/AdCalls.h"
#include "game/missiles/SimpleLauncher.h"
#include "game/state/PrefKeys.h"
#include "game/world/TrafficSpawnerFollower.h"
#include "platform/packages/BikeCamera.h"
#include "platform/packages/FlightCamera.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"

#include <cmath>

namespace {

void show(const rc::ObjectRef& o, bool visible) {
    if (o) {
        o->setActive(visible);
    }
}

rc::GameObject* entry(const std::vector<rc::ObjectRef>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

// Upright (no pitch, no roll), keeping the heading about the vertical axis.
rc::Quat upright(const rc::Quat& rotation) {
    rc::Vec3 f = rotation * rc::Vec3::forward();
    float yaw = std::atan2(f.x, f.z) * rc::kRadToDeg;
    if (std::fabs(f.x) < 1e-6f && std::fabs(f.z) < 1e-6f) {
        // Facing straight up or down: take the heading from the up axis instead.
        rc::Vec3 u = rotation * rc::Vec3::up();
        yaw = std::atan2(-u.x * f.y, -u.z * f.y) * rc::kRadToDeg;
    }
    return rc::Quat::euler(0, yaw, 0);
}

} // namespace

int Transformation::robotIndex() const {
    return game::readIndex(world(), keys::CurrentItemInPlay, 0, static_cast<int>(RobotList.size()));
}

void Transformation::onStart() {
    instance = this;
    player_number = 0;
    int i = robotIndex();
    Robot = entry(RobotList, i);
    Bike = entry(BikeList, i);
    UFO = entry(UFOList, i);
    anim = Robot ? Robot->getComponentInChildren<rc::Animator>(true) : nullptr;
}

void Transformation::onFrame() {
    // Read every frame, as the showroom may have changed it; kept inside the list like on start.
    int i = game::readIndex(world(), keys::CurrentItemInPlay, 0,
                            static_cast<int>(MiniMapUnTagList.size()));
    CurrentMiniMapUnTag = entry(MiniMapUnTagList, i);
}

void Transformation::setJoystickImages(bool enabled) {
    for (const char* tag : {"JoyStick1", "JoyStick2"}) {
        if (rc::GameObject* stick = world().findWithTag(tag)) {
            if (auto* image = stick->getComponent<rc::Image>()) {
                image->setEnabled(enabled);
            }
        }
    }
}

void Transformation::setFollowerTarget(const rc::ObjectRef& target) {
    if (auto* follower = TrafficSpawnerFollower::Instance.get()) {
        follower->target = target;
    }
}

void Transformation::beginChange(int form) {
    player_number = form;
    show(BikeButton, false);
    if (sound_of_transform) {
        sound_of_transform->play();
    }
    if (anim) {
        // Which vehicle the robot becomes, for the model to fold into it (and out of it again
        // on the way back).
        anim->setBool("isBike", form == 2);
        anim->setBool("isUFO", form == 1);
        anim->play("Combo_03");
    }
    setJoystickImages(false);
    show(RobotInput, false);
}

void Transformation::park() {
    // The robot stays active far away; it must neither fall nor wander nor fire while it waits.
    if (!Robot) {
        return;
    }
    Robot->transform().setPosition(kParkingPosition);
    if (parked_) {
        return;
    }
    parked_ = true;
    if (auto* body = Robot->getComponent<rc::Rigidbody>()) {
        // Held in place: no gravity to fall through the empty far side of the map.
        wasKinematic_ = body->isKinematic();
        body->setKinematic(true);
    }
    // Its legs would walk it with the vehicle's stick and fall with their own gravity, and
    // its launchers would answer the vehicle's "Fire1": both rest until the robot is back.
    std::vector<rc::Behaviour*> idle;
    for (auto* legs : Robot->getComponentsInChildren<rc::ThirdPersonController>(true)) {
        idle.push_back(legs);
    }
    for (auto* launcher : Robot->getComponentsInChildren<Missiles::SimpleLauncher>(true)) {
        idle.push_back(launcher);
    }
    for (rc::Behaviour* b : idle) {
        if (b->enabled()) {
            b->setEnabled(false);
            resting_.emplace_back(b);
        }
    }
}

void Transformation::unpark() {
    if (!parked_) {
        return;
    }
    parked_ = false;
    if (auto* body = Robot ? Robot->getComponent<rc::Rigidbody>() : nullptr) {
        body->setKinematic(wasKinematic_);
    }
    for (const rc::Ref<rc::Behaviour>& b : resting_) {
        if (b) {
            b->setEnabled(true);
        }
    }
    resting_.clear();
}

void Transformation::RobotToBike() {
    beginChange(2);
    startRoutine(transforToBike());
}

rc::Routine Transformation::transforToBike() {
    co_await rc::waitSeconds(2);
    show(RobotCamera, false);
    show(BikeCamera, true);
    show(Bike, true);
    if (BikeCamera && RobotCamera) {
        BikeCamera->transform().setPosition(RobotCamera->transform().position());
    }
    setFollowerTarget(Bike);
    if (Bike && Robot) {
        Bike->transform().setPosition(Robot->transform().position());
        Bike->transform().setRotation(Robot->transform().rotation());
    }
    park();
    if (CurrentMiniMapUnTag) {
        CurrentMiniMapUnTag->setTag("Untagged");
    }
    co_await rc::waitSeconds(0.1);
    show(BikeInput, true);
    if (BikeCamera) {
        if (auto* camera = BikeCamera->getComponent<rc::BikeCamera>()) {
            camera->target = bikePart("Player1");
        }
    }
    show(BikeFireButton, true);
}

// The active object with this tag that belongs to the bike in play, or else the first one in the
// scene. The parked robot's body carries the bike rider's tag "Player1" too, so the first in the
// scene would depend on the scene's order.
rc::GameObject* Transformation::bikePart(const std::string& tag) const {
    const auto& tagged = world().findAllWithTag(tag);
    for (rc::GameObject* o : tagged) {
        if (Bike && o->transform().isChildOf(Bike->transform())) {
            return o;
        }
    }
    return tagged.empty() ? nullptr : tagged.front();
}

void Transformation::backToRobot(rc::GameObject& vehicle, const rc::ObjectRef& vehicleCamera) {
    player_number = 0;
    show(Robot, true);
    unpark();
    if (Robot) {
        Robot->transform().setPosition(vehicle.transform().position());
        Robot->transform().setRotation(upright(vehicle.transform().rotation()));
    }
    setFollowerTarget(Robot);
    vehicle.setActive(false);
    if (CurrentMiniMapUnTag) {
        CurrentMiniMapUnTag->setTag("follow_this");
    }
    if (sound_of_transform) {
        sound_of_transform->play();
    }
    if (anim) {
        anim->play("Roll2");
    }
    if (RobotCamera && vehicleCamera) {
        RobotCamera->transform().setPosition(vehicleCamera->transform().position());
    }
    // The joysticks live inside the robot's controls and the tag lookup sees active objects
    // only: show the controls first, or the sticks stay dead after the change back.
    show(RobotInput, true);
    setJoystickImages(true);
    show(RobotCamera, true);
}

void Transformation::BikeToRobot() {
    if (!Bike) {
        player_number = 0;
        return;
    }
    backToRobot(*Bike, BikeCamera);
    show(BikeInput, false);
    show(BikeCamera, false);
    show(BikeButton, true);
    show(BikeFireButton, false);
}

void Transformation::Robot_To_UFO() {
    beginChange(1);
    startRoutine(transform_To_UFO());
}

rc::Routine Transformation::transform_To_UFO() {
    co_await rc::waitSeconds(2);
    show(RobotCamera, false);
    show(UFOCamera, true);
    show(UFOInput, true);
    show(UFO, true);
    if (UFOCamera && RobotCamera) {
        UFOCamera->transform().setPosition(RobotCamera->transform().position());
    }
    setFollowerTarget(UFO);
    if (UFOCamera) {
        if (auto* camera = UFOCamera->getComponent<rc::FlightCamera>()) {
            camera->target = UFO;
        }
    }
    if (UFO && Robot) {
        UFO->transform().setPosition(Robot->transform().position() + rc::Vec3{0, 1.0f, 0});
        UFO->transform().setRotation(Robot->transform().rotation());
    }
    park();
    if (CurrentMiniMapUnTag) {
        CurrentMiniMapUnTag->setTag("Untagged");
    }
    co_await rc::waitSeconds(0.1);
}

void Transformation::UFO_To_Robot() {
    if (!UFO) {
        player_number = 0;
        return;
    }
    backToRobot(*UFO, UFOCamera);
    show(UFOInput, false);
    show(UFOCamera, false);
    show(Robot_To_UFO_Btn, true);
    show(BikeButton, true);
}

void Transformation::BikePause() {
    ads::requestBigBanner(world());
    show(BikeControl, false);
    show(BikePausePanel, true);
    show(mini_map_bike, false);
    setSounds(Bike, false);
    world().setTimeScale(0.00001f);
}

void Transformation::BikeResume() {
    world().setTimeScale(1);
    ads::hideBigBanner(world());
    ads::showInterstitial(world());
    show(BikeControl, true);
    show(BikePausePanel, false);
    show(mini_map_bike, true);
    setSounds(Bike, true);
}

void Transformation::setSounds(const rc::ObjectRef& form, bool on) {
    if (!form) {
        return;
    }
    for (rc::AudioSource* source : form->getComponentsInChildren<rc::AudioSource>()) {
        if (on) {
            source->play();
        } else {
            source->stop();
        }
    }
}

void Transformation::CharacterSoundON() {
    if (player_number == 1) {
        setSounds(UFO, true);
    } else if (player_number == 2) {
        setSounds(Bike, true);
    }
}

void Transformation::CharacterSoundOff() {
    if (player_number == 1) {
        setSounds(UFO, false);
    } else if (player_number == 2) {
        setSounds(Bike, false);
    }
}
