#pragma once
// A mission of the shipped game, played as a player plays it: the real MainScene with its
// templates, physics and navigation, driven through the HUD's buttons, the on-screen sticks and
// the standard input. Play tests assert what a component is there to do, in the game itself.

#include "tests/e2e/FreshGame.h"
#include "app/Engine.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace play {

class PlayGame {
public:
    static constexpr double kFrame = 1.0 / 60;

    // A fresh install started as the player starts it: in the launch scene.
    struct AtLaunch {};
    explicit PlayGame(AtLaunch) : engine_(e2e::freshGame()) {
        if (!engine_) {
            return;
        }
        record();
        if (!world().loadSceneNow(world().buildList().front().name)) {
            ADD_FAILURE() << "the launch scene did not load";
            engine_.reset();
            return;
        }
        ui().setScreenSize({1280, 720});
    }

    // A fresh install that has chosen this level and robot and seen the tutorial, in MainScene,
    // with the briefing continued: the controls are the player's.
    explicit PlayGame(int level = 1, int robot = 0) : engine_(e2e::freshGame()) {
        if (!engine_) {
            return;
        }
        record();
        engine_->prefs().setInt("CurrentLevel", level);
        engine_->prefs().setInt("CurrentItemInPlay", robot);
        engine_->prefs().setInt("Tutorial", 1);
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

    PlayGame(const PlayGame&) = delete;
    PlayGame& operator=(const PlayGame&) = delete;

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

    // Plays until the scene of this name is running; false (with a test failure) when it has
    // not come within the time.
    bool runUntilScene(const std::string& name, double maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60 + 0.5); ++i) {
            if (world().activeSceneName() == name) {
                return true;
            }
            world().advance(kFrame);
        }
        if (world().activeSceneName() == name) {
            return true;
        }
        ADD_FAILURE() << "still in " << world().activeSceneName() << " after " << maxSeconds
                      << " s, waiting for " << name;
        return false;
    }

    // Every event of the run so far (scene loads, log lines, ads, sounds, ...), in order.
    const std::vector<rc::TraceEvent>& events() const { return events_; }
    // How many events of this kind have all these fields at these values.
    int count(const std::string& kind,
              std::initializer_list<std::pair<const char*, const char*>> fields = {}) const {
        int n = 0;
        for (const rc::TraceEvent& e : events_) {
            bool match = e.kind == kind;
            for (const auto& [field, value] : fields) {
                match = match && e.text(field) == value;
            }
            n += match;
        }
        return n;
    }

    // The object at a path from the scene root ("HUD/Pause_Btn"); a test failure if there is none.
    rc::GameObject* find(const std::string& path) {
        rc::GameObject* o = world().findPath(path);
        if (!o) {
            ADD_FAILURE() << "no object at " << path;
        }
        return o;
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

    // The same for a stick found by its path ("HUD/CarCanvas1/DriveStick1"); it must be shown.
    bool stickAt(const std::string& path, float x, float y) {
        rc::GameObject* o = find(path);
        auto* joystick = o ? o->getComponent<rc::Joystick>() : nullptr;
        if (!joystick || !o->activeInHierarchy()) {
            ADD_FAILURE() << "no shown joystick at " << path;
            return false;
        }
        joystick->setDeflection(x, y);
        return true;
    }

    // The robot in play (the active object tagged "Player").
    rc::GameObject* robot() { return world().findWithTag("Player"); }

    // Walks the robot in play to a point with the move stick, as a thumb does: the stick is
    // pushed towards the point as the camera sees it, frame by frame, and let go on arrival,
    // with the robot facing the way it walked. False (with a test failure) when it has not
    // arrived within the time.
    bool walkTo(rc::Vec3 target, double maxSeconds = 30, float within = 0.5f) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60 + 0.5); ++i) {
            rc::GameObject* r = robot();
            if (!r) {
                ADD_FAILURE() << "no robot in play";
                return false;
            }
            const float left = rc::distance(rc::Vec3{target.x, 0, target.z},
                                            rc::Vec3{r->transform().position().x, 0, r->transform().position().z});
            if (left <= within) {
                return stick("JoyStick1", 0, 0);
            }
            // Slower on the last steps, so as not to overshoot.
            if (!pushTowards(target, std::min(1.0f, left / 2 + 0.2f))) {
                return false;
            }
            world().advance(kFrame);
        }
        stick("JoyStick1", 0, 0);
        ADD_FAILURE() << "the robot did not reach (" << target.x << ", " << target.z << ")";
        return false;
    }

    // Holds the move stick towards a point for a while, wherever the robot gets (a wall may
    // stop it), then lets go.
    bool walkTowards(rc::Vec3 point, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            if (!pushTowards(point, 1)) {
                return false;
            }
            world().advance(kFrame);
        }
        return stick("JoyStick1", 0, 0);
    }

    // Turns the robot to face a point: a light touch of the move stick towards it.
    bool face(rc::Vec3 point) {
        const bool touched = pushTowards(point, 0.05f);
        run(0.05);
        return stick("JoyStick1", 0, 0) && touched;
    }

    // When the story panel is up, reads on and continues it, as the player does.
    void continueStoryIfShown() {
        rc::GameObject* panel = world().findPath("HUD/StoryPanel");
        if (panel && panel->activeInHierarchy()) {
            click("HUD/StoryPanel/Story_Btn");
        }
    }

    // A standard button ("Fire1") or a virtual one ("Teleport") goes down in the next frame.
    void press(const std::string& name) {
        input().pressVirtual(name);
        input().pressButton(name);
    }

private:
    // Holds the move stick towards a point, as the camera sees it (the stick moves the robot
    // relative to the camera's heading).
    bool pushTowards(rc::Vec3 target, float push) {
        rc::GameObject* r = robot();
        auto* legs = r ? r->getComponent<rc::ThirdPersonController>() : nullptr;
        if (!legs) {
            ADD_FAILURE() << "no robot on its legs";
            return false;
        }
        rc::Vec3 to = target - r->transform().position();
        to.y = 0;
        const rc::Vec3 view = legs->cameraPivot ? legs->cameraPivot->transform().forward() : r->transform().forward();
        const float yaw = std::atan2(view.x, view.z);
        const rc::Vec3 d = to.normalized();
        return stick("JoyStick1", (d.x * std::cos(yaw) - d.z * std::sin(yaw)) * push,
                     (d.x * std::sin(yaw) + d.z * std::cos(yaw)) * push);
    }

    void record() {
        world().trace().addListener([this](const rc::TraceEvent& e) { events_.push_back(e); });
    }

    std::unique_ptr<rc::Engine> engine_;
    std::vector<rc::TraceEvent> events_;
};

} // namespace play
