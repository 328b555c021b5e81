#pragma once
// A mission of the shipped game, played as a player plays it: the real MainScene with its
// templates, physics and navigation, driven through the HUD's buttons, the on-screen sticks and
// the standard input. Play tests assert what a component is there to do, in the game itself.

#include "tests/e2e/FreshGame.h"

#include "app/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace play {

// What the player hears: the clips of the voices playing now.
class HeardSounds final : public rc::AudioOutput {
public:
    void startVoice(rc::VoiceId id, const std::string& clip, float, bool) override {
        voices_[id] = clip;
    }
    void stopVoice(rc::VoiceId id) override { voices_.erase(id); }
    void setVoiceVolume(rc::VoiceId, float) override {}

    bool playing(const std::string& clip) const {
        return std::any_of(voices_.begin(), voices_.end(),
                           [&](const auto& voice) { return voice.second == clip; });
    }

private:
    std::map<rc::VoiceId, std::string> voices_;
};

class PlayGame {
public:
    static constexpr double kFrame = 1.0 / 60;

    // A fresh install that has chosen this level and robot and seen the tutorial, in MainScene,
    // with the briefing continued: the controls are the player's.
    explicit PlayGame(int level = 1, int robot = 0) : engine_(e2e::freshGame()) {
        if (!engine_) {
            return;
        }
        engine_->prefs().setInt("CurrentLevel", level);
        engine_->prefs().setInt("CurrentItemInPlay", robot);
        engine_->prefs().setInt("Tutorial", 1);
        heard_ = &static_cast<HeardSounds&>(
            world().system<rc::AudioSystem>()->setOutput(std::make_unique<HeardSounds>()));
        if (!world().loadSceneNow("MainScene")) {
            ADD_FAILURE() << "MainScene did not load";
            engine_.reset();
            return;
        }
        ui().setScreenSize({1280, 720});
        run(0.2);
        if (!click("HUD/Instructions/Continue_Btn")) {
            engine_.reset();
            return;
        }
        run(0.5);
    }

    // Whether the mission started; a test ends at once (ASSERT_TRUE(game)) if it did not.
    explicit operator bool() const { return engine_ != nullptr; }

    rc::Engine& engine() { return *engine_; }
    rc::World& world() { return engine_->world(); }
    rc::UISystem& ui() { return *world().system<rc::UISystem>(); }
    rc::InputSystem& input() { return *world().system<rc::InputSystem>(); }

