#pragma once
// The form controller: owns the robot, bike and UFO forms of every robot and switches the
// chosen robot between them. Robot to vehicle is a 2 s sequence (transformation animation
// and sound at once, controls gone at once, the vehicle in the robot's place 2 s later, the
// robot parked far away); vehicle to robot is immediate. The robot's animation controller
// carries the vehicle of the last change in its bool parameters "isBike" and "isUFO".

#include "game/state/SharedState.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

#include <vector>

class Transformation : public rc::Behaviour, public TransformationShared {
public:
    // Configured, one entry per robot in showroom order where a list.
    std::vector<rc::ObjectRef> RobotList, BikeList, UFOList, MiniMapUnTagList;
    rc::ObjectRef RobotCamera, RobotInput;
    rc::ObjectRef BikeCamera, BikeInput, BikeButton, BikeControl, BikePausePanel, BikeFireButton,
        mini_map_bike;
    rc::ObjectRef UFOCamera, UFOInput, Robot_To_UFO_Btn;
    rc::Ref<rc::AudioSource> sound_of_transform;

    // Run time.
    rc::ObjectRef Robot, Bike, UFO;
    rc::Ref<rc::Animator> anim;
    rc::ObjectRef CurrentMiniMapUnTag;

    // Where the robot waits while a vehicle form is in play. Nothing in the world reaches it.
    static constexpr rc::Vec3 kParkingPosition{0, 0, 700};

    void onStart() override;
    void onFrame() override;

    void RobotToBike();
    void BikeToRobot();
    void Robot_To_UFO();
    void UFO_To_Robot();
    void BikePause();
    void BikeResume();
    void CharacterSoundON();
    void CharacterSoundOff();

private:
    rc::Routine transforToBike();
    rc::Routine transform_To_UFO();
    void beginChange(int form);
    void backToRobot(rc::GameObject& vehicle, const rc::ObjectRef& vehicleCamera);
    void park();
    void unpark();
    void setFollowerTarget(const rc::ObjectRef& target);
    rc::GameObject* bikePart(const std::string& tag) const;
    void setJoystickImages(bool enabled);
    void setSounds(const rc::ObjectRef& form, bool on);
    int robotIndex() const;

    bool parked_ = false;
    bool wasKinematic_ = false;
    // The robot's behaviours switched off while it is parked, switched on again on its return.
    std::vector<rc::Ref<rc::Behaviour>> resting_;
};
