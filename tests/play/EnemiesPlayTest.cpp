// The enemies of the missions, played: each one killed counts once, a missile kill pays its
// reward, the first death drops a coin bonus, police fire their one shot, zones and story
// panels wake the enemies they hide, cage keys count as kills, and enemies hurt the bike.

#include "tests/play/PlayGame.h"

#include "game/state/SharedState.h"
#include "game/state/vGameController.h"
#include "platform/anim/Animator.h"
#include "platform/packages/ComponentIndex.h"
#include "platform/packages/EnemyAI.h"
#include "platform/packages/HealthController.h"
#include "platform/packages/MinimapMarker.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace {

using play::PlayGame;

int dead(PlayGame& game) {
    int n = 0;
    for (rc::EnemyAI* e : rc::ComponentIndex<rc::EnemyAI>::members(game.world())) {
        n += e->isDead;
    }
    return n;
}

int coinBonuses(PlayGame& game) {
    return static_cast<int>(game.world().findAllWithTag("Bonus").size());
}

// Two soldiers shot down, missile by missile, from where the robot starts: two kills, "+200"
// each in coins and mission points, the death icon, the bodies gone 2 s later, and one coin
// bonus dropped (the first death's: one drop until an enemy with a drop starts again).
TEST(EnemiesPlay, MissileKillsCountOnceAndPayTheirRewardAndTheFirstDropsABonus) {
    PlayGame game(2); // four to kill: two kills do not end the mission
    ASSERT_TRUE(game);
    const int coins = game.engine().prefs().getInt("Score", 0);
    const int bonuses = coinBonuses(game);
    std::vector<rc::Ref<rc::GameObject>> bodies;
    for (int shot = 0; shot < 8 && dead(game) < 2; ++shot) {
        rc::GameObject* soldier = game.find("Level2/Enemies/Soldier1");
        for (rc::EnemyAI* e : rc::ComponentIndex<rc::EnemyAI>::members(game.world())) {
            if (!e->isDead && e->gameObject().name().rfind("Soldier", 0) == 0) {
                soldier = &e->gameObject();
            }
        }
        game.placeRobot(game.robot()->transform().position(), soldier->transform().position());
        game.press("Fire1");
        game.runUntil([&] { return game.world().findAllWithTag("Missile").empty(); }, 3);
    }
    for (rc::EnemyAI* e : rc::ComponentIndex<rc::EnemyAI>::members(game.world())) {
        if (e->isDead) {
            bodies.emplace_back(&e->gameObject());
        }
    }
    ASSERT_EQ(bodies.size(), 2u);
    game.run(0.1);
    EXPECT_EQ(EnemyShared::kill, 2);
    EXPECT_EQ(game.engine().prefs().getInt("Score", 0), coins + 400);
    EXPECT_EQ(vGameController::instance->missionPoint_count, 400);
    EXPECT_TRUE(game.shown("HUD/EnemyDeathIcon"));
    ASSERT_TRUE(game.shown("HUD/KillReward"));
    EXPECT_EQ(game.find("HUD/KillReward")->getComponent<rc::Text>()->text, "+200");

    game.run(2.1);
    EXPECT_EQ(EnemyShared::kill, 2) << "a death counted again";
    for (const auto& body : bodies) {
        EXPECT_FALSE(body) << "a body is still there 2 s after its death";
    }
    ASSERT_EQ(coinBonuses(game), bonuses + 1) << "one drop, the first death's";

    // The drop is there for the taking, once the story the kills brought up is read.
    ASSERT_TRUE(game.runUntil([&] { return game.shown("HUD/StoryPanel/Story_Btn"); }, 10));
    ASSERT_TRUE(game.click("HUD/StoryPanel/Story_Btn"));
    ASSERT_TRUE(game.runUntil([&] { return game.shown("HUD/Mobile_Buttons/JoyStick1"); }, 3));
    rc::GameObject* drop = game.world().findAllWithTag("Bonus").back();
    const int before = game.engine().prefs().getInt("Score", 0);
    ASSERT_TRUE(game.walkTo(drop->transform().position(), 5, 0.8f));
    game.run(1);
    EXPECT_EQ(game.engine().prefs().getInt("Score", 0), before + 100);
}

// Soldiers punched down count as kills like any other, and pay nothing. (On the first level,
// whose soldiers a robot walking in among them outlasts.)
TEST(EnemiesPlay, MeleeKillsCountAndPayNoReward) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    const int coins = game.engine().prefs().getInt("Score", 0);
    rc::GameObject* soldier = game.find("Level1/Enemies/Soldier2");
    ASSERT_NE(soldier, nullptr);
    auto* enemy = soldier->getComponent<rc::EnemyAI>();
    ASSERT_TRUE(game.walkTo(soldier->transform().position(), 4, 1.2f));
    for (int blow = 0; blow < 6 && !enemy->isDead; ++blow) {
        ASSERT_TRUE(game.face(soldier->transform().position()));
        ASSERT_TRUE(game.click("HUD/Mobile_Buttons/Punch_Btn"));
        game.run(0.6);
    }
    ASSERT_TRUE(enemy->isDead) << "the soldier took the blows";
    game.run(0.1);
    EXPECT_EQ(EnemyShared::kill, dead(game)); // a blow fells every soldier in its reach
    EXPECT_EQ(game.engine().prefs().getInt("Score", 0), coins);
}

