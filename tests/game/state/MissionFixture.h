/*
 * Gives the mission tests one call, start(), that writes the chosen level and robot to the
 * preferences, stages the objects, wires them into vGameController, commits them together and runs
 * one frame. A test then changes shared state such as EnemyShared::kill or the player's health,
 * moves time on with frames(), and reads results through active(), text(), coins() and count().
 * The pointers in hud, levels, robots and gc do not own their objects, and clearScene() drops them
 * so that start() can run again in the same test. Preferences are not reset by clearScene().
 */
#pragma once
// A gameplay scene built in code: two robots tagged "Player", ten level roots with their
// set-up and start points, a HUD carrying every object the mission controller names, and
// the controller itself, staged and committed like a scene file.

#include "game/GameRegistry.h"
#include "tests/game/GameTestWorld.h"
#include "game/player/Transformation.h"
#include "game/state/PrefKeys.h"
#include "game/state/level_setting.h"
#include "game/state/vGameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/packages/HealthController.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace game::test {

// Copied into a level_setting by start(): {{5, 300}} gives one level with 5 enemies and a mission
// time of 300.
struct LevelConfig {
    int enemies = 5;
    float missionTime = 300;
};

class MissionScene : public ::testing::Test, protected game_test::GameWorld {
protected:
    // Null until start() has run, and again after clearScene().
    vGameController* gc = nullptr;
    // Keyed by object name. active() and text() look up with at(), which throws on an unknown
    // name, while hud[...] inserts a null pointer for one.
    std::map<std::string, rc::GameObject*> hud;
    std::vector<rc::GameObject*> levels;
    std::vector<rc::GameObject*> robots;

    void SetUp() override { world.addSystem<rc::AudioSystem>(world); }

    // An object staged without a parent must also go into the roots list in start(), since that
    // list is what gets committed.
    rc::GameObject& staged(const std::string& name, rc::GameObject* parent = nullptr) {
        return world.stageObject(name, parent ? &parent->transform() : nullptr);
    }

    template <class T>
    rc::Ref<T> hudWith(rc::GameObject& hudRoot, const std::string& name) {
        auto& o = staged(name, &hudRoot);
        hud[name] = &o;
        return &o.addComponent<T>();
    }

    // The active flag is set before the commit, so an object meant to be hidden is already so when
    // the scene starts.
    rc::ObjectRef hudObject(rc::GameObject& hudRoot, const std::string& name, bool active = true) {
        auto& o = staged(name, &hudRoot);
        o.setActive(active);
        hud[name] = &o;
        return &o;
    }

