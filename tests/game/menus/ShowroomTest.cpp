/*
 * Checks the robot showroom, from owning, paging and buying to the loading bar, the volume button
 * and taps on the models, and also the timed shows of single robots and of the title menu.
 * Showroom registers a scene builder that wires a complete shop, and tests enter the scene and
 * call the shop's button methods directly. Ownership, balance and the chosen robot live in
 * preferences, which outlast a reload, so tests that enter repeatedly reset what they depend on.
 * ShowroomTaps extends the scene with a camera, colliders and effects and drives it through
 * pointer input. Some results are checked straight after a call and others after a further frame.
 */
#include "MenuFixture.h"

#include "game/menus/InAppRobot_Controller.h"
#include "game/menus/MianMenuRobotController.h"
#include "game/menus/inappurchase.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace menus::test {
namespace {

// A showroom of three robots priced 0, 500 and 1000 with their forms and the panels.
class Showroom : public MenuWorld {
protected:
    // Set by the builder on each load, so it is null until the scene is entered and points to the
    // newest shop afterwards.
    inappurchase* shop = nullptr;
    // Scene objects by name, overwritten on each load. shown() uses at(), so a name the builder
    // did not add throws instead of reading a null pointer.
    std::map<std::string, rc::GameObject*> o;
    // Read when the builder runs; false leaves the shop's clickManager unassigned.
    bool withClick = true;

    void SetUp() override {
        MenuWorld::SetUp();
        scene("InappScene", [this](std::vector<rc::GameObject*>& roots) {
            auto& root = staged("Showroom");
            roots.push_back(&root);
            shop = &root.addComponent<inappurchase>();
            // Removes any entries the component starts with, so that indices 0 to 2 are exactly
            // the robots added below.
            shop->_Player.clear();
            const char* names[] = {"RoboAlpha", "RoboBeta", "RoboGamma"};
            for (int i = 0; i < 3; ++i) {
                inappurchase::Player p;
                p.name = names[i];
                p.playerObject = o[names[i]] = &staged(names[i], &root);
                // The place on the stand that a robot has to return to when it is paged away.
                o[names[i]]->transform().setPosition({0, 1, 5});
                p.playerUFO = o[std::string(names[i]) + "UFO"] =
                    &staged(std::string(names[i]) + "UFO", &root);
                p.playerBike = o[std::string(names[i]) + "Bike"] =
                    &staged(std::string(names[i]) + "Bike", &root);
                p.price = i * 500;
                p.PunchPower = 0.5f;
                shop->_Player.push_back(p);
            }
            for (const char* n : {"buy_btn", "play", "locked", "watchVideo_pnl", "loading_pnl"}) {
                o[n] = &staged(n, &root);
            }
            shop->buy_btn = o["buy_btn"];
            shop->play = o["play"];
            shop->locked = o["locked"];
            shop->watchVideo_pnl = o["watchVideo_pnl"];
            shop->loading_pnl = o["loading_pnl"];
            shop->score_txt = &staged("score_txt", &root).addComponent<rc::Text>();
            shop->price_txt = &staged("price_txt", &root).addComponent<rc::Text>();
            shop->punchPower_img = &staged("punch", &root).addComponent<rc::Image>();
            shop->loading_bar = &staged("bar", &root).addComponent<rc::Image>();
            if (withClick) {
                auto& click = staged("click", &root).addComponent<rc::AudioSource>();
                // Keeps the click from playing by itself when the scene loads.
                click.playOnAwake = false;
                shop->clickManager = &click;
                shop->soundClick.name = "click";
            }
            auto& volume = staged("volume", &root);
            // A name that neither volume sprite has, so a test can tell an untouched image from
            // one the shop has set.
            volume.addComponent<rc::Image>().sprite.name = "configured";
            shop->volumeBtn = &volume.addComponent<rc::Button>();
            // The order matters: index 0 is the sprite for volume 0 and index 1 the one for volume
            // 1.
            shop->volumeSprite = {{"muted"}, {"soundOn"}};
        });
    }

