#include "app/Autopilot.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UISystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

using namespace rc;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

TEST(MemoryStatus, ReadsResidentAndPeakOrNothing) {
    const std::string status = "Name:\trobot-city\nVmPeak:\t  900 kB\nVmHWM:\t    2048 kB\n"
                               "VmRSS:\t    1536 kB\nRssAnon:\t 1000 kB\n";
    auto memory = parseMemoryStatus(status);
    ASSERT_TRUE(memory);
    EXPECT_EQ(memory->rssKiB, 1536);
    EXPECT_EQ(memory->peakKiB, 2048);

    EXPECT_FALSE(parseMemoryStatus("VmRSS:\t1536 kB\n"));             // no peak
    EXPECT_FALSE(parseMemoryStatus("VmHWM:\t1 kB\nVmRSS:\t?? kB\n")); // no number
    EXPECT_FALSE(parseMemoryStatus(""));
    // Only whole keys at the start of a line count.
    EXPECT_FALSE(parseMemoryStatus("XVmRSS:\t5 kB\nVmHWM:\t6 kB\n"));

    auto mine = readMemoryUse();
    ASSERT_TRUE(mine);
    EXPECT_GT(mine->rssKiB, 0);
    EXPECT_GE(mine->peakKiB, mine->rssKiB);
}

TEST(StickTowards, WalksWhereTheTargetIsOnScreen) {
    const float s = std::sqrt(0.5f);
    struct Case {
        Vec3 view, toTarget;
        Vec2 stick;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 5}, {0, 1}},     // straight ahead
        {{0, 0, 1}, {3, 0, 0}, {1, 0}},     // east is right when looking north
        {{1, 0, 0}, {0, 0, 2}, {-1, 0}},    // north is left when looking east
        {{0, 0, 1}, {0, 0, -1}, {0, -1}},   // behind
        {{0, -0.5f, 2}, {4, 9, 4}, {s, s}}, // heights do not count
        {{0, 1, 0}, {1, 0, 0}, {0, 0}},     // a camera looking straight down has no heading
        {{0, 0, 1}, {0, 3, 0}, {0, 0}},     // right overhead
    };
    for (const Case& c : cases) {
        Vec2 v = stickTowards(c.view, c.toTarget);
        EXPECT_NEAR(v.x, c.stick.x, 1e-5f) << c.toTarget.x << "," << c.toTarget.z;
        EXPECT_NEAR(v.y, c.stick.y, 1e-5f) << c.toTarget.x << "," << c.toTarget.z;
    }
}

// The screens the pilot meets, reduced to their buttons: each click is recorded.
struct Screen : Behaviour {
    std::vector<std::string>* clicks = nullptr;
    void MadClick(int level) { clicks->push_back("level " + std::to_string(level)); }
    void Restart() { clicks->push_back("Restart"); }
    void home() { clicks->push_back("home"); }
    void Next_Level() { clicks->push_back("Next_Level"); }
};

struct Pilot : ::testing::Test {
    World world{7};
    std::vector<std::string> clicks;
    std::ostringstream out;
    Autopilot pilot{world, out, 7};
    GameObject* screen = nullptr;

    void SetUp() override {
        world.addSystem<InputSystem>();
        world.addSystem<UISystem>(world);
        world.registry()
            .add<Screen>("Screen")
            .handler("MadClick", &Screen::MadClick)
            .handler("Restart", &Screen::Restart)
            .handler("home", &Screen::home)
            .handler("Next_Level", &Screen::Next_Level);
        screen = &world.createObject("Screen");
        screen->addComponent<Canvas>();
        screen->addComponent<Screen>().clicks = &clicks;
    }

    // A button of its own place on the screen, as a finger finds it.
    GameObject& button(const std::string& name, const std::string& handler, HandlerArg arg = {}) {
        GameObject& o = world.createObject(name, &screen->transform());
        o.addComponent<RectLayout>().offset = {-560.0f + 110.0f * static_cast<float>(buttons++), 0};
        o.addComponent<Image>();
        o.addComponent<Button>().onClick.push_back({screen, "Screen", handler, arg});
        return o;
    }
    int buttons = 0;

    // Plays until the pilot has clicked `count` times (or 5 s have gone).
    void playUntilClicks(std::size_t count) {
        for (int frame = 0; frame < 300 && clicks.size() < count; ++frame) {
            pilot.beforeFrame();
            world.advance(1.0 / 60);
        }
    }
};

