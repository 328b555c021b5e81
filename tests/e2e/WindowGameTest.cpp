// The game's own screens in the window, drawn offscreen and read back: the title menu and a
// mission. What a thing looks like is left to the eye; these check that each is drawn where
// it belongs by hiding it for one frame (no game time passes) and finding the pixels that
// change.

#include "FreshGame.h"

#include "app/Engine.h"
#include "platform/core/World.h"
#include "platform/packages/BikeController.h"
#include "platform/packages/FlightController.h"
#include "platform/prefs/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/ModelReference.h"
#include "platform/ui/UISystem.h"
#include "render/GameWindow.h"
#include "render/ModelPainter.h"
#include "render/Renderer.h"

#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace rc {
namespace {

constexpr int kWidth = 640, kHeight = 360;

// The pixels that differ between two frames, and where they are.
struct Change {
    int count = 0;
    Rect box; // bounding box, window pixels
    Vec2 centroid;
};

Change difference(const Pixels& a, const Pixels& b) {
    Change c;
    float minX = 1e9f, minY = 1e9f, maxX = -1, maxY = -1, sumX = 0, sumY = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            Color p = a.at(x, y), q = b.at(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.06f) {
                ++c.count;
                auto fx = static_cast<float>(x), fy = static_cast<float>(y);
                minX = std::min(minX, fx), maxX = std::max(maxX, fx);
                minY = std::min(minY, fy), maxY = std::max(maxY, fy);
                sumX += fx, sumY += fy;
            }
        }
    }
    if (c.count > 0) {
        c.box = {minX, minY, maxX - minX + 1, maxY - minY + 1};
        c.centroid = {sumX / static_cast<float>(c.count), sumY / static_cast<float>(c.count)};
    }
    return c;
}

// Distinct colours on screen, coarsely: a blank or single-colour frame has a handful.
std::size_t colours(const Pixels& p) {
    std::set<int> seen;
    for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4 * 7) {
        seen.insert((p.rgba[i] >> 4) << 8 | (p.rgba[i + 1] >> 4) << 4 | (p.rgba[i + 2] >> 4));
    }
    return seen.size();
}

class WindowGame : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GameWindow> window;

    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine = e2e::freshGame();
        ASSERT_TRUE(engine);
        WindowConfig config;
        config.width = kWidth;
        config.height = kHeight;
        config.vsync = false;
        config.pauseOnFocusLoss = false;
        config.audio = false;
        config.spriteDir = assetsDirectory() / "sprites";
        config.modelDir = assetsDirectory() / "models";
        std::string error;
        window = GameWindow::open(engine->world(), config, error);
        if (!window) {
            GTEST_SKIP() << "no GL context here: " << error;
        }
        window->setCapture(true);
    }

    World& world() { return engine->world(); }

    // The first mission as a player who has seen the tutorial starts it: the briefing
    // continued.
    void startMission() {
        engine->prefs().setInt("Tutorial", 1);
        ASSERT_TRUE(world().loadSceneNow("MainScene"));
        play(0.3);
        ASSERT_TRUE(world().system<UISystem>()->clickObject(
            *world().findPath("HUD/Instructions/Continue_Btn")));
    }

    void play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            ASSERT_TRUE(window->frame(1.0 / 60));
        }
    }

    // This moment drawn again, with no game time passing.
    Pixels still() {
        window->frame(0);
        return window->lastFrame();
    }

    // What changes on screen while `toggle(false)` has hidden something.
    Change hiding(const std::function<void(bool)>& toggle) {
        Pixels shown = still();
        toggle(false);
        Pixels hidden = still();
        toggle(true);
        return difference(shown, hidden);
    }

    Change hidingObject(const char* path) {
        GameObject* o = world().findPath(path);
        EXPECT_TRUE(o && o->activeInHierarchy()) << path;
        if (!o) {
            return {};
        }
        return hiding([o](bool on) { o->setActive(on); });
    }

    Rect layoutRect(const char* path) {
        GameObject* o = world().findPath(path);
        auto box = o ? world().system<UISystem>()->layoutOf(*o) : std::nullopt;
        EXPECT_TRUE(box) << path;
        return box ? box->rect : Rect{};
    }
};

// The changed pixels lie in the element's rect (a pixel of slack for the edges) and cover
// most of it.
void expectDrawnIn(const Change& change, const Rect& rect, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_GT(change.count, 0) << "nothing of it on screen";
    EXPECT_GE(change.box.x, rect.x - 1.5f);
    EXPECT_GE(change.box.y, rect.y - 1.5f);
    EXPECT_LE(change.box.x + change.box.width, rect.x + rect.width + 1.5f);
    EXPECT_LE(change.box.y + change.box.height, rect.y + rect.height + 1.5f);
    EXPECT_GT(static_cast<float>(change.count), 0.6f * rect.width * rect.height);
}

