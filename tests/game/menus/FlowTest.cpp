/*
 * Runs menu scenes built in code on a hand-driven clock and checks which objects are showing and
 * which scene comes next. A test registers a builder for a scene, enters it, lets game time pass
 * with run() or world.advance(), then reads the objects through pointers the builder stored. Raw
 * pointers hold only while that scene is loaded, so once the loading bar has finished, the scene
 * name is checked instead. Most waits are checked just before and just after they are due.
 */
#include "MenuFixture.h"

#include "game/menus/Dontdestroyonload_One.h"
#include "game/menus/Wellcome.h"
#include "game/menus/canvas_setting.h"
#include "game/menus/loading_handler.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"

namespace menus::test {
namespace {

// The builder runs again at each load of "Loading" and points the three fields at the new objects.
// They must not be read once another scene has taken over.
class LoadingScene : public MenuWorld {
protected:
    loading_handler* handler = nullptr;
    rc::GameObject* window = nullptr;
    rc::Image* bar = nullptr;

    void SetUp() override {
        // gtest calls only the most derived SetUp(), so the base one has to be called here.
        MenuWorld::SetUp();
        scene("Loading", [this](std::vector<rc::GameObject*>& roots) {
            auto& canvas = staged("Canvas");
            window = &staged("TutorialWindow", &canvas, false);
            bar = &staged("Bar", &canvas).addComponent<rc::Image>();
            handler = &canvas.addComponent<loading_handler>();
            handler->TutorialWindow = window;
            handler->loading_bar = bar;
            roots.push_back(&canvas);
        });
    }
};

// The bar's 10 seconds count from the skip, not from the entry: the 30 seconds before it leave the
// fill at 0. After 9.9 seconds the fill is about 0.99, and 0.15 more, 10.05 in all, bring
// MainScene.
TEST_F(LoadingScene, PromptHoldsTheBarUntilSkippedThenTenSecondsToGameplay) {
    enter("Loading");
    EXPECT_TRUE(window->activeSelf());
    run(30);
    EXPECT_EQ(bar->fillAmount(), 0);
    EXPECT_EQ(sceneName(), "Loading");

    handler->SkipButton();
    EXPECT_EQ(pref(keys::Tutorial), 1);
    EXPECT_FALSE(window->activeSelf());
    run(9.9);
    EXPECT_EQ(sceneName(), "Loading");
    EXPECT_NEAR(bar->fillAmount(), 0.99, 0.01);
    run(0.15);
    EXPECT_EQ(sceneName(), "MainScene");
}

TEST_F(LoadingScene, EveryEntryShowsThePromptUntilItWasSkippedOnce) {
    // The cut scene (or a restart) brings the player back to "Loading" again and again.
    struct Case {
        int tutorial;
        bool prompt;
    };
    for (Case c : {Case{0, true}, Case{1, false}}) {
        // Set once per case, not per entry, so the second entry also shows that the first one left
        // the preference alone.
        prefs.setInt(keys::Tutorial, c.tutorial);
        for (int entry = 0; entry < 2; ++entry) {
            SCOPED_TRACE("Tutorial " + std::to_string(c.tutorial) + ", entry " +
                         std::to_string(entry));
            enter("Loading");
            EXPECT_EQ(window->activeSelf(), c.prompt);
            EXPECT_EQ(handler->loading(), !c.prompt);
            run(10.05);
            EXPECT_EQ(sceneName(), c.prompt ? "Loading" : "MainScene");
        }
    }
}

TEST_F(LoadingScene, OneLongFrameStillEndsTheBar) {
    prefs.setInt(keys::Tutorial, 1);
    enter("Loading");
    world.advance(25);
    // The bar went with its scene in that same frame: the next scene is the evidence it filled.
    EXPECT_EQ(sceneName(), "MainScene");
}

TEST_F(LoadingScene, BarsStandStillAtTimeScaleZero) {
    prefs.setInt(keys::Tutorial, 1);
    enter("Loading");
    world.setTimeScale(0);
    const float fill = bar->fillAmount();
    // Enough to fill the bar three times over if it ran on unscaled time.
    run(30);
    EXPECT_EQ(bar->fillAmount(), fill);
    EXPECT_EQ(sceneName(), "Loading");
    world.setTimeScale(1);
    run(10.05);
    EXPECT_EQ(sceneName(), "MainScene");
}

TEST_F(MenuWorld, TutorialLoadingScreenTakesFourSecondsAndHoldsWhenPaused) {
    scene("Loading", [this](std::vector<rc::GameObject*>& roots) {
        auto& o = staged("TutorialLoader");
        o.addComponent<LoadingTutorial>().loading_bar = &o.addComponent<rc::Image>();
        roots.push_back(&o);
    });
    enter("Loading");
    world.setTimeScale(0);
    run(10);
    EXPECT_EQ(sceneName(), "Loading");
    world.setTimeScale(1);
    // The 10 frozen seconds do not count towards the 4: 3.9 seconds still fall short, and 4.05 in
    // all move on.
    run(3.9);
    EXPECT_EQ(sceneName(), "Loading");
    run(0.15);
    EXPECT_EQ(sceneName(), "TutorialScene");
    EXPECT_EQ(count("ad"), 0);
}

// Each scene brings its own music object: the first one lives on (for the two kept kinds),
// later copies remove themselves at once.
TEST_F(MenuWorld, CopiesOfAPersistentObjectRemoveThemselves) {
    struct Case {
        const char* type;
        std::function<void(rc::GameObject&)> add;
        bool kept;
    };
    const Case cases[] = {
        {"Dontdestroyonload_One",
         [](rc::GameObject& o) { o.addComponent<Dontdestroyonload_One>(); }, true},
        {"Dontdestroyonload_sound",
         [](rc::GameObject& o) { o.addComponent<Dontdestroyonload_sound>(); }, true},
        {"DontDestroOnload", [](rc::GameObject& o) { o.addComponent<DontDestroOnload>(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Loops over a copy, as destroying roots may change the list itself. Music kept by the
        // previous case outlives scene loads, so without this clearing the next case would find it
        // by its tag.
        for (rc::GameObject* r : std::vector<rc::GameObject*>(world.roots())) {
            world.destroy(*r);
        }
        world.advance(0);
        auto music = [&](std::vector<rc::GameObject*>& roots) {
            auto& o = staged("Music");
            o.setTag("Music");
            auto& source = o.addComponent<rc::AudioSource>();
            source.clip.name = "theme";
            source.loop = true;
            c.add(o);
            roots.push_back(&o);
        };
        scene("MainMenu", music);
        scene("InappScene", music);

        enter("MainMenu");
        // This reference turns false when its object is destroyed, which the last check needs for
        // the kind that goes with its scene.
        rc::ObjectRef first = world.findWithTag("Music");
        ASSERT_TRUE(first);
        EXPECT_EQ(first->survivesSceneLoads(), c.kept);
        enter("InappScene");
        enter("MainMenu");
        // Three copies have been built by now, one per entry. For a kept kind the first one is
        // left and still plays; otherwise the one left belongs to the current scene.
        ASSERT_EQ(world.findAllWithTag("Music").size(), 1u);
        if (c.kept) {
            EXPECT_EQ(world.findWithTag("Music"), first.get());
            EXPECT_TRUE(first->getComponent<rc::AudioSource>()->isPlaying());
        } else {
            EXPECT_FALSE(first);
        }
    }
}

TEST_F(MenuWorld, WelcomePanelStandsInFrontOfTheButtonsUntilStart) {
    std::map<std::string, rc::GameObject*> o;
    Missiles::Wellcome* welcome = nullptr;
    scene("MainScene", [&](std::vector<rc::GameObject*>& roots) {
        auto& canvas = staged("Canvas");
        roots.push_back(&canvas);
        // As the scene may be saved: the panel hidden, the buttons showing.
        o["panel"] = &staged("panel", &canvas, false);
        o["SpawnButtons"] = &staged("SpawnButtons", &canvas);
        o["MissileButtons"] = &staged("MissileButtons", &canvas);
        welcome = &canvas.addComponent<Missiles::Wellcome>();
        welcome->panel = o["panel"];
        welcome->SpawnButtons = o["SpawnButtons"];
        welcome->MissileButtons = o["MissileButtons"];
    });
    enter("MainScene");
    auto shown = [&] {
        return std::vector<bool>{o["panel"]->activeSelf(), o["SpawnButtons"]->activeSelf(),
                                 o["MissileButtons"]->activeSelf()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    // Called by name through the registry, so the test also fails if the name cannot be invoked.
    ASSERT_TRUE(world.registry().invoke(*welcome, "StartButton"));
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, true}));
}

TEST_F(MenuWorld, ResultCanvasIsRevealedInStages) {
    canvas_setting* reveal = nullptr;
    // The builder appends to this list, so the scene may be built only once; a second load would
    // leave old pointers in the first five places.
    std::vector<rc::GameObject*> parts;
    scene("MainScene", [&](std::vector<rc::GameObject*>& roots) {
        auto& canvas = staged("ResultCanvas");
        for (const char* name : {"Result", "score", "B1", "B2", "B3"}) {
            parts.push_back(&staged(name, &canvas, false));
        }
        reveal = &canvas.addComponent<canvas_setting>();
        reveal->Result = parts[0];
        reveal->score = parts[1];
        reveal->B1 = parts[2];
        reveal->B2 = parts[3];
        reveal->B3 = parts[4];
        roots.push_back(&canvas);
    });
    ASSERT_TRUE(world.loadSceneNow("MainScene"));
    // Times after the first frame (which starts the routine at 0) and how many parts show.
    const std::pair<double, std::size_t> steps[] = {{2.2, 0}, {2.3, 1}, {3.7, 1}, {3.8, 2},
                                                    {5.3, 3}, {6.7, 3}, {6.8, 4}, {8.2, 4},
                                                    {8.3, 5}, {20, 5}};
    // Starts the routine and is not counted in the times above. The first part then appears
    // between 2.2 and 2.3 seconds and the second between 3.7 and 3.8, about 1.5 seconds later.
    world.advance(0.1);
    double t = 0;
    for (auto [at, shown] : steps) {
        run(at - t, 0.1);
        t = at;
        std::size_t n = 0;
        for (auto* p : parts)
            n += p->activeSelf();
        EXPECT_EQ(n, shown) << "at " << at << " s";
        // With the count already right, the first parts being active means that no later part came
        // early.
        for (std::size_t i = 0; i < shown; ++i)
            EXPECT_TRUE(parts[i]->activeSelf()) << "in order";
    }
}

TEST_F(MenuWorld, RevealStandsStillAtTimeScaleZero) {
    rc::GameObject* result = nullptr;
    scene("MainScene", [&](std::vector<rc::GameObject*>& roots) {
        auto& canvas = staged("ResultCanvas");
        result = &staged("Result", &canvas, false);
        // Only Result is assigned, so the run below ends at 2.4 seconds: past the first part's
        // 2.3, but before the second is due after 3.7.
        canvas.addComponent<canvas_setting>().Result = result;
        roots.push_back(&canvas);
    });
    enter("MainScene");
    world.setTimeScale(0);
    run(10);
    EXPECT_FALSE(result->activeSelf());
    world.setTimeScale(1);
    run(2.4);
    EXPECT_TRUE(result->activeSelf());
}

} // namespace
} // namespace menus::test