TEST_F(Pilot, ChoosesTheHighestLevelWhoseLockIsNotShown) {
    button("Level1", "MadClick", 1);
    button("Level2", "MadClick", 2);
    world.createObject("Lock", &button("Level3", "MadClick", 3).transform());
    GameObject& lock4 = world.createObject("Lock", &button("Level4", "MadClick", 4).transform());
    lock4.setActive(false); // unlocked
    button("Level5", "MadClick", 5).getComponent<Button>()->interactable = false;
    playUntilClicks(1);
    EXPECT_THAT(clicks, ElementsAre("level 4"));
}

// A loading panel over the screen keeps a finger off the buttons under it: the pilot waits
// for it to go instead of pressing Play again and again.
TEST_F(Pilot, PressesNothingUnderAPanel) {
    button("Level1", "MadClick", 1);
    GameObject& panel = world.createObject("Loading", &screen->transform());
    panel.addComponent<RectLayout>().size = {1280, 720};
    panel.addComponent<Image>();
    playUntilClicks(1);
    EXPECT_THAT(clicks, ElementsAre());
    panel.setActive(false);
    playUntilClicks(1);
    EXPECT_THAT(clicks, ElementsAre("level 1"));
}

TEST_F(Pilot, RetriesALostLevelOnceThenGoesHomeAndReportsEachMission) {
    auto failedPanel = [&] {
        GameObject& panel = world.createObject("Failed", &screen->transform());
        GameObject& restart = button("Restart", "Restart");
        restart.transform().setParent(&panel.transform());
        button("Home", "home").transform().setParent(&panel.transform());
        return &panel;
    };
    world.setBuildList(
        {{"MainScene", [](World&, std::vector<GameObject*>&, std::string&) { return true; }},
         {"Loading", [](World&, std::vector<GameObject*>&, std::string&) { return true; }}});
    // Each mission is a fresh load of the mission scene; the test's screen survives it.
    world.markSurvivesLoads(*screen);
    for (int mission = 0; mission < 2; ++mission) {
        ASSERT_TRUE(world.loadSceneNow("MainScene"));
        GameObject* panel = failedPanel();
        playUntilClicks(clicks.size() + 1);
        world.destroy(*panel);
        ASSERT_TRUE(world.loadSceneNow("Loading"));
        pilot.beforeFrame();
    }
    ASSERT_TRUE(world.loadSceneNow("MainScene"));
    button("Next", "Next_Level");
    playUntilClicks(clicks.size() + 1);

    EXPECT_THAT(clicks, ElementsAre("Restart", "home", "Next_Level"));
    EXPECT_EQ(pilot.levelsLost(), 2);
    EXPECT_EQ(pilot.levelsWon(), 1);
    // One line per mission, however long its end panel stays up.
    const std::string text = out.str();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_THAT(text, HasSubstr("lost at "));
    EXPECT_THAT(text, HasSubstr("won at "));
    EXPECT_THAT(text, HasSubstr(" MiB, peak "));
}

// The pilot knows of an enemy only when the screen shows it: the nearest, behind the camera,
// and the next, hidden behind a building, draw it nowhere; it walks at the one in view, though
// it is the farthest.
TEST_F(Pilot, WalksAtTheEnemyInViewNotAtThoseHiddenFromIt) {
    world.addSystem<PhysicsWorld>(world);
    world.setBuildList(
        {{"MainScene", [](World&, std::vector<GameObject*>&, std::string&) { return true; }}});
    ASSERT_TRUE(world.loadSceneNow("MainScene"));
    world.createObject("Robot").setTag("Player");
    GameObject& view = world.createObject("Camera");
    view.setTag("MainCamera");
    view.transform().setPosition({0, 2, -5});
    view.addComponent<Camera>();
    GameObject& stick = world.createObject("MoveStick");
    stick.setTag("JoyStick1");
    Joystick& move = stick.addComponent<Joystick>();
    GameObject& building = world.createObject("Building");
    building.transform().setPosition({0, 2, 10});
    building.addComponent<BoxCollider>().size = {8, 4, 1};
    for (const Vec3 at : {Vec3{0, 1, -15}, Vec3{0, 1, 20}, Vec3{20, 1, 25}}) {
        GameObject& enemy = world.createObject("Enemy");
        enemy.setTag("Enemy");
        enemy.transform().setPosition(at);
    }
    for (int frame = 0; frame < 90; ++frame) {
        pilot.beforeFrame();
        world.advance(1.0 / 60);
    }
    // Towards (20, 25) from the robot: to the right and ahead.
    EXPECT_NEAR(move.horizontal(), 0.62f, 0.05f);
    EXPECT_NEAR(move.vertical(), 0.78f, 0.05f);
}

} // namespace
