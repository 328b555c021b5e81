#pragma once
// A mission of the shipped game, played as a player plays it: the real MainScene with its
// templates, physics and navigation, driven through the HUD's buttons, the on-screen sticks and
// the standard input. Play tests assert what a component is there to do, in the game itself.

#include "tests/e2e/FreshGame.h"

#include "app/Engine.h"
#include "game/state/SharedState.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/World.h"
#include "platform/files/AssetLibrary.h"
#include "platform/files/ReadFile.h"
#include "platform/input/InputSystem.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/packages/ComponentIndex.h"
#include "platform/packages/EnemyAI.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace play {

// What the player hears: the clips of the voices playing now.
class HeardSounds final : public rc::AudioOutput {
public:
    void startVoice(rc::VoiceId id, const std::string& clip, float, bool,
                    const rc::AudioSource*) override {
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
    // How far down the way along the streets a walker and a driver look (metres).
    static constexpr float kWalkAhead = 1.0f;
    static constexpr float kDriveAhead = 2.0f;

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
    explicit PlayGame(int level = 1, int robot = 0) : PlayGame(level, robot, nullptr) {}

    // The same in the shipped MainScene with its text changed first (its objects in another
    // order, say): the build list's MainScene is staged from the edited text.
    using SceneEdit = std::function<std::string(std::string)>;
    PlayGame(int level, int robot, const SceneEdit& editScene) : engine_(e2e::freshGame()) {
        if (!engine_ || (editScene && !useEditedMainScene(editScene))) {
            engine_.reset();
            return;
        }
        record();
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

    // The nearest living, woken enemy character to a point; null when there is none.
    rc::EnemyAI* nearestEnemy(rc::Vec3 from) {
        rc::EnemyAI* best = nullptr;
        for (rc::EnemyAI* e : rc::ComponentIndex<rc::EnemyAI>::members(world())) {
            if (!e->isDead && e->gameObject().activeInHierarchy() &&
                (!best || rc::distance(e->transform().position(), from) <
                              rc::distance(best->transform().position(), from))) {
                best = e;
            }
        }
        return best;
    }

    // What the enemy characters of the mission have lost so far: every kill counts a full
    // health of 1000, the living the health they lost. It grows with every hit.
    float enemyLosses() {
        float lost = 1000.0f * static_cast<float>(EnemyShared::kill);
        for (rc::EnemyAI* e : rc::ComponentIndex<rc::EnemyAI>::members(world())) {
            if (!e->isDead) {
                lost += static_cast<float>(e->maxHealth) - e->currentHealth;
            }
        }
        return lost;
    }

    // The root objects of this name, in creation order: the shots of a kind in flight, say.
    std::vector<rc::GameObject*> rootsNamed(const std::string& name) {
        std::vector<rc::GameObject*> out;
        for (rc::GameObject* root : world().roots()) {
            if (root->name() == name) {
                out.push_back(root);
            }
        }
        return out;
    }

    // The robot in play (the active object tagged "Player").
    rc::GameObject* robot() { return world().findWithTag("Player"); }

    // Walks the robot in play to a point with the move stick, as a thumb does: the stick is
    // pushed along the streets towards the point (round the blocks, as a player who knows the
    // city goes) as the camera sees it, frame by frame, and let go on arrival, with the robot
    // facing the way it walked. False when it has not arrived within the time.
    bool walkTo(rc::Vec3 target, double maxSeconds = 30, float within = 0.5f) {
        return walkTo([target] { return target; }, maxSeconds, within);
    }
    // The same after a point that moves (a walker, a driving tank).
    bool walkTo(const std::function<rc::Vec3()>& target, double maxSeconds, float within) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60 + 0.5); ++i) {
            rc::GameObject* r = robot();
            if (!r) {
                ADD_FAILURE() << "no robot in play";
                return false;
            }
            const rc::Vec3 to = target();
            const float left = rc::distance(flat(to), flat(r->transform().position()));
            if (left <= within) {
                return stick("JoyStick1", 0, 0);
            }
            // Slower on the last steps, so as not to overshoot.
            const rc::Vec3 next = alongTheStreets(r->transform().position(), to, kWalkAhead);
            if (!pushTowards(next, std::min(1.0f, left / 2 + 0.2f))) {
                return false;
            }
            world().advance(kFrame);
        }
        stick("JoyStick1", 0, 0);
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

    // Runs the robot at a point that may move, the move stick pushed all the way (a ram at
    // full speed); true once within reach. The stick is let go.
    bool runAt(const std::function<rc::Vec3()>& target, double maxSeconds, float within) {
        const bool reached = runUntil(
            [&] {
                rc::GameObject* r = robot();
                return !r ||
                       rc::distance(flat(target()), flat(r->transform().position())) <= within ||
                       !pushTowards(target(), 1);
            },
            maxSeconds);
        stick("JoyStick1", 0, 0);
        return reached && robot() &&
               rc::distance(flat(target()), flat(robot()->transform().position())) <= within;
    }

