/*
 * Checks when a World swaps scenes: at the end of the frame for a plain load, not at all when the
 * scene is unknown or its builder fails, and only on release for a held async load. Builders stage
 * named objects and hand back their roots; the fixture lists three of them and starts in Launch,
 * so its tests begin with a live "splash". Trace events collect in a list that a test reads after
 * advancing the world.
 */
#include "CoreFixture.h"

using namespace rc;
using namespace rc::test;

namespace {

SceneBuilder sceneWith(std::vector<std::string> names, bool fail = false) {
    // Captures by copy, because the world runs the builder long after this function's parameters
    // are gone.
    return [names, fail](World& w, std::vector<GameObject*>& roots, std::string& error) {
        for (const auto& n : names) {
            roots.push_back(&w.stageObject(n));
        }
        // Fails only after the objects are staged, so the world is left with a "half" that it has
        // to clear away.
        if (fail) {
            error = "broken on purpose";
            return false;
        }
        return true;
    };
}

struct Scenes : ::testing::Test {
    World world;
    std::vector<TraceEvent> events;
    void SetUp() override {
        world.log().setEcho(false);
        world.trace().addListener([this](const TraceEvent& e) { events.push_back(e); });
        // The position in this list is the scene index: Launch 0, MainMenu 1, Broken 2.
        // loadScene(0) and the traced index "1" depend on this order.
        world.setBuildList({{"Launch", sceneWith({"splash"})},
                            {"MainMenu", sceneWith({"menu", "music"})},
                            {"Broken", sceneWith({"half"}, true)}});
        ASSERT_TRUE(world.loadSceneNow("Launch"));
    }
};

} // namespace

TEST_F(Scenes, LoadReplacesAtTheEndOfTheFrameAndSurvivorsStay) {
    GameObject* music = &world.createObject("persistent");
    world.markSurvivesLoads(*music);
    // A raw pointer could not tell whether the object was deleted by the load; the reference turns
    // false if it was.
    ObjectRef musicRef = music;
    ASSERT_TRUE(world.loadScene("MainMenu"));
    EXPECT_EQ(world.activeSceneName(), "Launch") << "nothing changes during the frame";
    world.advance(0.02);
    EXPECT_EQ(world.activeSceneName(), "MainMenu");
    EXPECT_EQ(world.find("splash"), nullptr);
    EXPECT_NE(world.find("menu"), nullptr);
    EXPECT_TRUE(musicRef);
    EXPECT_EQ(events.back().kind, "scene");
    EXPECT_EQ(events.back().text("name"), "MainMenu");
    EXPECT_EQ(events.back().text("index"), "1");
    ASSERT_TRUE(world.loadScene(0));
    world.advance(0.02);
    EXPECT_EQ(world.activeSceneName(), "Launch");
}

TEST_F(Scenes, UnknownOrBrokenScenesChangeNothing) {
    EXPECT_FALSE(world.loadScene("../MainMenu"));
    EXPECT_FALSE(world.loadScene(7));
    // A listed scene is accepted here and its failure shows up in the log, whereas a name or index
    // outside the list is refused by the call itself.
    EXPECT_TRUE(world.loadScene("Broken"));
    world.advance(0.02);
    EXPECT_EQ(world.activeSceneName(), "Launch");
    EXPECT_NE(world.find("splash"), nullptr);
    EXPECT_EQ(world.find("half"), nullptr) << "a failed load leaves nothing behind";
    EXPECT_TRUE(world.log().contains("scene \"../MainMenu\" is not in the build list"));
    EXPECT_TRUE(world.log().contains("scene \"Broken\" failed to load: broken on purpose"));
}

TEST_F(Scenes, AsyncLoadHeldUntilReleased) {
    auto load = world.loadSceneAsync("MainMenu");
    ASSERT_TRUE(load);
    load->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) world.advance(0.1);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world.activeSceneName(), "Launch");
    EXPECT_EQ(world.find("menu"), nullptr) << "held scene objects are not part of the world";
    load->allowSceneActivation = true;
    world.advance(0.1);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(world.activeSceneName(), "MainMenu");
    EXPECT_NE(world.find("menu"), nullptr);
}

TEST(SceneTeardown, AWorldEndingDuringAHeldLoadDeletesItsStagedObjectsOnce) {
    // The runner can stop (end of --seconds) while a loading screen holds the next scene.
    auto world = std::make_unique<World>();
    world->log().setEcho(false);
    world->setBuildList({{"Loading", sceneWith({"bar"})}, {"Mission", sceneWith({"robot", "city"})}});
    ASSERT_TRUE(world->loadSceneNow("Loading"));
    auto load = world->loadSceneAsync("Mission");
    ASSERT_TRUE(load);
    load->allowSceneActivation = false;
    world->advance(0.1);
    ASSERT_FLOAT_EQ(load->progress(), 0.9f);
    // The load handle outlives its world here, so isDone() below must answer without it.
    world.reset(); // a double delete here aborts (or trips the address sanitizer)
    EXPECT_FALSE(load->isDone());
}