TEST_F(WindowGame, TitleMenuButtonsWhereTheirLayoutPutsThem) {
    ASSERT_TRUE(world().loadSceneNow("MainMenu"));
    play(8); // the loading bar, then the menu
    Pixels frame = still();
    EXPECT_GT(colours(frame), 20u) << "a blank or flat frame";
    for (const char* button :
         {"Canvas/Menu/Play_Btn", "Canvas/Menu/Exit_Btn", "Canvas/Menu/Rate_Btn"}) {
        expectDrawnIn(hidingObject(button), layoutRect(button), button);
    }
    EXPECT_EQ(writePng(frame, ::testing::TempDir() + "title_menu.png"), "");
}

// The HUD's and the level selection's pictures come from their sprites: each is drawn in its
// rect, its pixels are not those of the chequer a missing sprite gets (the same frame drawn
// with the chequer in its place differs over most of the rect, and has magenta where the
// picture has none), and no sprite of either scene was missing.
TEST_F(WindowGame, HudAndLevelSelectionDrawTheirSprites) {
    struct Screen {
        const char* scene;
        std::vector<const char*> pictures;
    };
    const Screen screens[] = {
        {"MainScene",
         {"HUD/RoboIcon", "HUD/Mobile_Buttons/Fire_Btn/Icon", "HUD/Mobile_Buttons/Jump_Btn/Icon",
          "HUD/Mobile_Buttons/Bike_Btn/Icon", "HUD/Pause_Btn/Icon", "HUD/Mobile_Buttons/JoyStick1",
          "HUD/ScoreCoin"}},
        {"LevelSelection",
         {"Canvas/Levels/Level1", "Canvas/Levels/Level2/Lock", "Canvas/Back_Btn/Icon"}},
    };
    auto magenta = [](const Pixels& p, const Rect& r) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                Color c = p.at(x, y);
                n += c.r > 0.8f && c.b > 0.7f && c.g < 0.2f;
            }
        }
        return n;
    };
    engine->prefs().setInt("Tutorial", 1);
    for (const Screen& screen : screens) {
        ASSERT_TRUE(world().loadSceneNow(screen.scene));
        play(0.5);
        if (GameObject* go = world().findPath("HUD/Instructions/Continue_Btn")) {
            ASSERT_TRUE(world().system<UISystem>()->clickObject(*go));
            play(1);
        }
        for (const char* path : screen.pictures) {
            SCOPED_TRACE(path);
            const Rect rect = layoutRect(path);
            const float area = rect.width * rect.height;
            Change drawn = hidingObject(path);
            ASSERT_GT(drawn.count, 0) << "nothing of it on screen";
            EXPECT_GE(drawn.box.x, rect.x - 1.5f);
            EXPECT_LE(drawn.box.x + drawn.box.width, rect.x + rect.width + 1.5f);

            Image* image = world().findPath(path)->getComponent<Image>();
            ASSERT_TRUE(image && !image->sprite.empty());
            const SpriteName picture = image->sprite;
            EXPECT_EQ(magenta(still(), rect), 0);
            Pixels chequered;
            Change placeholder = hiding([&](bool on) {
                image->sprite = on ? picture : SpriteName{"no_such_sprite"};
                if (!on) {
                    chequered = still();
                }
            });
            EXPECT_GT(static_cast<float>(placeholder.count), 0.3f * area);
            EXPECT_GT(magenta(chequered, rect), 0);
        }
    }
    for (const LogLine& line : world().log().lines()) {
        if (line.text.find("chequer") != std::string::npos &&
            line.text.find("no_such_sprite") == std::string::npos) {
            ADD_FAILURE() << line.text;
        }
    }
}

// The model of the first active object that has a component of type T.
template <class T> ModelReference* modelOfActive(World& world) {
    for (GameObject* root : world.roots()) {
        for (T* c : root->getComponentsInChildren<T>()) {
            return c->gameObject().template getComponent<ModelReference>();
        }
    }
    return nullptr;
}

ModelReference* robotModel(World& world) {
    GameObject* robot = world.findWithTag("Player");
    return robot ? robot->getComponent<ModelReference>() : nullptr;
}

// Back to the robot from whichever vehicle is in play.
void backToRobot(World& world) {
    for (const char* back :
         {"HUD/BikeCanvas/BikeControl/Robot_Btn", "HUD/JetCanvas/UFORobot_Btn"}) {
        if (GameObject* b = world.findPath(back); b && b->activeInHierarchy()) {
            world.system<UISystem>()->clickObject(*b);
        }
    }
}