// A police officer fires one shot, 3 s after the level starts, with its flash and its sound,
// where its gun aims: at the robot waiting in its range, out of the soldiers' sight. The shot
// strikes the robot and hurts it; there is no second one.
TEST(EnemiesPlay, APoliceOfficerFiresOnceThreeSecondsInAndTheShotHurtsTheRobot) {
    PlayGame game(2);
    ASSERT_TRUE(game);
    const rc::Vec3 officer = game.find("Level2/Police")->transform().position();
    game.placeRobot(officer + rc::Vec3{0, 0, 12}, officer);
    const rc::HealthController& health = *game.robot()->getComponent<rc::HealthController>();
    const float full = health.currentHealth;
    double firedAt = -1;
    int shots = 0;
    rc::Ref<rc::GameObject> shot;
    rc::Vec3 from, last;
    bool flash = false, sound = false;
    game.runUntil(
        [&] {
            if (shot) {
                last = shot->transform().position();
            }
            for (rc::GameObject* s : game.rootsNamed("PoliceBullet")) {
                if (s != shot.get()) {
                    shot = s;
                    from = s->transform().position();
                    ++shots;
                    firedAt = game.world().time();
                    flash = game.world().find("MuzzleFlash") != nullptr;
                    sound = game.heard().playing("gunshot");
                }
            }
            return false;
        },
        10);
    EXPECT_EQ(shots, 1);
    EXPECT_NEAR(firedAt, 3.0, 0.1);
    EXPECT_TRUE(flash);
    EXPECT_TRUE(sound);
    EXPECT_FALSE(shot) << "the shot is still there";
    const rc::Vec3 body = game.find("Robo_Titan/Body")->transform().position();
    EXPECT_GT(rc::dot((last - from).normalized(), (body - from).normalized()), 0.99f)
        << "it flew past the robot";
    // It burst on the robot, and that alone hurt it.
    EXPECT_LT(rc::distance(last, body), 1.5f);
    EXPECT_EQ(game.count("hurt", {{"object", "Robo_Titan"}, {"by", "BulletHit"}}), 1);
    EXPECT_EQ(game.count("hurt", {{"object", "Robo_Titan"}}), 1);
    EXPECT_LT(health.currentHealth, full);
    EXPECT_TRUE(game.world().log().contains("Police"));
}

// An enemy is heard before it is seen: the tanks' engines, the patrol car's siren and the
// traffic's engines loop as they drive; and a blow lands with a punch, a soldier's on the robot
// as the robot's on a soldier.
TEST(EnemiesPlay, TanksPoliceCarsAndTrafficAreHeardAndBlowsLandWithAPunch) {
    {
        PlayGame game(4);
        ASSERT_TRUE(game);
        game.run(4); // the traffic comes
        for (const char* loop : {"tank_engine", "siren", "car_engine"}) {
            EXPECT_TRUE(game.heard().playing(loop)) << loop;
        }
    }
    PlayGame game(1);
    ASSERT_TRUE(game);
    const auto punches = [&] { return game.count("sound", {{"clip", "punch"}}); };
    const auto robotsPunches = [&] {
        return game.count("sound", {{"clip", "punch"}, {"object", "RobotPunch"}});
    };
    const auto blowsTaken = [&] {
        int n = 0;
        for (const rc::TraceEvent& e : game.events()) {
            n += e.kind == "hurt" && e.text("object") == "Robo_Titan";
        }
        return n;
    };
    // The soldiers come for the robot standing at the start.
    ASSERT_TRUE(game.runUntil([&] { return blowsTaken() > 0; }, 10)) << "no soldier came";
    EXPECT_EQ(punches(), blowsTaken());
    rc::GameObject* soldier = game.world().findWithTag("Enemy");
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(robotsPunches(), 0);
    ASSERT_TRUE(game.face(soldier->transform().position()));
    ASSERT_TRUE(game.click("HUD/Mobile_Buttons/Punch_Btn"));
    game.run(0.1);
    EXPECT_EQ(robotsPunches(), 1) << "the robot's blow was not heard";
}

struct Zone {
    int level;
    const char* zone;  // the trigger the robot walks into
    const char* wakes; // what it shows
    const char* sound; // what is heard, or null
};