    // Builds and starts the scene (the first frame runs the starts).
    // An empty config means ten default levels.
    // currentLevel nothing: a first start, no level ever chosen.
    void start(std::vector<LevelConfig> config = {}, std::optional<int> currentLevel = 1,
               int robot = 0) {
        if (config.empty()) {
            config.resize(10);
        }
        // With no value the key is left as it is, so it is missing only if nothing wrote it
        // earlier in the test.
        if (currentLevel) {
            prefs.setInt(keys::CurrentLevel, *currentLevel);
        }
        // The robot index counts from 0 and the level number from 1: start({}, 2, 1) plays
        // levels[1] with robots[1].
        prefs.setInt(keys::CurrentItemInPlay, robot);
        std::vector<rc::GameObject*> roots;

        for (int i = 0; i < 2; ++i) {
            auto& r = staged("Robot" + std::to_string(i));
            r.setTag("Player");
            r.addComponent<rc::HealthController>();
            robots.push_back(&r);
            roots.push_back(&r);
        }
        for (std::size_t i = 0; i < config.size(); ++i) {
            auto& root = staged("Level" + std::to_string(i + 1));
            auto& startPoint = staged("Start", &root);
            // Start points lie 10 apart on x, so level 2 begins at {10, 0, 5} and a wrong choice
            // of level shows in the robot's position.
            startPoint.transform().setPosition({float(i) * 10, 0, 5});
            auto& setting = root.addComponent<level_setting>();
            setting.enemies = config[i].enemies;
            setting.mission_time = config[i].missionTime;
            setting.missionPoints = 1000;
            setting.Position = &startPoint;
            levels.push_back(&root);
            roots.push_back(&root);
        }
        auto& hudRoot = staged("HUD");
        roots.push_back(&hudRoot);
        for (const char* tag : {"JoyStick1", "JoyStick2"}) {
            auto& stick = staged(tag, &hudRoot);
            stick.setTag(tag);
            stick.addComponent<rc::Image>();
            hud[tag] = &stick;
        }

        auto& controller = staged("GameController");
        roots.push_back(&controller);
        auto& g = controller.addComponent<vGameController>();
        g.displayInfoInFadeText = false;
        for (auto* r : robots) g.GamePlayers.push_back(r);
        for (auto* l : levels) g.Levels.push_back(l);
        g.MFailed_canvas = hudObject(hudRoot, "MFailed_canvas", false);
        g.MComplete_canvas = hudObject(hudRoot, "MComplete_canvas", false);
        g.MPause_canvas = hudObject(hudRoot, "MPause_canvas", false);
        g.TimeUp_image = hudObject(hudRoot, "TimeUp_image", false);
        g.MComplete_Score = hudWith<rc::Text>(hudRoot, "MComplete_Score");
        g.MFailed_Score = hudWith<rc::Text>(hudRoot, "MFailed_Score");
        g.BikeCanvas = hudObject(hudRoot, "BikeCanvas", false);
        g.JetCanvas = hudObject(hudRoot, "JetCanvas", false);
        g.Instruction_Pannel = hudObject(hudRoot, "Instruction_Pannel", false);
        g.Mobile_Buttons = hudObject(hudRoot, "Mobile_Buttons");
        g.Score = hudWith<rc::Text>(hudRoot, "Score");
        g.Pause_Btn = hudObject(hudRoot, "Pause_Btn");
        g.Sprint_Btn = hudObject(hudRoot, "Sprint_Btn");
        g.Power1_Btn = hudObject(hudRoot, "Power1_Btn");
        g.MegicSpell_Btn = hudObject(hudRoot, "MegicSpell_Btn", false);
        g.destroyOrKillReward_txt = hudObject(hudRoot, "destroyOrKillReward_txt");
        g.point_pnl = hudObject(hudRoot, "point_pnl");
        g.dontKillCivillian_txt = hudObject(hudRoot, "dontKillCivillian_txt", false);
        g.missionPoint_txt = hudWith<rc::Text>(hudRoot, "missionPoint_txt");
        g.enemyDeathIcon_img = hudObject(hudRoot, "enemyDeathIcon_img", false);
        g.Sound_Win = hudWith<rc::AudioSource>(hudRoot, "Sound_Win");
        g.Sound_Fail = hudWith<rc::AudioSource>(hudRoot, "Sound_Fail");
        g.Sound_Bonus = hudWith<rc::AudioSource>(hudRoot, "Sound_Bonus");
        g.GamplySound = hudWith<rc::AudioSource>(hudRoot, "GamplySound");
        // The sources do not play by themselves, and each clip is named after its object, so
        // count("sound", "clip", "Sound_Win") finds the plays of that one.
        for (const char* s : {"Sound_Win", "Sound_Fail", "Sound_Bonus", "GamplySound"}) {
            auto* source = hud[s]->getComponent<rc::AudioSource>();
            source->playOnAwake = false;
            source->clip.name = s;
        }
        g.Health_Bar_Front = hudWith<rc::Image>(hudRoot, "Health_Bar_Front");
        g.Health_Bar_Back = hudWith<rc::Image>(hudRoot, "Health_Bar_Back");
        g.roboHealthIcon_img = hudWith<rc::Image>(hudRoot, "roboHealthIcon_img");
        // Same order as the robots: robot 1 shows face1.
        g.roboIcon_sprt = {{"face0"}, {"face1"}};
        g.Mini_Map = hudObject(hudRoot, "Mini_Map");
        g.bikePainScreen_img = hudObject(hudRoot, "bikePainScreen_img");
        g.Story_Canvas = hudObject(hudRoot, "Story_Canvas", false);

        // The controller's fields must be filled before this point, as the frame that follows runs
        // the starts.
        world.commit(roots);
        gc = &g;
        // One frame of game time has therefore passed when start() returns, which is enough to end
        // a mission of 0.5.
        world.advance(1.0 / 60);
    }

    // Removes everything, as a scene load would, so start() can build again.
    void clearScene() {
        // A copy, because destroying objects may change the world's list during the loop.
        for (rc::GameObject* root : std::vector<rc::GameObject*>(world.roots())) {
            world.destroy(*root);
        }
        // Lets the world finish the removals without moving game time on.
        world.advance(0);
        hud.clear();
        levels.clear();
        robots.clear();
        gc = nullptr;
    }

    void frames(double seconds, double frame = 1.0 / 60) {
        // Adding 0.5 rounds to the nearest frame: 0.95 s is 57 frames even if the division lands
        // just below 57.
        int n = static_cast<int>(seconds / frame + 0.5);
        for (int i = 0; i < n; ++i) world.advance(frame);
    }

    bool active(const std::string& name) { return hud.at(name)->activeSelf(); }
    std::string text(const std::string& name) { return hud.at(name)->getComponent<rc::Text>()->text; }
    int coins() { return prefs.getInt(keys::Score, 0); }
    // Needs a started scene, since it follows gc to the robot in play.
    rc::HealthController& health() { return *gc->Current_Player->getComponent<rc::HealthController>(); }
    int count(const std::string& kind, const std::string& field, const std::string& value) {
        int n = 0;
        for (const auto& e : events) n += e.kind == kind && e.text(field) == value;
        return n;
    }
};

} // namespace game::test