// That form's button, from the robot.
void changeForm(World& world, const char* button) {
    backToRobot(world);
    GameObject* b = world.findPath(button);
    ASSERT_TRUE(b && b->activeInHierarchy()) << button;
    ASSERT_TRUE(world.system<UISystem>()->clickObject(*b));
}

TEST_F(WindowGame, MissionShowsThePlayerInTheMiddleUnderItsHud) {
    ASSERT_NO_FATAL_FAILURE(startMission());
    play(1.5);
    Pixels frame = still();
    EXPECT_GT(colours(frame), 20u) << "a blank or flat frame";
    EXPECT_EQ(writePng(frame, ::testing::TempDir() + "mission.png"), "");

    for (const char* control : {"HUD/Mobile_Buttons/Fire_Btn", "HUD/Mobile_Buttons/JoyStick1",
                                "HUD/Pause_Btn"}) {
        expectDrawnIn(hidingObject(control), layoutRect(control), control);
    }

    // Each form's camera keeps it in the middle of the screen: the robot, then the bike and
    // the UFO after their 2 s transformations (back to the robot in between).
    struct Form {
        const char* name;
        const char* button; // what the player presses to get there; none for the robot
        std::function<ModelReference*()> model;
        float slackY; // fraction of the height the centroid may sit off the middle
    };
    const Form forms[] = {
        {"robot", nullptr, [&] { return robotModel(world()); }, 0.25f},
        {"bike", "HUD/Mobile_Buttons/Bike_Btn",
         [&] { return modelOfActive<BikeController>(world()); }, 0.3f},
        {"ufo", "HUD/Mobile_Buttons/UFO_Btn",
         [&] { return modelOfActive<FlightController>(world()); }, 0.3f},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        if (f.button) {
            changeForm(world(), f.button);
            play(2.5);
        }
        ModelReference* model = f.model();
        ASSERT_TRUE(model);
        Change seen = hiding([model](bool on) { model->setEnabled(on); });
        ASSERT_GT(seen.count, 200) << "hardly on screen";
        EXPECT_NEAR(seen.centroid.x, kWidth / 2.0f, kWidth * 0.15f);
        EXPECT_NEAR(seen.centroid.y, kHeight / 2.0f, kHeight * f.slackY);
        EXPECT_EQ(writePng(still(), ::testing::TempDir() + std::string("form_") + f.name + ".png"),
                  "");
    }
}

// The minimap takes its place in the HUD's draw order: the briefing's card, drawn after it,
// covers it, and in play it draws within its own square.
TEST_F(WindowGame, TheBriefingCoversTheMinimap) {
    engine->prefs().setInt("Tutorial", 1);
    ASSERT_TRUE(world().loadSceneNow("MainScene"));
    play(0.3);
    const Rect map = layoutRect("HUD/MiniMap");
    const Rect card = layoutRect("HUD/Instructions/Frame");
    // Where the two overlap, a pixel of slack in from the card's edge.
    const Rect both{std::max(map.x, card.x) + 2, std::max(map.y, card.y) + 2,
                    std::min(map.x + map.width, card.x + card.width) - std::max(map.x, card.x) - 4,
                    std::min(map.y + map.height, card.y + card.height) - std::max(map.y, card.y) - 4};
    ASSERT_GT(both.width * both.height, 400.0f) << "the layout no longer overlaps them";
    GameObject* minimap = world().findPath("HUD/MiniMap");
    Pixels shown = still();
    minimap->setActive(false);
    Pixels hidden = still();
    minimap->setActive(true);
    int through = 0; // pixels of the overlap that the minimap changes
    for (int y = static_cast<int>(both.y); y < static_cast<int>(both.y + both.height); ++y) {
        for (int x = static_cast<int>(both.x); x < static_cast<int>(both.x + both.width); ++x) {
            Color p = shown.at(x, y), q = hidden.at(x, y);
            through += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.15f;
        }
    }
    EXPECT_LT(static_cast<float>(through), 0.05f * both.width * both.height)
        << "the minimap shows through the card";

    ASSERT_TRUE(world().system<UISystem>()->clickObject(
        *world().findPath("HUD/Instructions/Continue_Btn")));
    play(0.5);
    expectDrawnIn(hidingObject("HUD/MiniMap"), map, "the minimap in play");
}

// The mean colour of the pixels that a change covers.
Color meanOver(const Pixels& frame, const Pixels& without) {
    float r = 0, g = 0, b = 0;
    int n = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            Color p = frame.at(x, y), q = without.at(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.06f) {
                r += p.r, g += p.g, b += p.b, ++n;
            }
        }
    }
    return n > 0 ? Color{r / static_cast<float>(n), g / static_cast<float>(n),
                         b / static_cast<float>(n), 1}
                 : Color{0, 0, 0, 0};
}

