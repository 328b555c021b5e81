/*
 * Plays the briefing panel, the in-mission stories and the intro cut scene in a staged world,
 * frame by frame, and checks what appears on screen and which sounds are logged. The two fixtures
 * register a scene builder in SetUp; the builder runs on each load of the scene and refills the
 * fixture's pointers, so a test changes builder inputs such as `triggers` or `heliDistance` before
 * entering and reads the pointers only afterwards. Saved preferences, the static kill count and
 * the static player form are the inputs that select a level, start a story or choose the controls
 * to give back.
 */
#include "game/menus/Story.h"

#include "MenuFixture.h"

#include "game/menus/CutSceneTutorial.h"
#include "game/menus/MissonStatements.h"
#include "game/state/level_setting.h"
#include "game/state/vGameController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace menus::test {
namespace {

// The source must not sound by itself when the scene starts: the tests count logged sounds with
// this clip name and expect them to come from typed letters alone.
rc::AudioSource& tick(rc::GameObject& o, const std::string& clip) {
    auto& s = o.addComponent<rc::AudioSource>();
    s.playOnAwake = false;
    s.clip.name = clip;
    return s;
}

TEST_F(MenuWorld, BriefingTypesOneLetterPerPauseAfterTheShownText) {
    const std::string briefing = "Destroy all enemy tanks!!"; // 25 characters
    ASSERT_EQ(briefing.size(), 25u);
    rc::Text* text = nullptr;
    scene("MainScene", [&](std::vector<rc::GameObject*>& roots) {
        auto& panel = staged("Briefing");
        // The component is not told where its text is. Here the text sits on a child, in the next
        // test on the panel itself, and both must be found.
        text = &staged("Label", &panel).addComponent<rc::Text>();
        // Text that is already there stays as a prefix; typing appends to it instead of replacing
        // it.
        text->text = "> ";
        auto& m = panel.addComponent<MissonStatements>();
        m.missionStatements = {"level one", briefing};
        m.tik = &tick(panel, "tik");
        roots.push_back(&panel);
    });
    // Levels count from 1, so level 2 types the second statement.
    prefs.setInt(keys::CurrentLevel, 2);
    ASSERT_TRUE(world.loadSceneNow("MainScene"));
    // One letter per 0.1 s: 2.3 s gives 23 of the 25 letters, and the 0.2 s below gives the last
    // two.
    run(2.3, 0.1);
    EXPECT_EQ(text->text, "> " + briefing.substr(0, 23));
    run(0.2, 0.1);
    EXPECT_EQ(text->text, "> " + briefing);
    // Spaces tick too: the three of them are part of the 25.
    EXPECT_EQ(count("sound", "clip", "tik"), 25);
    // Five more seconds show that typing ends with the last letter and does not start over.
    run(5, 0.1);
    EXPECT_EQ(text->text, "> " + briefing);
}

TEST_F(MenuWorld, TypingPacesOneTextUnitPerPauseAndNeverSplitsACharacter) {
    struct Case {
        std::string text;
        std::vector<std::string> shown; // after each 0.1 s frame, one entry per text unit
    };
    // "é" is one unit in two bytes; "😀" lies beyond 16 bits: two units, shown whole.
    const Case cases[] = {
        {"", {""}},
        {"Gé!", {"G", "Gé", "Gé!"}},
        {"a😀b", {"a", "a😀", "a😀", "a😀b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // All cases share one world and one event log, so the ticks of the previous case would
        // otherwise be counted again.
        events.clear();
        rc::Text* text = nullptr;
        scene("MainScene", [&](std::vector<rc::GameObject*>& roots) {
            auto& panel = staged("Briefing");
            text = &panel.addComponent<rc::Text>();
            auto& m = panel.addComponent<MissonStatements>();
            m.missionStatements = {c.text};
            m.tik = &tick(panel, "tik");
            roots.push_back(&panel);
        });
        prefs.setInt(keys::CurrentLevel, 1);
        ASSERT_TRUE(world.loadSceneNow("MainScene"));
        // Looks at the text after each single frame, since a wrong order or a half-written
        // character could be gone by the end.
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            world.advance(0.1);
            EXPECT_EQ(text->text, c.shown[i]) << "after frame " << i + 1;
        }
        run(1, 0.1);
        EXPECT_EQ(text->text, c.text);
        // Ticks follow text units, not bytes or visible characters: "Gé!" has four bytes and ticks
        // three times, "a😀b" shows three characters and ticks four times. The empty text needs its
        // own branch because its `shown` list still has one entry.
        EXPECT_EQ(count("sound", "clip", "tik"), c.text.empty() ? 0 : int(c.shown.size()));
    }
}

TEST_F(MenuWorld, BriefingWithoutAnEntryForTheLevelTypesNothing) {
    rc::Text* text = nullptr;
    scene("MainScene", [&](std::vector<rc::GameObject*>& roots) {
        auto& panel = staged("Briefing");
        text = &panel.addComponent<rc::Text>();
        panel.addComponent<MissonStatements>().missionStatements = {"only level one"};
        roots.push_back(&panel);
    });
    // The list has one entry, so level 7 points past its end; the panel must stay empty rather
    // than fall back to another level.
    prefs.setInt(keys::CurrentLevel, 7);
    enter("MainScene");
    run(3);
    EXPECT_EQ(text->text, "");
}

// A gameplay HUD with the mission controller (for its canvases and story_continue), the
// joysticks and story components waiting on kill counts.
class StoryScene : public MenuWorld {
protected:
    vGameController* gc = nullptr;
    std::vector<Story*> stories;
    std::map<std::string, rc::GameObject*> o;
    // The kill count at which each story starts. The builder makes one story per entry, so a test
    // that wants other values sets them before startMission().
    std::vector<int> triggers = {3};

    void SetUp() override {
        MenuWorld::SetUp();
        // A long mission nobody wins: the controller stays out of the way.
        level_settingShared::missiontime = 1000;
        level_settingShared::enemies_count = 1000;
        scene("MainScene", [this](std::vector<rc::GameObject*>& roots) {
            auto& hud = staged("HUD");
            roots.push_back(&hud);
            for (const char* n : {"BikeCanvas", "JetCanvas", "Story_Canvas", "Mobile"}) {
                o[n] = &staged(n, &hud, false);
            }
            for (const char* t : {"JoyStick1", "JoyStick2"}) {
                o[t] = &staged(t, &hud);
                // No field below points at the joysticks, so the tag is what they can be looked up
                // by.
                o[t]->setTag(t);
                o[t]->addComponent<rc::Image>();
            }
            auto& controller = staged("GameController");
            roots.push_back(&controller);
            gc = &controller.addComponent<vGameController>();
            gc->BikeCanvas = o["BikeCanvas"];
            gc->JetCanvas = o["JetCanvas"];
            gc->Story_Canvas = o["Story_Canvas"];
            // The builder runs again on each load; without this, index 0 would still point at a
            // story of the previous scene.
            stories.clear();
            for (std::size_t i = 0; i < triggers.size(); ++i) {
                auto& s = staged("Story" + std::to_string(i), &hud).addComponent<Story>();
                // The stories share one panel and one set of mobile controls, but each has its own
                // text, sound and enemies.
                s.story_canvas = o["Story_Canvas"];
                s.mobile_control = o["Mobile"];
                s.story_statement_text = &staged("StoryText", &hud).addComponent<rc::Text>();
                s.tik = &tick(s.gameObject(), "tik");
                s.missionStatements = {"The city needs you."}; // 19 characters
                s.story_start_on_enemies = triggers[i];
                // The enemies start inactive and are a root of their own, outside the HUD.
                s.new_enemies_on = o["Enemies" + std::to_string(i)] =
                    &staged("Enemies" + std::to_string(i), nullptr, false);
                roots.push_back(o["Enemies" + std::to_string(i)]);
                stories.push_back(&s);
            }
        });
    }

    // The controller hides the controls until the instruction panel is continued; play
    // as if it had been.
    void startMission() {
        enter("MainScene");
        o["Mobile"]->setActive(true);
        for (const char* t : {"JoyStick1", "JoyStick2"})
            o[t]->getComponent<rc::Image>()->setEnabled(true);
    }
    bool sticksDrawn() {
        return o["JoyStick1"]->getComponent<rc::Image>()->enabled() &&
               o["JoyStick2"]->getComponent<rc::Image>()->enabled();
    }
};

TEST_F(StoryScene, StartsOnlyWhenTheKillCountIsSeenAtItsValue) {
    struct Case {
        std::vector<int> kills; // one value per frame
        bool starts;
    };
    // The trigger is 3. Counting 1, 2, 3 meets it, while 2, 4 jumps over it, so two kills within
    // one frame can skip a story: the count is compared for equality, not for "at least".
    for (Case c : {Case{{1, 2, 3}, true}, Case{{2, 4}, false}}) {
        startMission();
        for (int k : c.kills) {
            EnemyShared::kill = k;
            // One frame per value, so that the story gets to see each count.
            world.advance(1.0 / 60);
        }
        EXPECT_EQ(stories[0]->check, c.starts);
        // A started story takes the controls away at once, in the same frame, long before its
        // panel appears.
        EXPECT_EQ(o["Mobile"]->activeSelf(), !c.starts);
        EXPECT_EQ(sticksDrawn(), !c.starts);
    }
}

TEST_F(StoryScene, PanelTypesAfterTwoSecondsAndContinueReleasesTheEnemiesSilently) {
    startMission();
    // Switched on by hand so that the story's start has something to hide.
    o["BikeCanvas"]->setActive(true);
    EnemyShared::kill = 3;
    world.advance(0.1);
    EXPECT_FALSE(o["BikeCanvas"]->activeSelf());
    // Together with the frame above this makes 1.9 s, just short of the two-second wait; the next
    // 0.3 s carry it past.
    run(1.8, 0.1);
    EXPECT_FALSE(o["Story_Canvas"]->activeSelf());
    run(0.3, 0.1);
    EXPECT_TRUE(o["Story_Canvas"]->activeSelf());
    run(0.5, 0.1);
    // Taken while the text is still being typed, to compare with the count after the panel is
    // continued.
    const int ticksBefore = count("sound", "clip", "tik");
    EXPECT_GT(ticksBefore, 0);
    EXPECT_FALSE(o["Enemies0"]->activeSelf());

    gc->story_continue();
    // The release is checked one frame after story_continue(), not directly after the call.
    world.advance(0.1);
    EXPECT_FALSE(o["Story_Canvas"]->activeSelf());
    EXPECT_TRUE(o["Enemies0"]->activeSelf());
    EXPECT_TRUE(o["Mobile"]->activeSelf());
    EXPECT_TRUE(sticksDrawn());
    EXPECT_FALSE(o["BikeCanvas"]->activeSelf()); // on foot: the bike's controls stay away

    // Typing runs on behind the closed panel to the full sentence, but without another tick.
    run(3, 0.1);
    EXPECT_EQ(stories[0]->story_statement_text->text, "The city needs you.");
    EXPECT_EQ(count("sound", "clip", "tik"), ticksBefore);
}

TEST_F(StoryScene, ReleaseGivesBackTheControlsOfTheCurrentForm) {
    struct Case {
        int form;
        const char* controls;
    };
    for (Case c : {Case{1, "JetCanvas"}, Case{2, "BikeCanvas"}}) {
        startMission();
        EnemyShared::kill = 3;
        run(2.5, 0.1);
        // Set after the story has started: the form at the moment of continuing decides which
        // controls return, 1 for the jet and 2 for the bike.
        TransformationShared::player_number = c.form;
        gc->story_continue();
        world.advance(0.1);
        EXPECT_TRUE(o[c.controls]->activeSelf()) << c.controls;
        EXPECT_FALSE(o["Mobile"]->activeSelf());
        EXPECT_TRUE(o["Enemies0"]->activeSelf());
    }
}

TEST_F(StoryScene, OneContinueReleasesEveryPendingStory) {
    triggers = {1, 5};
    startMission();
    // Only the first story's value is met; the second waits for 5.
    EnemyShared::kill = 1;
    run(2.5, 0.1);
    EXPECT_FALSE(stories[1]->check);
    gc->story_continue();
    world.advance(0.1);
    EXPECT_TRUE(o["Enemies0"]->activeSelf());
    EXPECT_TRUE(o["Enemies1"]->activeSelf()); // released although its story never started
}

TEST_F(StoryScene, StoryWithoutNewEnemiesNeverStarts) {
    startMission();
    // Cleared after the mission has started, because the builder fills this field on load.
    stories[0]->new_enemies_on.reset();
    EnemyShared::kill = 3;
    run(3, 0.1);
    EXPECT_FALSE(stories[0]->check);
    EXPECT_FALSE(o["Story_Canvas"]->activeSelf());
}

// The intro cut scene: two robots, four set-ups with two viewpoints each; the helicopter starts
// at `heliDistance` from the drop point.
class CutScene : public MenuWorld {
protected:
    CutSceneTutorial* cut = nullptr;
    std::vector<rc::GameObject*> robots, sets;
    rc::GameObject* camera = nullptr;
    rc::GameObject* heli = nullptr;
    // Read by the builder on load, so it is changed before entering the scene.
    float heliDistance = 50;

    void SetUp() override {
        MenuWorld::SetUp();
        world.addSystem<rc::PhysicsWorld>(world);
        scene("TutorialScene", [this](std::vector<rc::GameObject*>& roots) {
            robots.clear();
            sets.clear();
            auto& root = staged("CutScene");
            roots.push_back(&root);
            camera = &staged("Camera", &root);
            heli = &staged("Helicopter", &root);
            cut = &root.addComponent<CutSceneTutorial>();
            cut->camera = camera;
            cut->helicpoter = heli;
            for (int i = 0; i < 2; ++i) {
                auto& robot = staged("Robot" + std::to_string(i), &root);
                robot.addComponent<rc::Rigidbody>();
                robot.addComponent<rc::Animator>();
                // Must be the robot's first child: the drop test reads child(0) to see whether the
                // model is shown.
                staged("Model", &robot);
                robots.push_back(&robot);
                cut->players.push_back(&robot);
            }
            // Drops whatever entries the component starts with, so the indexes match `sets`.
            cut->_tutorial.clear();
            for (int i = 0; i < 4; ++i) {
                CutSceneTutorial::Tutorial t;
                t.tutorialScene = &staged("Set" + std::to_string(i), &root);
                sets.push_back(t.tutorialScene.get());
                t.heliPos1 = &staged("HeliStart", &root);
                // Same height as the drop point and on its z axis, so the way to fly is exactly
                // `heliDistance`.
                t.heliPos1->transform().setPosition({0, 30, heliDistance});
                t.heliPos2 = &staged("Drop", &root);
                t.heliPos2->transform().setPosition({0, 30, 0});
                for (int v = 0; v < 2; ++v) {
                    auto& view = staged("View" + std::to_string(v), &root);
                    view.transform().setPosition({float(v) * 10, 5, -10});
                    t.cameraPos.push_back(&view);
                }
                cut->_tutorial.push_back(t);
            }
        });
    }

    // Gives the index of the active set, or -1 if there is none. A second active set is reported
    // as a failure, and the later index is returned.
    int shownSet() {
        int shown = -1;
        for (std::size_t i = 0; i < sets.size(); ++i) {
            if (sets[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "one set at a time";
                shown = int(i);
            }
        }
        return shown;
    }
};

TEST_F(CutScene, EachLevelPlaysItsEntry) {
    struct Case {
        int level; // 0: no key
        int entry;
    };
    // The entries fit (level - 1) / 5 in whole numbers: level 6 gives 1, 11 gives 2 and 20 gives
    // 3. Level 21 gives 4, past the four entries, and plays entry 0. The case without a key has to
    // come first, since the later ones leave the key set.
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{6, 1}, Case{11, 2}, Case{20, 3}, Case{21, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        if (c.level)
            prefs.setInt(keys::CurrentLevel, c.level);
        enter("TutorialScene");
        EXPECT_EQ(cut->tutorialIndex, c.entry);
        EXPECT_EQ(shownSet(), c.entry);
    }
}

TEST_F(CutScene, ChosenRobotIsCarriedThenDroppedAndTheGameGoesOnToLoading) {
    // Counts from 0, so 1 is the second robot.
    prefs.setInt(keys::CurrentItemInPlay, 1);
    enter("TutorialScene");
    EXPECT_FALSE(robots[0]->activeSelf());
    ASSERT_TRUE(robots[1]->activeSelf());
    rc::GameObject& robot = *robots[1];
    // While carried, the robot must not fall, show its model or play animations; the drop turns
    // all three back on.
    EXPECT_FALSE(robot.getComponent<rc::Rigidbody>()->useGravity());
    EXPECT_FALSE(robot.transform().child(0)->gameObject().activeSelf());
    EXPECT_FALSE(robot.getComponent<rc::Animator>()->enabled());

    // From 50 units the approach takes about 2 ln(50 / 5) = 4.6 s.
    run(4.4, 0.05);
    EXPECT_FALSE(cut->isPandaDrop);
    EXPECT_EQ(cut->camPosIndex, 1); // the second viewpoint after 3 s, and no further
    run(0.4, 0.05);
    ASSERT_TRUE(cut->isPandaDrop);
    EXPECT_LE(rc::distance(heli->transform().position(), {0, 30, 0}), 5.0f);
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_TRUE(robot.getComponent<rc::Rigidbody>()->useGravity());
    EXPECT_TRUE(robot.transform().child(0)->gameObject().activeSelf());
    EXPECT_TRUE(robot.getComponent<rc::Animator>()->enabled());
}

TEST_F(CutScene, HelicopterWithinFiveUnitsDropsAtOnce) {
    // Exactly five units: the limit is inclusive, so the robot drops on entry without any flight.
    heliDistance = 5;
    enter("TutorialScene");
    EXPECT_TRUE(cut->isPandaDrop);
    // The next scene follows about 4 s after the drop: not yet at 3.9 s, but loaded by 4.1 s.
    run(3.9, 0.1);
    EXPECT_EQ(sceneName(), "TutorialScene");
    run(0.2, 0.1);
    EXPECT_EQ(sceneName(), "Loading");
}

} // namespace
} // namespace menus::test