    // Plays this much game in 60 Hz frames.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            world().advance(kFrame);
        }
    }

    // The object at a path from the scene root ("HUD/Pause_Btn"); a test failure if there is none.
    rc::GameObject* find(const std::string& path) {
        rc::GameObject* o = world().findPath(path);
        if (!o) {
            ADD_FAILURE() << "no object at " << path;
        }
        return o;
    }

    // Whether there is an object at this path and it is shown.
    bool shown(const std::string& path) {
        const rc::GameObject* o = world().findPath(path);
        return o && o->activeInHierarchy();
    }

    // A finger on the on-screen button at this path; false (with a test failure) when the button
    // is not there, not shown or not pressable.
    bool click(const std::string& path) {
        rc::GameObject* button = find(path);
        if (!button) {
            return false;
        }
        if (!ui().clickObject(*button)) {
            ADD_FAILURE() << path << " could not be pressed";
            return false;
        }
        return true;
    }

    // Holds the on-screen stick with this tag at a deflection (-1..1 each way) until changed.
    bool stick(const std::string& tag, float x, float y) {
        rc::GameObject* o = world().findWithTag(tag);
        auto* joystick = o ? o->getComponent<rc::Joystick>() : nullptr;
        if (!joystick) {
            ADD_FAILURE() << "no active joystick tagged " << tag;
            return false;
        }
        joystick->setDeflection(x, y);
        return true;
    }

    // A standard button ("Fire1") or a virtual one ("Teleport") goes down in the next frame.
    void press(const std::string& name) {
        input().pressVirtual(name);
        input().pressButton(name);
    }

    // Plays until done() holds, at most maxSeconds; whether it held.
    bool runUntil(const std::function<bool()>& done, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60 + 0.5); ++i) {
            if (done()) {
                return true;
            }
            world().advance(kFrame);
        }
        return done();
    }

    // The player's main object: the robot of the mission (tagged "Player").
    rc::GameObject& robot() { return *world().findWithTag("Player"); }

    // Sets the robot down on the street at a point, turned toward another: where a test
    // begins. What happens from there is played.
    void placeRobot(rc::Vec3 at, rc::Vec3 facing) {
        rc::Transform& t = robot().transform();
        at.y = 0;
        t.setPositionAndRotation(at, rc::Quat::lookRotation(flat(facing - at)));
        run(0.1);
    }

    // A thumb on the robot's move stick, steering it at a point as it goes (the stick moves
    // the robot relative to the camera's heading); true once within reach. The stick is let go.
    bool walkTo(const std::function<rc::Vec3()>& point, double maxSeconds, float reach = 0.5f) {
        rc::GameObject* camera = world().findPath("RobotCamera");
        const bool reached = runUntil(
            [&] {
                const rc::Vec3 to = flat(point() - robot().transform().position());
                if (to.magnitude() < reach) {
                    return true;
                }
                const rc::Vec3 ahead = flat(camera->transform().forward());
                const float yaw = std::atan2(ahead.x, ahead.z) * rc::kRadToDeg;
                const rc::Vec3 input = rc::Quat::euler(0, -yaw, 0) * to.normalized();
                stick("JoyStick1", input.x, input.z);
                return false;
            },
            maxSeconds);
        stick("JoyStick1", 0, 0);
        return reached;
    }
    bool walkTo(rc::Vec3 point, double maxSeconds, float reach = 0.5f) {
        return walkTo([point] { return point; }, maxSeconds, reach);
    }

    // A vehicle's stick (the bike's, a car's) driving the vehicle at a point, full throttle
    // while the point is ahead; true once within reach. The stick is let go.
    bool driveTo(const std::string& stickPath, rc::Transform& vehicle,
                 const std::function<rc::Vec3()>& point, double maxSeconds, float reach) {
        rc::GameObject* o = find(stickPath);
        auto* joystick = o ? o->getComponent<rc::Joystick>() : nullptr;
        if (!joystick) {
            return false;
        }
        rc::Vec3 last = vehicle.position();
        const bool reached = runUntil(
            [&] {
                const rc::Vec3 to = flat(point() - vehicle.position());
                if (to.magnitude() < reach) {
                    return true;
                }
                const rc::Vec3 ahead = flat(vehicle.forward());
                const float turn = std::atan2(rc::cross(ahead, to).y, rc::dot(ahead, to));
                // A sharp turn is taken slowly, as a driver does.
                const float speed = rc::distance(vehicle.position(), last) / float(kFrame);
                last = vehicle.position();
                const bool sharp = std::abs(turn) > 0.5f;
                joystick->setDeflection(std::clamp(turn * 2, -1.0f, 1.0f),
                                        !sharp ? 1.0f : speed < 6 ? 0.5f : 0.0f);
                return false;
            },
            maxSeconds);
        joystick->setDeflection(0, 0);
        return reached;
    }

    // The player's ways of running into something: the robot at a sprint, the bike, the UFO
    // (low, as it leaves the robot) and the first drivable car.
    enum class Ram { Robot, Bike, UFO, Car };
    static const char* name(Ram way) {
        static const char* const names[] = {"the sprinting robot", "the bike", "the UFO",
                                            "the car"};
        return names[static_cast<int>(way)];
    }

    // Sets out for the target in that form, the robot, the bike and the UFO from `from` (the
    // car from where it is parked), and runs into it: full speed on the form's own stick,
    // steering at the target. Whether it got there.
    bool ram(Ram way, rc::Vec3 from, const std::function<rc::Vec3()>& target, double maxSeconds) {
        switch (way) {
        case Ram::Robot:
            placeRobot(from, target());
            return click("HUD/Sprint_Btn") && walkTo(target, maxSeconds, 0.3f);
        case Ram::Bike: {
            placeRobot(from, target());
            const char* stickPath = "HUD/BikeCanvas/BikeControl/BikeStick";
            rc::GameObject* bike = transformInto("HUD/Mobile_Buttons/Bike_Btn", "Bike", stickPath);
            return bike && driveTo(stickPath, bike->transform(), target, maxSeconds, 1);
        }
        case Ram::UFO: {
            placeRobot(from, target());
            rc::GameObject* ufo =
                transformInto("HUD/Mobile_Buttons/UFO_Btn", "UFO", "HUD/JetCanvas/FlyStick");
            if (!ufo || !stick("Joystick_Fly", 0, 1)) {
                return false;
            }
            const bool there = runUntil(
                [&] {
                    return rc::distance(flat(ufo->transform().position()), flat(target())) < 0.5f;
                },
                maxSeconds);
            stick("Joystick_Fly", 0, 0);
            return there;
        }
        case Ram::Car: {
            rc::GameObject* parked = find("Vehicle1/ParkedVehicle");
            rc::GameObject* car = find("Vehicle1/DrivingVehicle");
            if (!parked || !car) {
                return false;
            }
            const rc::Vec3 door = parked->transform().position() + rc::Vec3{3, 0, 0};
            placeRobot(door, parked->transform().position());
            return click("HUD/DriveButtons/Drive1_Btn") &&
                   driveTo("HUD/CarCanvas1/DriveStick1", car->transform(), target, maxSeconds, 1);
        }
        }
        return false;
    }

    // What the player hears now.
    const HeardSounds& heard() const { return *heard_; }

    static rc::Vec3 flat(rc::Vec3 v) { return {v.x, 0, v.z}; }

    // Turns the robot into a vehicle form with the HUD button and waits for the form's stick:
    // the form in play ("Titan_Bike" for "Bike"), or null.
    rc::GameObject* transformInto(const std::string& button, const std::string& form,
                                  const std::string& stickPath) {
        if (!click(button) || !runUntil([&] { return shown(stickPath); }, 3)) {
            ADD_FAILURE() << "no " << form << " after " << button;
            return nullptr;
        }
        for (rc::GameObject* root : world().roots()) {
            const std::string& n = root->name();
            if (root->activeInHierarchy() && n.size() > form.size() &&
                n.compare(n.size() - form.size() - 1, std::string::npos, "_" + form) == 0) {
                return root;
            }
        }
        ADD_FAILURE() << "no " << form << " in play";
        return nullptr;
    }

private:
    std::unique_ptr<rc::Engine> engine_;
    HeardSounds* heard_ = nullptr;
};

} // namespace play