// A missile from the robot's launcher: its smoke trail while it flies, then the fireball where
// it meets a soldier, each drawn from the content's own particle systems.
TEST_F(WindowGame, MissileTrailAndExplosionDraw) {
    ASSERT_NO_FATAL_FAILURE(startMission());
    play(1.2);
    ASSERT_TRUE(world().system<UISystem>()->clickObject(
        *world().findPath("HUD/Mobile_Buttons/Missile_Btn")));
    play(0.15);
    Change trail = hidingObject("PlayerMissile/Trail");
    EXPECT_GT(trail.count, 50) << "no smoke behind the missile";

    for (int frame = 0; frame < 120 && !world().findPath("Explosion"); ++frame) {
        play(1.0 / 60);
    }
    ASSERT_TRUE(world().findPath("Explosion")) << "the missile hit nothing";
    play(0.1);
    Pixels withFire = still();
    GameObject* explosion = world().findPath("Explosion");
    explosion->setActive(false);
    Pixels without = still();
    Change fire = difference(withFire, without);
    EXPECT_GT(fire.count, 400) << "the explosion hardly shows";
    Color glow = meanOver(withFire, without);
    EXPECT_GT(glow.r, glow.b + 0.15f) << "an explosion burns orange";
    EXPECT_EQ(writePng(withFire, ::testing::TempDir() + "explosion.png"), "");
}

// The pixels a model covers: those that change when it is hidden for one frame.
std::vector<bool> coverage(const Pixels& shown, const Pixels& hidden) {
    std::vector<bool> out(static_cast<std::size_t>(shown.width * shown.height));
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            Color p = shown.at(x, y), q = hidden.at(x, y);
            out[static_cast<std::size_t>(y * shown.width + x)] =
                std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.06f;
        }
    }
    return out;
}

// How much two coverages overlap: 1 for the same pixels, 0 for none in common.
float overlap(const std::vector<bool>& a, const std::vector<bool>& b) {
    int both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either > 0 ? static_cast<float>(both) / static_cast<float>(either) : 1;
}

bool drawnInView(const GameWindow& window, const ModelReference& model) {
    for (const ModelPainter::Drawn& d : window.renderer().models().drawn()) {
        if (d.object == &model.gameObject() && *d.model == model.model && !d.placeholder) {
            return true;
        }
    }
    return false;
}

// A change of form shows the robot folding into its vehicle over the 2 s of the change: half
// way it covers other pixels than standing (its camera has not moved), and at the end the
// vehicle's own model is drawn where the robot was, in other pixels again.
TEST_F(WindowGame, ChangingFormFoldsTheRobotIntoItsVehicle) {
    ASSERT_NO_FATAL_FAILURE(startMission());
    play(1.0);
    struct Form {
        const char* name;
        const char* button;
        std::function<ModelReference*()> model;
    };
    const Form forms[] = {
        {"bike", "HUD/Mobile_Buttons/Bike_Btn",
         [&] { return modelOfActive<BikeController>(world()); }},
        {"ufo", "HUD/Mobile_Buttons/UFO_Btn",
         [&] { return modelOfActive<FlightController>(world()); }},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        backToRobot(world());
        play(1.0);
        ModelReference* robot = robotModel(world());
        ASSERT_TRUE(robot);
        // Whether it is in view, and the pixels it covers.
        auto covered = [&](ModelReference* m, const std::string& png) {
            Pixels shown = still();
            EXPECT_TRUE(drawnInView(*window, *m)) << png;
            m->setEnabled(false);
            Pixels hidden = still();
            m->setEnabled(true);
            EXPECT_EQ(writePng(shown, ::testing::TempDir() + "fold_" + f.name + "_" + png + ".png"),
                      "");
            return coverage(shown, hidden);
        };
        std::vector<bool> standing = covered(robot, "0_standing");
        changeForm(world(), f.button);
        play(1.0);
        std::vector<bool> folding = covered(robot, "1_folding");
        play(1.5);
        ModelReference* vehicle = f.model();
        ASSERT_TRUE(vehicle);
        std::vector<bool> done = covered(vehicle, "2_vehicle");

        const auto count = [](const std::vector<bool>& c) {
            return std::count(c.begin(), c.end(), true);
        };
        ASSERT_GT(count(standing), 200);
        ASSERT_GT(count(folding), 200);
        ASSERT_GT(count(done), 200);
        EXPECT_LT(overlap(standing, folding), 0.75f) << "half way it is no longer standing";
        EXPECT_LT(overlap(folding, done), 0.75f) << "half way it is not yet the vehicle";
    }
}

} // namespace
} // namespace rc