// Walking into a zone wakes what it hides, once: the barricade's enemies, the guard, the big
// enemy, the enemies behind the gate to the enemy world (with its sound).
TEST(EnemiesPlay, ZonesWakeTheEnemiesTheyHide) {
    const Zone zones[] = {
        {1, "Level1/BarricadeTrigger", "Level1/BarricadeEnemies", nullptr},
        {1, "Level1/GuardTrigger", "Level1/Guards", nullptr},
        {3, "Level3/Objective/BigEnemyZone", "Level3/Objective/BigEnemy", nullptr},
        {3, "Level3/Objective/EnemyWorldGate", "Level3/Objective/GateEnemies", "portal"},
    };
    for (const Zone& z : zones) {
        SCOPED_TRACE(z.zone);
        PlayGame game(z.level);
        ASSERT_TRUE(game);
        rc::GameObject* zone = game.find(z.zone);
        ASSERT_NE(zone, nullptr);
        const rc::Vec3 at = zone->transform().position();
        EXPECT_FALSE(game.shown(z.wakes));
        game.placeRobot(at + rc::Vec3{0, 0, -6}, at);
        ASSERT_TRUE(game.walkTo(at, 3, 0.5f));
        EXPECT_TRUE(game.shown(z.wakes)) << "still hidden";
        if (z.sound) {
            EXPECT_TRUE(game.heard().playing(z.sound));
        }
        // Gone, or its trigger off.
        rc::GameObject* spent = game.world().findPath(z.zone);
        const auto* trigger = spent ? spent->getComponent<rc::Collider>() : nullptr;
        EXPECT_FALSE(spent && spent->activeInHierarchy() && trigger && trigger->enabled())
            << "the zone works on";
    }
}

// The story panel comes up at the level's kill count; continuing it releases the story's
// enemies.
TEST(EnemiesPlay, TheStoryReleasesItsEnemiesWhenContinued) {
    PlayGame game(1); // the story comes at two kills
    ASSERT_TRUE(game);
    for (int shot = 0; shot < 8 && EnemyShared::kill < 2; ++shot) {
        game.placeRobot(game.robot()->transform().position(),
                        game.find("Level1/Enemies")->transform().position() + rc::Vec3{0, 0, 14});
        game.press("Fire1");
        game.runUntil([&] { return game.world().findAllWithTag("Missile").empty(); }, 3);
    }
    ASSERT_EQ(EnemyShared::kill, 2);
    ASSERT_TRUE(game.runUntil([&] { return game.shown("HUD/StoryPanel/Story_Btn"); }, 10));
    EXPECT_FALSE(game.shown("Level1/StoryEnemies"));
    ASSERT_TRUE(game.click("HUD/StoryPanel/Story_Btn"));
    game.run(0.2);
    EXPECT_TRUE(game.shown("Level1/StoryEnemies"));
}

// The cage key: taking it counts as a kill, opens the cage, the captive cheers, the key leaves
// the minimap and the panel says so; its OK puts the panel away.
TEST(EnemiesPlay, TheCageKeyFreesTheCaptiveAndCountsAsAKill) {
    PlayGame game(2);
    ASSERT_TRUE(game);
    rc::GameObject* key = game.find("Level2/Objective/CageKey");
    ASSERT_NE(key, nullptr);
    const rc::Ref<rc::GameObject> there(key);
    const rc::Vec3 at = key->transform().position();
    auto* marker = game.find("Level2/Objective")->getComponent<rc::MinimapMarker>();
    ASSERT_TRUE(marker && marker->target);

    game.placeRobot(at + rc::Vec3{0, 0, -6}, at);
    ASSERT_TRUE(game.walkTo(at, 3, 0.5f));
    game.run(0.1);
    EXPECT_EQ(EnemyShared::kill, 1);
    EXPECT_FALSE(there);
    EXPECT_TRUE(game.find("Level2/Objective/Cage")->getComponent<rc::Animator>()->enabled());
    EXPECT_EQ(
        game.find("Level2/Objective/CaptiveRobot")->getComponent<rc::Animator>()->currentState(),
        "UppercutRight");
    EXPECT_FALSE(marker->target);
    ASSERT_TRUE(game.shown("HUD/CagePanel"));
    ASSERT_TRUE(game.click("HUD/CagePanel/Cage_Btn"));
    EXPECT_FALSE(game.shown("HUD/CagePanel"));

    // Back over the place: nothing more to take.
    game.walkTo(at + rc::Vec3{0, 0, -6}, 3);
    game.walkTo(at, 3);
    EXPECT_EQ(EnemyShared::kill, 1);
}

// Every enemy the bike runs into costs the robot 5 health, with the pain overlay and the hit
// sound; the overlay goes again.
TEST(EnemiesPlay, AnEnemyHurtsTheRobotOnTheBike) {
    PlayGame game(1);
    ASSERT_TRUE(game);
    auto* health = game.robot()->getComponent<rc::HealthController>();
    rc::GameObject* soldier = game.find("Level1/Enemies/Soldier2");
    ASSERT_TRUE(health && soldier);
    const float before = health->currentHealth;
    const auto at = [&] { return soldier->transform().position(); };
    ASSERT_TRUE(game.ram(PlayGame::Ram::Bike, at() + rc::Vec3{0, 0, -20}, at, 5));
    game.run(0.05);
    EXPECT_FLOAT_EQ(health->currentHealth, before - 5);
    EXPECT_TRUE(game.shown("HUD/BikePain"));
    EXPECT_TRUE(game.heard().playing("bike_hit"));
    game.run(2.1);
    EXPECT_FALSE(game.shown("HUD/BikePain"));
}

} // namespace
