// The tanks of the later levels, played: the player's missiles find a driving tank and wear
// its hit points down until it blows up.

#include "tests/play/PlayGame.h"

#include "game/missiles/HitPoint.h"

#include <functional>
#include <string>

namespace {

using play::PlayGame;

struct Launcher {
    const char* name;
    std::function<void(PlayGame&)> fire;
};

TEST(TanksPlay, ATankDiesToThePlayersMissiles) {
    const Launcher launchers[] = {
        {"the robot's launcher (Fire1)", [](PlayGame& game) { game.press("Fire1"); }},
        {"the missile button",
         [](PlayGame& game) { game.click("HUD/Mobile_Buttons/Missile_Btn"); }},
    };
    for (const Launcher& launcher : launchers) {
        SCOPED_TRACE(launcher.name);
        PlayGame game(4);
        ASSERT_TRUE(game);
        rc::GameObject* tank = game.find("Level4/Tank1");
        ASSERT_NE(tank, nullptr);
        const rc::Ref<rc::GameObject> alive(tank);
        const auto* points = tank->getComponent<Missiles::HitPoint>();
        ASSERT_NE(points, nullptr);

        // Shot after shot from 12 m behind the driving tank, on its far side from the soldiers,
        // so that it is the nearest target.
        rc::Vec3 last = tank->transform().position();
        int shots = 0;
        for (; shots < 8 && alive; ++shots) {
            last = tank->transform().position();
            game.placeRobot(last + rc::Vec3{0, 0, 12}, last);
            launcher.fire(game);
            game.runUntil([&] { return !alive; }, 0.6);
        }
        EXPECT_FALSE(alive) << "hit points left: " << (alive ? points->CurrentPoint : 0)
                            << " after " << shots << " missiles";
        // 40 hit points, 10 a missile: four hits, a miss or two allowed.
        EXPECT_LE(shots, 6);
        rc::GameObject* blast = game.world().find("BigExplosion");
        ASSERT_NE(blast, nullptr) << "no explosion where the tank died";
        EXPECT_LT(rc::distance(blast->transform().position(), last), 3.0f);
    }
}

} // namespace
