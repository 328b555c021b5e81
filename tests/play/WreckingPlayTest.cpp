// Wrecking the city, played: blast points, props and traffic cars, each doing what it is
// there for when the player gets at it the way a player does (the burning bus is put out in
// the powers' play test, with the snow spray).

#include "tests/play/PlayGame.h"

#include "game/state/vGameController.h"
#include "game/world/DestroyProps.h"
#include "platform/packages/TrafficSpawner.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace {

using play::PlayGame;

// The live objects with this name within reach of a point.
int countNear(rc::World& world, const std::string& name, rc::Vec3 at, float reach) {
    int n = 0;
    for (rc::GameObject* root : world.roots()) {
        n += root->name() == name && !root->isDestroying() &&
             rc::distance(root->transform().position(), at) < reach;
    }
    return n;
}

TEST(WreckingPlay, ABlastPointBlowsUpItsBarrelsForAllToSeeAndHear) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    rc::GameObject* point = game.find("BlastPoint0");
    ASSERT_NE(point, nullptr);
    const rc::Vec3 at = point->transform().position();
    std::vector<rc::Ref<rc::GameObject>> barrels;
    for (rc::Transform* child : point->transform().children()) {
        if (child->gameObject().name() == "Barrel") {
            barrels.emplace_back(&child->gameObject());
        }
    }
    ASSERT_EQ(barrels.size(), 3u);

    // Into the trigger, 4 m across round the point.
    game.placeRobot(at + rc::Vec3{0, 0, -8}, at);
    ASSERT_TRUE(game.walkTo(at, 4, 1.5f));
    EXPECT_TRUE(std::none_of(barrels.begin(), barrels.end(), [](const auto& b) { return bool(b); }))
        << "the barrels stand";
    game.run(0.1);
    EXPECT_EQ(countNear(game.world(), "Debris", at, 5), 3);

    rc::GameObject* blast = game.world().findPath("BlastPoint0/Blast");
    ASSERT_NE(blast, nullptr) << "the blast went with the trigger";
    const auto* effect = blast->getComponent<rc::ParticleSystem>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isPlaying() && !effect->particles().empty()) << "no blast to see";
    EXPECT_TRUE(game.heard().playing("big_explosion")) << "no blast to hear";
}

// A prop stands fixed until something hits it hard: a ram from any form of the player's
// knocks it loose for 50 coins and mission points, with the "+50" popup, and it is gone
// 5 s later.
TEST(WreckingPlay, EveryFormOfThePlayerRamsAPropLoose) {
    for (const PlayGame::Ram way :
         {PlayGame::Ram::Robot, PlayGame::Ram::Bike, PlayGame::Ram::UFO}) {
        SCOPED_TRACE(PlayGame::name(way));
        PlayGame game(1);
        ASSERT_TRUE(game);
        rc::GameObject* prop = game.find("Bin0");
        ASSERT_NE(prop, nullptr);
        const rc::Ref<rc::GameObject> standing(prop);
        const auto* props = prop->getComponent<DestroyProps>();
        const rc::Vec3 at = prop->transform().position();
        const int coins = game.engine().prefs().getInt("Score", 0);

        const auto target = [&] { return at; };
        // From the open ground north of it (south of it stands a block).
        EXPECT_TRUE(game.ram(way, at + rc::Vec3{0, 0, 12}, target, 4)) << "never got there";
        if (!props->isDestroyed) {
            ADD_FAILURE() << "the prop stands";
            continue;
        }
        EXPECT_EQ(game.engine().prefs().getInt("Score", 0), coins + 50);
        EXPECT_EQ(vGameController::instance->missionPoint_count, 50);
        ASSERT_TRUE(game.shown("HUD/KillReward"));
        EXPECT_EQ(game.find("HUD/KillReward")->getComponent<rc::Text>()->text, "+50");
        game.run(5.1);
        EXPECT_FALSE(standing) << "the loose prop is still there after 5 s";
    }
}

// A traffic car shot by the robot is wrecked: the car goes at once, a wreck and a blast stand in
// its place for 4 s (with the blast's sound), and it pays 150 coins, or costs 100 for a police
// car.
TEST(WreckingPlay, TrafficCarsShotAreWreckedForTheirAward) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    auto* traffic = game.find("TrafficSpawner")->getComponent<rc::TrafficSpawner>();
    ASSERT_NE(traffic, nullptr);
    bool police = false, other = false;
    for (int tries = 0; tries < 30 && !(police && other); ++tries) {
        game.run(1);
        // A copy: the spawner's list changes as the game plays on below.
        const std::vector<rc::Ref<rc::GameObject>> cars = traffic->cars();
        for (const rc::Ref<rc::GameObject>& car : cars) {
            if (!car || (car->compareTag("PoliceCar") ? police : other)) {
                continue;
            }
            const bool isPolice = car->compareTag("PoliceCar");
            SCOPED_TRACE(car->name());
            const int coins = game.engine().prefs().getInt("Score", 0);
            const int points = vGameController::instance->missionPoint_count;
            rc::GameObject* wrecked = car.get();
            // Six metres to the side of its lane, shooting across it as it comes by.
            const rc::Vec3 ahead = car->transform().position() + car->transform().forward() * 8.0f;
            game.placeRobot(ahead + rc::cross(rc::Vec3::up(), car->transform().forward()) * 6.0f,
                            ahead);
            const bool hit = game.runUntil(
                [&] {
                    if (!wrecked->activeInHierarchy()) {
                        return true;
                    }
                    game.click("HUD/Mobile_Buttons/Fire_Btn");
                    return false;
                },
                3);
            if (!hit) {
                continue; // the car turned off; the next one
            }
            const rc::Vec3 at = wrecked->transform().position();
            const int award = isPolice ? -100 : 150;
            EXPECT_EQ(game.engine().prefs().getInt("Score", 0), coins + award);
            EXPECT_EQ(vGameController::instance->missionPoint_count, points + award);
            EXPECT_EQ(countNear(game.world(), "CarWreck", at, 3), 1);
            EXPECT_EQ(countNear(game.world(), "BigExplosion", at, 3), 1);
            EXPECT_TRUE(game.heard().playing("big_explosion"));
            game.run(4.1);
            EXPECT_EQ(countNear(game.world(), "CarWreck", at, 3), 0);
            (isPolice ? police : other) = true;
            break;
        }
    }
    EXPECT_TRUE(police) << "no police car wrecked";
    EXPECT_TRUE(other) << "no other car wrecked";
}

} // namespace