    bool shown(const std::string& name) { return o.at(name)->activeSelf(); }
    // Model, UFO and bike of every robot, shown or not.
    std::vector<bool> robotsShown() {
        std::vector<bool> out;
        for (const char* n : {"RoboAlpha", "RoboBeta", "RoboGamma"}) {
            // The model decides what is expected of the other two, so a UFO or bike left visible
            // after paging fails here even if the models are right.
            bool model = shown(n);
            EXPECT_EQ(shown(std::string(n) + "UFO"), model);
            EXPECT_EQ(shown(std::string(n) + "Bike"), model);
            out.push_back(model);
        }
        return out;
    }
    std::string priceText() { return shop->price_txt->text; }
};

TEST_F(Showroom, FreshInstallOwnsTheFirstRobotOnly) {
    world.setTimeScale(0); // arriving from a paused mission
    enter("InappScene");
    EXPECT_EQ(world.timeScale(), 1);
    // No preference was written beforehand, so opening the shop itself must store ownership of
    // robot 0 and choose it.
    EXPECT_EQ(pref("RoboAlpha"), 1);
    EXPECT_EQ(pref(keys::CurrentItemInPlay, -1), 0);
    EXPECT_EQ((robotsShown()), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(shown("play"));
    EXPECT_FALSE(shown("buy_btn"));
    EXPECT_EQ(priceText(), "Selected");
    EXPECT_EQ(shop->score_txt->text, "$: 0");
    EXPECT_FALSE(shown("watchVideo_pnl"));
    EXPECT_FALSE(shown("loading_pnl"));

    for (int i = 1; i <= 2; ++i) {
        shop->next();
        // The models switch within the call, but the buttons and the price are checked after a
        // frame has refreshed them.
        world.advance(1.0 / 60);
        EXPECT_TRUE(shown("buy_btn"));
        EXPECT_TRUE(shown("locked"));
        EXPECT_FALSE(shown("play"));
        EXPECT_EQ(priceText(), "$: " + std::to_string(i * 500));
        // A locked robot can still be the one stored for play.
        EXPECT_EQ(pref(keys::CurrentItemInPlay, -1), i);
    }
}

TEST_F(Showroom, BuyingNeedsTheWholePrice) {
    // The price is a boundary: 500 buys and leaves 0, 501 leaves 1, while 499 falls one short. A
    // refused purchase leaves the balance and ownership alone, even for a negative balance, and
    // opens the video panel.
    struct Case {
        int balance;
        bool bought;
        int balanceAfter;
    };
    // Robot 1 costs 500.
    for (Case c :
         {Case{500, true, 0}, Case{501, true, 1}, Case{499, false, 499}, Case{-50, false, -50}}) {
        SCOPED_TRACE("balance " + std::to_string(c.balance));
        // The first case leaves robot 1 bought, so ownership has to be cleared before the next
        // one.
        prefs.setInt("RoboBeta", 0);
        prefs.setInt(keys::Score, c.balance);
        enter("InappScene");
        // Lands on robot 1 in every case, because the shop opens at robot 0 even though the
        // previous case left 1 stored as the item in play.
        shop->next();
        shop->BuyYes();
        EXPECT_EQ(pref(keys::Score), c.balanceAfter);
        EXPECT_EQ(pref("RoboBeta"), c.bought ? 1 : 0);
        EXPECT_EQ(shown("watchVideo_pnl"), !c.bought);
        // The play button, price and score texts are compared after this frame; the stored values
        // and the video panel already had to be right before it.
        world.advance(1.0 / 60);
        EXPECT_EQ(shown("play"), c.bought);
        EXPECT_EQ(priceText(), c.bought ? "Selected" : "$: 500");
        EXPECT_EQ(shop->score_txt->text, "$: " + std::to_string(c.balanceAfter));
    }
}

TEST_F(Showroom, PagingWrapsAtBothEndsAndPutsTheModelBack) {
    enter("InappScene");
    // The robot on show moves while it performs; paging puts it back on the stand first.
    o["RoboAlpha"]->transform().setPosition({3, 0, 9});
    // Going back from index 0 wraps to 2, the last robot.
    shop->Bck();
    EXPECT_EQ((robotsShown()), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(pref(keys::CurrentItemInPlay, -1), 2);
    EXPECT_EQ(o["RoboAlpha"]->transform().position(), (rc::Vec3{0, 1, 5}));

    shop->next();
    EXPECT_EQ((robotsShown()), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(pref(keys::CurrentItemInPlay, -1), 0);
    // Two steps forward from 0 reach 2 and one step back gives 1, so this part stays clear of the
    // wrap.
    shop->next();
    shop->next();
    shop->Bck();
    EXPECT_EQ((robotsShown()), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(shop->playerIndex, 1);
}

TEST_F(Showroom, LevelSelectionWaitsForTheFullBarHoweverFastTheLoad) {
    enter("InappScene");
    auto* music = &world.createObject("Music").addComponent<rc::AudioSource>();
    shop->musicManager = music;
    // One step there and one back returns to robot 0, which is owned, after the stored choice has
    // gone from 0 to 1 and back.
    shop->next();
    shop->Bck();
    shop->Play();
    EXPECT_TRUE(shown("loading_pnl"));
    EXPECT_FLOAT_EQ(music->volume, 0.2f);
    EXPECT_EQ(pref(keys::CurrentItemInPlay, -1), 0);
    // The expected 0.984 after 8.2 s means the bar fills by 0.12 a second and is full at about
    // 8.33 s. The scene must not change before that, although the load itself is quick.
    run(8.2);
    EXPECT_EQ(sceneName(), "InappScene");
    EXPECT_NEAR(shop->loading_bar->fillAmount(), 0.984, 0.01);
    // Brings the total to 8.35 s, just past the full bar.
    run(0.15);
    EXPECT_EQ(sceneName(), "LevelSelection");
}

TEST_F(Showroom, MissingClickSoundIsReportedAndTheButtonStillWorks) {
    // Has to be set before entering, since the builder reads it during the load.
    withClick = false;
    enter("InappScene");
    shop->next();
    EXPECT_TRUE(world.log().contains(inappurchase::kClickMissing));
    EXPECT_EQ(shop->playerIndex, 1);
}

TEST_F(Showroom, VolumeButtonTogglesTheListenerAndItsSprite) {
    // Starting muted makes the first press turn the sound on, so a button that just sets the
    // volume to 0 would fail.
    audio->setListenerVolume(0);
    enter("InappScene");
    auto* sprite = shop->volumeBtn->gameObject().getComponent<rc::Image>();
    // Opening leaves the configured sprite alone whatever the volume.
    EXPECT_EQ(sprite->sprite.name, "configured");
    shop->Volume();
    EXPECT_EQ(audio->listenerVolume(), 1);
    EXPECT_EQ(sprite->sprite.name, "soundOn");
    shop->Volume();
    EXPECT_EQ(audio->listenerVolume(), 0);
    EXPECT_EQ(sprite->sprite.name, "muted");
    EXPECT_TRUE(HandlingShared::vloume);
}

TEST_F(Showroom, MainMenuStopsTheSmallBanner) {
    enter("InappScene");
    shop->MainMenu();
    world.advance(1.0 / 60);
    EXPECT_FALSE(BannerAdShared::showBanner);
    EXPECT_EQ(sceneName(), "MainMenu");
}

// A camera at the origin looking down +Z at the shown robot's bike (left), a plain stand
// (middle) and its UFO (right), 10 units away.
class ShowroomTaps : public Showroom {
protected:
    rc::Camera* camera = nullptr;
    rc::ParticleSystem* bikeSparks = nullptr;
    rc::ParticleSystem* bikeExhaust = nullptr; // on the bike itself: never the one played
    rc::ParticleSystem* ufoSparks = nullptr;
    rc::Animator* ufoAnim = nullptr;

    static rc::ParticleSystem& particles(rc::GameObject& o) {
        auto& p = o.addComponent<rc::ParticleSystem>();
        p.playOnAwake = false;
        return p;
    }
    static rc::AudioSource& source(rc::GameObject& o, const std::string& clip) {
        auto& a = o.addComponent<rc::AudioSource>();
        // A source that started by itself would add sound events that no tap caused.
        a.playOnAwake = false;
        a.clip.name = clip;
        return a;
    }

    void SetUp() override {
        Showroom::SetUp();
        // The plain showroom tests run without physics. Taps need it, because they are resolved
        // against the colliders added below.
        world.addSystem<rc::PhysicsWorld>(world);
        enter("InappScene");
        auto& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<rc::Camera>();

        rc::GameObject& bike = *o["RoboAlphaBike"];
        bike.transform().setPosition({-4, 0, 10});
        bike.setTag("Bike");
        bike.addComponent<rc::BoxCollider>();
        // Added on the bike itself, with the sparks on a child. A search that starts at the bike
        // and includes it would pick this one, which the tap test rules out.
        bikeExhaust = &particles(bike);
        bikeSparks = &particles(world.createObject("Sparks", &bike.transform()));

        rc::GameObject& ufo = *o["RoboAlphaUFO"];
        ufo.transform().setPosition({4, 0, 10});
        ufo.setTag("UFO");
        ufo.addComponent<rc::BoxCollider>();
        ufoAnim = &ufo.addComponent<rc::Animator>();
        ufoAnim->states = {{"Idle", 1, true}, {"InAppUFO_Anim", 5, false}};
        ufoSparks = &particles(world.createObject("UfoSparks", &ufo.transform()));

        // Has a collider but no tag, so a tap hits something and still must not start a show.
        auto& stand = world.createObject("Stand");
        stand.transform().setPosition({0, 0, 10});
        stand.addComponent<rc::BoxCollider>();

        shop->bike_AS = &source(world.createObject("BikeSound"), "bikeTap");
        shop->UFO_AS = &source(world.createObject("UfoSound"), "ufoTap");
        // Runs a frame for the objects created after the scene was entered, so they are started
        // before a test begins.
        world.advance(1.0 / 60);
    }
};

TEST_F(ShowroomTaps, TappingTheBikeOrUfoPlaysItsShowOnce) {
    struct Case {
        const char* what;
        rc::Vec2 pointer; // reference-screen pixels, 1280 x 720
        bool bike, ufo;
        std::vector<std::string> sounds;
    };
    // With a vertical view of 60 degrees, half the height at 10 units is 10 * tan 30, or 5.77
    // units, for 360 pixels. That is about 62 pixels a unit, so the bike at x = -4 appears near
    // 640 - 249 = 391 and the UFO at x = 4 near 889.
    const Case cases[] = {
        {"bike", {390, 360}, true, false, {"bikeTap"}},
        {"ufo", {890, 360}, false, true, {"ufoTap"}},
        {"untagged stand", {640, 360}, false, false, {}},
        {"nothing", {640, 40}, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Effects started by the previous case would still be playing, so all three are stopped
        // before the next tap.
        for (auto* p : {bikeSparks, bikeExhaust, ufoSparks})
            p->stop();
        ufoAnim->play("Idle");
        events.clear();
        // Held for a few frames: only the frame it goes down counts.
        input->setPointerPressed(c.pointer, false);
        // Six frames with the pointer down. A show started on each of them would record several
        // sounds, and the exact list below allows one.
        run(0.1);
        input->setPointerReleased(c.pointer);
        world.advance(1.0 / 60);
        EXPECT_EQ(bikeSparks->isPlaying(), c.bike);
        EXPECT_FALSE(bikeExhaust->isPlaying());
        EXPECT_EQ(ufoSparks->isPlaying(), c.ufo);
        EXPECT_EQ(ufoAnim->currentState(), c.ufo ? "InAppUFO_Anim" : "Idle");
        EXPECT_EQ(texts("sound", "clip"), c.sounds);
    }
}

TEST_F(ShowroomTaps, HoldingThePointerZoomsTheCameraIn) {
    // The expected values fit a step of a tenth of the way to a goal. Held, the goal is 58 and the
    // view is first brought into 58 to 60: 70 becomes 60, then 60 - 0.2 = 59.8, while 50 becomes
    // 58 and stays. Released, the goal is 60 with no such limit: 50 gives 51 and 70 gives 69.
    struct Case {
        float fov;
        bool held;
        float after; // one 0.1 s frame later
    };
    for (Case c : {Case{70, true, 59.8f}, Case{59, true, 58.9f}, Case{50, true, 58},
                   Case{50, false, 51}, Case{70, false, 69}}) {
        SCOPED_TRACE(std::to_string(c.fov) + (c.held ? " held" : " released"));
        if (c.held) {
            input->setPointerPressed({640, 40}, false);
        } else {
            input->setPointerReleased({640, 40});
        }
        // A frame without length lets the new pointer state in. The field of view is set after it,
        // so the 0.1 s frame alone accounts for the change.
        world.advance(0);
        camera->fieldOfView = c.fov;
        world.advance(0.1);
        EXPECT_NEAR(camera->fieldOfView, c.after, 1e-4);
    }
    // Held on, the view settles at 58; let go, it comes back to 60.
    input->setPointerPressed({640, 40}, false);
    // A hundred steps that each leave nine tenths of the distance shrink a gap of 2 to about
    // 0.00005, well within the tolerance of 0.01.
    run(10, 0.1);
    EXPECT_NEAR(camera->fieldOfView, 58, 0.01);
    input->setPointerReleased({640, 40});
    run(10, 0.1);
    EXPECT_NEAR(camera->fieldOfView, 60, 0.01);
}

TEST_F(MenuWorld, RobotModelPerformsItsMoveEachTimeItIsShown) {
    struct Case {
        InAppRobot_Controller::Player move;
        std::vector<std::pair<double, std::string>> states; // time after start, state entered
        double particlesAt;
    };
    // In both cases the particles follow the last state by 3.3 s: 2 + 3.3 = 5.3 and 4 + 3.3 = 7.3.
    const Case cases[] = {
        {InAppRobot_Controller::PlayerAnim1, {{2, "Combo_02"}}, 5.3},
        {InAppRobot_Controller::PlayerAnim2, {{2, "Fight540RoundHouse"}, {4, "Combo_02"}}, 7.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        auto& model = world.createObject("Robot");
        auto& anim = model.addComponent<rc::Animator>();
        anim.states = {
            {"Idle", 1, true}, {"Fight540RoundHouse", 10, false}, {"Combo_02", 10, false}};
        auto& particles = world.createObject("Power").addComponent<rc::ParticleSystem>();
        particles.playOnAwake = false;
        auto& sound = world.createObject("Whoosh").addComponent<rc::AudioSource>();
        sound.playOnAwake = false;
        sound.clip.name = "whoosh";
        auto& robot = model.addComponent<InAppRobot_Controller>();
        robot._player = c.move;
        robot.power_particel = &particles;
        robot.robotActive_Sound = &sound;

        // The first pass covers the component's start and the second a hide and show, which must
        // run the whole sequence again from time zero.
        for (int showing = 0; showing < 2; ++showing) {
            events.clear();
            // The previous pass left the particles playing, which would hide a missing restart and
            // fail the check just before their mark.
            particles.stop();
            if (showing == 1) {
                model.setActive(false);
                model.setActive(true);
            }
            world.advance(0); // the start (first showing)
            // Stops 0.1 s short of the first move, where the sound must not have played yet.
            run(1.9, 0.1);
            EXPECT_EQ(count("sound", "clip", "whoosh"), 0);
            double t = 1.9;
            for (const auto& [at, state] : c.states) {
                // Checks 0.05 s after each mark, so the first run is 2.05 - 1.9 = 0.15 s, three
                // frames.
                run(at + 0.05 - t, 0.05);
                t = at + 0.05;
                EXPECT_EQ(anim.currentState(), state) << "at " << at;
            }
            // Still one sound for the variant with two moves, so the second move adds none.
            EXPECT_EQ(count("sound", "clip", "whoosh"), 1);
            // Approaches the particle mark from below: for 5.3 the runs end at 5.2, where nothing
            // may play, and then at 5.35, where it must.
            run(c.particlesAt - 0.1 - t, 0.05);
            EXPECT_FALSE(particles.isPlaying());
            run(0.15, 0.05);
            EXPECT_TRUE(particles.isPlaying());
        }
        world.destroy(model);
        // Gives the destruction a frame, so the old robot is gone before the next case creates its
        // own.
        world.advance(0);
    }
}

TEST_F(MenuWorld, TitleRobotsTakeTurnsAfterSevenSeconds) {
    std::vector<rc::GameObject*> robots;
    scene("MainMenu", [&](std::vector<rc::GameObject*>& roots) {
        auto& root = staged("Display");
        roots.push_back(&root);
        auto& display = root.addComponent<MianMenuRobotController>();
        display._player.clear();
        for (int i = 0; i < 3; ++i) {
            // The list is not cleared first, which works because this test loads the scene once.
            robots.push_back(&staged("Robot" + std::to_string(i), &root));
            display._player.push_back(robots.back());
        }
    });
    // This first frame lasts 0.1 s and counts towards the first change, which is why t starts at
    // 0.1 below.
    enter("MainMenu", 0.1);
    auto showing = [&] {
        int s = -1;
        for (std::size_t i = 0; i < robots.size(); ++i) {
            if (robots[i]->activeSelf()) {
                EXPECT_EQ(s, -1);
                s = int(i);
            }
        }
        return s;
    };
    // Checked between changes: a 0.1 s frame may land on either side of each mark.
    const std::pair<double, int> steps[] = {{6.8, -1}, {7.2, 0},  {14.9, 0},
                                            {15.3, 1}, {23.4, 2}, {31.5, 0}};
    double t = 0.1;
    for (auto [at, expected] : steps) {
        run(at - t, 0.1);
        t = at;
        EXPECT_EQ(showing(), expected) << "at " << at << " s";
    }
}

} // namespace
} // namespace menus::test