    // Pushes the move stick towards a point (0..1 of the way), as the camera sees it: the stick
    // moves the robot relative to the camera's heading. Held until changed.
    bool pushTowards(rc::Vec3 target, float push) {
        rc::GameObject* r = robot();
        auto* legs = r ? r->getComponent<rc::ThirdPersonController>() : nullptr;
        if (!legs) {
            ADD_FAILURE() << "no robot on its legs";
            return false;
        }
        rc::Vec3 to = target - r->transform().position();
        to.y = 0;
        const rc::Vec3 view =
            legs->cameraPivot ? legs->cameraPivot->transform().forward() : r->transform().forward();
        const float yaw = std::atan2(view.x, view.z);
        const rc::Vec3 d = to.normalized();
        return stick("JoyStick1", (d.x * std::cos(yaw) - d.z * std::sin(yaw)) * push,
                     (d.x * std::sin(yaw) + d.z * std::cos(yaw)) * push);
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

    // Sets the robot down on the street at a point, turned toward another: where a test
    // begins. What happens from there is played.
    void placeRobot(rc::Vec3 at, rc::Vec3 facing) {
        rc::Transform& t = robot()->transform();
        at.y = 0;
        t.setPositionAndRotation(at, rc::Quat::lookRotation(flat(facing - at)));
        run(0.1);
    }

    // A vehicle's stick (the bike's, a car's) driving the vehicle at a point along the streets,
    // full throttle while the way is ahead; true once within reach. The stick is let go.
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
                if (rc::distance(flat(point()), flat(vehicle.position())) < reach) {
                    return true;
                }
                const rc::Vec3 to =
                    flat(alongTheStreets(vehicle.position(), point(), kDriveAhead) -
                         vehicle.position());
                const rc::Vec3 ahead = flat(vehicle.forward());
                const float turn = std::atan2(rc::cross(ahead, to).y, rc::dot(ahead, to));
                // A sharp turn is taken slowly, braking for it, as a driver does round a
                // corner of the streets.
                const float speed = rc::distance(vehicle.position(), last) / float(kFrame);
                last = vehicle.position();
                const bool sharp = std::abs(turn) > 0.5f;
                joystick->setDeflection(std::clamp(turn * 2, -1.0f, 1.0f), !sharp      ? 1.0f
                                                                           : speed < 3 ? 0.5f
                                                                                       : -0.5f);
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
            return click("HUD/Mobile_Buttons/Sprint_Btn") && runAt(target, maxSeconds, 0.3f);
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

    // The point to head for on the way from one point to another along the streets: this far
    // down the navigation mesh's way there, or the point itself on the last stretch (and where
    // the mesh knows no way).
    rc::Vec3 alongTheStreets(rc::Vec3 from, rc::Vec3 to, float ahead) {
        const auto* nav = world().system<rc::NavigationSystem>();
        if (!nav || !nav->hasMesh()) {
            return to;
        }
        const std::vector<rc::Vec3> way = nav->mesh().findPath(from, to);
        for (std::size_t i = 1; i + 1 < way.size(); ++i) {
            const float leg = rc::distance(flat(way[i - 1]), flat(way[i]));
            if (leg >= ahead) {
                return way[i - 1] + (way[i] - way[i - 1]) * (ahead / leg);
            }
            ahead -= leg;
        }
        return to;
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
    bool useEditedMainScene(const SceneEdit& edit) {
        std::string text;
        const auto file = rc::assetsDirectory() / "scenes" / "MainScene.json";
        std::string error = rc::readWholeFile(file, 64u << 20, text);
        edited_ = std::make_unique<rc::AssetLibrary>(world());
        if (!error.empty() || !edited_->open(rc::assetsDirectory(), error)) {
            ADD_FAILURE() << "MainScene cannot be read: " << error;
            return false;
        }
        edited_->addSceneText("EditedMainScene", edit(std::move(text)));
        std::vector<rc::SceneEntry> scenes = world().buildList();
        for (rc::SceneEntry& scene : scenes) {
            if (scene.name == "MainScene") {
                scene.build = [library = edited_.get()](rc::World&,
                                                        std::vector<rc::GameObject*>& roots,
                                                        std::string& why) {
                    return library->stageScene("EditedMainScene", roots, why);
                };
            }
        }
        world().setBuildList(std::move(scenes));
        return true;
    }

    void record() {
        world().trace().addListener([this](const rc::TraceEvent& e) { events_.push_back(e); });
    }

    // The edited MainScene's source, when there is one: bound to the engine's world, it is gone
    // after the world.
    std::unique_ptr<rc::AssetLibrary> edited_;
    std::unique_ptr<rc::Engine> engine_;
    std::vector<rc::TraceEvent> events_;
    HeardSounds* heard_ = nullptr;
};

} // namespace play
