// The game's glue around the enemy AI: the kill rule, missile damage and its reward, death
// icon and remains, bonus drops, the spawner, reveal zones, cage keys, police, bike contact
// damage and the explosions' damage.

#include "WorldFixture.h"

#include "game/world/AreaDamage.h"
#include "game/world/BigEnemyActivation.h"
#include "game/world/BikeHealthDecrease.h"
#include "game/world/Bonus_for_Player.h"
#include "game/world/EnemySpwanManager.h"
#include "game/world/Key_Active.h"
#include "game/world/PoliceShooting.h"
#include "game/world/dec_health.h"
#include "game/world/destroy_enemy.h"
#include "game/world/story_can_enem_contr.h"
#include "platform/anim/Animator.h"
#include "platform/packages/EnemyAI.h"
#include "platform/packages/MinimapMarker.h"

namespace world_test {
namespace {

// Plays out the life and death of enemies and the objects that react to them, then checks the
// shared kill count, coins, popup, health and trace events. An enemy is a root with the AI and its
// death component, plus a child hit box that takes missile damage. Damage only changes the AI's
// health; a later step notices the death, counts it, shows the icon and removes the body after a
// delay. The kill count and the bonus latch are shared between enemies, so the tests check that
// repeated or simultaneous events count once. The tests that read the kill count rely on it
// starting at zero.
class EnemyGlue : public WorldScene {
protected:
    void SetUp() override {
        missionController();
        auto& hitSound = object("HitSound", {}, "EnemyGotHit_Sound");
        sound(hitSound, "enemy_hit");
    }

    // An enemy with the game's components; its missile trigger is a child object.
    rc::EnemyAI& enemy(const std::string& name, rc::Vec3 at, int health = 100) {
        // Health and components are set before the commit, and the caller must still advance a
        // frame before touching the enemy's health, as it then starts full at maxHealth.
        auto& e = world.stageObject(name);
        e.transform().setPosition(at);
        auto& ai = e.addComponent<rc::EnemyAI>();
        ai.maxHealth = health;
        e.addComponent<destroy_enemy>();
        auto& hitBox = world.stageObject("HitBox", &e.transform());
        triggerBox(hitBox);
        hitBox.addComponent<dec_health>();
        world.commit(e);
        return ai;
    }

    // An explosion that hurts one side: 10 at its centre, nothing from 4 m on.
    void blast(AreaDamage::Side side, rc::Vec3 at) {
        auto& b = world.stageObject("Blast");
        b.transform().setPosition(at);
        auto& damage = b.addComponent<AreaDamage>();
        // The damage falls off in a straight line, 10 * (1 - distance / 4): 10 at the centre, 7.5
        // at 1 m, 5 at 2 m, 2.5 at 3 m. The frame at the end is when it is dealt.
        damage.damage = 10;
        damage.radius = 4;
        damage.hurts = side;
        world.commit(b);
        world.advance(kFrame);
    }

    // Adds up comparisons, each worth 0 or 1. Victim and source must both match, so damage from
    // anything but the test's blast is left out.
    int hurts(const std::string& object) const {
        int n = 0;
        for (const rc::TraceEvent& e : events) {
            n += e.kind == "hurt" && e.text("object") == object && e.text("by") == "Blast";
        }
        return n;
    }
};

// The count is tied to the death being noticed, not to health being written. Setting an already
// dead enemy to -10 must therefore not count a second time.
TEST_F(EnemyGlue, MeleeDeathCountsOnceAtTheNextPhysicsStepAndPaysNoReward) {
    rc::EnemyAI& ai = enemy("Soldier", {0, 0, 0});
    world.advance(kFrame);
    ai.setCurrentHealth(0); // the player's melee, through the package
    EXPECT_EQ(EnemyShared::kill, 0) << "counted by the health step, not by the setter";
    world.advance(rc::kPhysicsStep);
    EXPECT_EQ(EnemyShared::kill, 1);
    EXPECT_TRUE(ai.check_death);
    ai.setCurrentHealth(-10);
    frames(1.0);
    EXPECT_EQ(EnemyShared::kill, 1);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(gc->missionPoint_count, 0);
    EXPECT_FALSE(popup->activeSelf()) << "no \"+200\" without a missile";
    EXPECT_TRUE(deathIcon->activeSelf());
    // 1.0 + 1.1 = 2.1 s, just past the 2 s after which the body goes.
    frames(1.1);
    EXPECT_EQ(world.find("Soldier"), nullptr) << "removed 2 s after the death was seen";
}

// Health runs 5, 2, -1, -4 and is not held at zero. The second hit kills and pays 200; the third
// still costs 3 and sounds, but pays nothing.
TEST_F(EnemyGlue, MissileHitsCostThreeAndTheKillingHitPaysOnce) {
    rc::EnemyAI& ai = enemy("Soldier", {0, 0, 0}, 5);
    rc::GameObject& missile = visitor("Missile", "Missile");
    world.advance(kFrame);
    for (int hit = 1; hit <= 3; ++hit) {
        moveTo(missile, {0, 0, 0});
        world.advance(rc::kPhysicsStep);
        // The missile has to leave the hit box and come back, because a trigger reports an entry
        // and not a continued stay.
        moveTo(missile, {0, 0, -50});
        world.advance(rc::kPhysicsStep);
        EXPECT_FLOAT_EQ(ai.currentHealth, 5.0f - 3.0f * static_cast<float>(hit)) << "hit " << hit;
    }
    EXPECT_EQ(coins(), 200) << "paid by the hit that found the enemy dead, not by the later one";
    EXPECT_EQ(gc->missionPoint_count, 200);
    EXPECT_EQ(EnemyShared::kill, 1);
    EXPECT_EQ(sounds("enemy_hit"), 3);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(popupText(), "+200");
    frames(1.5);
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(EnemyGlue, OneBonusDropForTwoDeathsTwoSecondsAfterTheFirst) {
    int drops = 0;
    rc::EnemyAI& first = enemy("First", {0, 0, 0});
    rc::EnemyAI& second = enemy("Second", {10, 0, 0});
    for (rc::EnemyAI* ai : {&first, &second}) {
        // Both enemies drop from templates that share one counter, so drops holds the total for
        // the pair.
        ai->gameObject().addComponent<Bonus_for_Player>().bonus_thing = prefab("Coin", &drops);
    }
    world.advance(kFrame);
    first.setCurrentHealth(0);
    world.advance(kFrame);
    // The delay runs from the frame in which the death was noticed, so the clock is read after
    // that frame and not when the health was set.
    const double firstSeen = world.time();
    frames(0.5);
    second.setCurrentHealth(0);
    // Stops 0.05 s short of the deadline; the 0.1 s that follows crosses it, so the drop must fall
    // between about 1.95 and 2.05 s.
    while (world.time() < firstSeen + 2 - 0.05) {
        world.advance(kFrame);
    }
    EXPECT_EQ(drops, 0);
    frames(0.1);
    ASSERT_EQ(drops, 1);
    // The first enemy stood at the origin and the second at x = 10, so the position shows who
    // dropped the coin. It appears 0.5 above the ground point.
    EXPECT_TRUE(rc::nearlyEqual(world.find("Coin")->transform().position(), {0, 0.5f, 0}));
    // The second death came about half a second after the first, so a drop of its own would fall
    // due well within these 3 s.
    frames(3);
    EXPECT_EQ(drops, 1) << "the shared latch holds the second drop back";
}

TEST_F(EnemyGlue, SpawnerGivesTheMaximumHealthAndOptionallyThePatrolArea) {
    auto& templateArea = object("TemplateArea").addComponent<rc::WaypointArea>();
    auto& ownArea = object("OwnArea").addComponent<rc::WaypointArea>();
    auto enemyPrefab = rc::makeTemplate("Enemy", [&](rc::World& w) {
        auto& root = w.stageObject("Enemy");
        auto& body = w.stageObject("Body", &root.transform());
        // The AI sits on a child of the spawned root, so the spawner has to search below the root
        // to fill enemyController.
        body.addComponent<rc::EnemyAI>().waypointArea = &templateArea;
        return &root;
    });
    // Without an area of its own the spawner must leave the one from the template alone; with one
    // it must replace it.
    for (bool withArea : {false, true}) {
        auto& point = world.stageObject("SpawnPoint");
        point.transform().setPosition({3, 0, 4});
        auto& spawner = point.addComponent<EnemySpwanManager>();
        spawner.enemyPrefab = enemyPrefab;
        spawner.enemyHealth = 250;
        if (withArea) {
            spawner.vWaypointArea = &ownArea;
        }
        world.commit(point);
        world.advance(kFrame);
        ASSERT_TRUE(spawner.enemyController) << withArea;
        rc::EnemyAI& ai = *spawner.enemyController;
        EXPECT_EQ(ai.maxHealth, 250);
        EXPECT_FLOAT_EQ(ai.currentHealth, 250.0f) << "starts full at the configured maximum";
        EXPECT_EQ(ai.waypointArea.get(), withArea ? &ownArea : &templateArea);
        EXPECT_TRUE(rc::nearlyEqual(ai.transform().position(), {3, 0, 4}));
    }
}

TEST_F(EnemyGlue, RevealZonesAnswerTheirPlayerTags) {
    auto& hiddenBig = object("BigEnemy");
    auto& hiddenGroup = object("EnemyGroup");
    auto& bigZone = world.stageObject("BigZone");
    triggerBox(bigZone);
    bigZone.addComponent<BigEnemyActivation>().BigEnemy = &hiddenBig;
    auto& objective = world.stageObject("Objective");
    // 20 m between the two zones keep a visitor from touching both at once.
    objective.transform().setPosition({20, 0, 0});
    auto& marker = objective.addComponent<rc::MinimapMarker>();
    marker.target = &objective;
    auto& worldZone = world.stageObject("WorldZone", &objective.transform());
    triggerBox(worldZone);
    auto& reveal = worldZone.addComponent<EnetrIntoEnemyWorld>();
    reveal.enemyToActive = &hiddenGroup;
    reveal.soundEffect.name = "alarm";
    world.commit({&bigZone, &objective});
    reveal.ASource = &sound(objective, "");
    world.advance(kFrame);
    // Both targets were created active, so it is the zones that hide them at their start.
    EXPECT_FALSE(hiddenBig.activeSelf());
    EXPECT_FALSE(hiddenGroup.activeSelf());

    rc::GameObject& side = visitor("Side", "Player1");
    // The same "Player1" visitor enters both zones in turn. The first must ignore it, while the
    // second reveals its group, sounds the alarm and drops its marker.
    for (rc::Vec3 at : {rc::Vec3{0, 0, 0}, rc::Vec3{20, 0, 0}}) {
        moveTo(side, at);
        world.advance(rc::kPhysicsStep);
    }
    EXPECT_FALSE(hiddenBig.activeSelf()) << "\"Player1\" does not wake the big enemy";
    EXPECT_TRUE(hiddenGroup.activeSelf());
    EXPECT_EQ(sounds("alarm"), 1);
    EXPECT_TRUE(marker.isRemoved());
    // This zone is switched off after use, whereas the big enemy's zone is destroyed.
    EXPECT_FALSE(worldZone.activeSelf());

    // The side visitor was left in the other zone, so the "Player" object alone can wake the big
    // enemy here.
    rc::GameObject& main = visitor("Main", "Player");
    moveTo(main, {0, 0, 0});
    world.advance(rc::kPhysicsStep);
    EXPECT_TRUE(hiddenBig.activeSelf());
    EXPECT_EQ(world.find("BigZone"), nullptr);
}

TEST_F(EnemyGlue, CageKeyCountsOneKillWithoutACage) {
    auto& objective = world.stageObject("Cage objective");
    auto& marker = objective.addComponent<rc::MinimapMarker>();
    marker.target = &objective;
    // The key is a child of the object that carries the marker, so picking it up has to reach its
    // parent to remove the marker.
    auto& key = world.stageObject("Key", &objective.transform());
    triggerBox(key);
    key.addComponent<Key_Active>();
    world.commit(objective);
    // The player's main object and another of its colliders reach the key in the same step.
    rc::GameObject& main = visitor("Main", "Player");
    rc::GameObject& side = visitor("Side", "Player1");
    world.advance(kFrame);
    moveTo(main, {0.2f, 0, 0});
    // The two visitors stand 0.2 to either side of the key, so both entries fall in one physics
    // step. The key must spend itself on the first, or the kill count would reach 2.
    moveTo(side, {-0.2f, 0, 0});
    world.advance(rc::kPhysicsStep);
    EXPECT_EQ(EnemyShared::kill, 1);
    EXPECT_TRUE(marker.isRemoved());
    EXPECT_EQ(world.find("Key"), nullptr);
}

TEST_F(EnemyGlue, CageKeyOpensTheCageAndCheersTheRobot) {
    auto& cage = object("Cage");
    auto& cageAnim = cage.addComponent<rc::Animator>();
    // The cage's animation is held back by a disabled animator; opening the cage means enabling
    // it.
    cageAnim.setEnabled(false);
    auto& captive = object("Captive");
    auto& captiveAnim = captive.addComponent<rc::Animator>();
    captiveAnim.states = {{"Idle", 1, true}, {"UppercutRight", 1, false}};
    // This key has neither a parent nor a marker, so the pickup must also work without them.
    auto& key = object("Key");
    triggerBox(key);
    auto& k = key.addComponent<Key_Active>();
    k.cage = &cage;
    k.robotInCage = &captive;
    rc::GameObject& main = visitor("Main", "Player");
    world.advance(kFrame);
    moveTo(main, {0, 0, 0});
    world.advance(rc::kPhysicsStep);
    EXPECT_TRUE(cageAnim.enabled());
    EXPECT_EQ(captiveAnim.currentState(), "UppercutRight");
    EXPECT_EQ(EnemyShared::kill, 1);
}

TEST_F(EnemyGlue, PoliceFireOneShotThreeSecondsAfterStart) {
    int shots = 0, flashes = 0;
    auto& muzzle = object("Muzzle", {1, 1.5f, 2});
    // The officer aims east.
    muzzle.transform().setRotation(rc::Quat::euler(0, 90, 0));
    auto& police = world.stageObject("Police");
    auto& anim = police.addComponent<rc::Animator>();
    auto& shooter = police.addComponent<PoliceShooting>();
    shooter.shootPoint = &muzzle;
    shooter.bulletPrefab = prefab("Bullet", &shots);
    shooter.muzzalFlash = prefab("Flash", &flashes);
    // The flag is set before the commit and must reach the animator at the start, with isCrouch on
    // and isStand off.
    shooter.isCrouch = true;
    auto& gun = police.addComponent<rc::AudioSource>();
    gun.playOnAwake = false;
    gun.clip.name = "gunshot";
    world.commit(police);
    world.advance(kFrame);
    EXPECT_TRUE(anim.getBool("isCrouch"));
    EXPECT_FALSE(anim.getBool("isStand"));
    EXPECT_TRUE(world.log().contains("Police"));

    // With the first frame this is still short of 3 s; the 0.2 s below crosses it.
    frames(2.9);
    EXPECT_EQ(shots, 0);
    frames(0.2);
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(flashes, 1);
    EXPECT_EQ(sounds("gunshot"), 1);
    // At the muzzle, turned as it is: the shot flies where the officer aims.
    EXPECT_TRUE(rc::nearlyEqual(world.find("Bullet")->transform().position(), {1, 1.5f, 2}));
    EXPECT_TRUE(rc::nearlyEqual(world.find("Bullet")->transform().rotation(),
                                muzzle.transform().rotation()));
    EXPECT_TRUE(rc::nearlyEqual(world.find("Flash")->transform().rotation(),
                                muzzle.transform().rotation()));
    // The flash and the bullet have separate lives. About 0.7 s after the shot the flash is gone
    // and the bullet remains; a second later the bullet is gone too.
    frames(0.6);
    EXPECT_EQ(live("Flash"), 0);
    EXPECT_EQ(live("Bullet"), 1);
    frames(1.0);
    EXPECT_EQ(live("Bullet"), 0);
    frames(10);
    EXPECT_EQ(shots, 1) << "one shot per officer";
}

TEST_F(EnemyGlue, PoliceWithoutASoundStillShoots) {
    int shots = 0;
    auto& police = world.stageObject("Police");
    // Apart from the bullet nothing is set up: no sound source, no muzzle, no flash and no
    // animator. The shot must still come.
    police.addComponent<PoliceShooting>().bulletPrefab = prefab("Bullet", &shots);
    world.commit(police);
    frames(3.2);
    EXPECT_EQ(shots, 1);
}

TEST_F(EnemyGlue, EveryEnemyTouchingTheBikeCostsFiveHealth) {
    auto& hurt = object("HurtSound");
    auto& hurtSound = sound(hurt, "bike_hit");
    auto& bike = world.stageObject("Bike");
    triggerBox(bike, {3, 2, 3});
    bike.addComponent<BikeHealthDecrease>().bike_Got_Hit_Sound = &hurtSound;
    world.commit(bike);
    // The bike has no health of its own here; contacts are charged to the robot's health.
    auto& health = *robot->getComponent<rc::HealthController>();
    world.advance(kFrame);
    EXPECT_FALSE(painScreen->activeSelf()) << "hidden at mission start";

    std::vector<rc::GameObject*> enemies;
    for (int i = 0; i < 3; ++i) {
        enemies.push_back(&visitor("Enemy" + std::to_string(i), "Enemy"));
    }
    for (int i = 0; i < 3; ++i) {
        // The enemies enter in the same step at x = -0.5, 0 and 0.5. No contact may swallow
        // another: 100 - 3 * 5 = 85, with three sounds.
        moveTo(*enemies[static_cast<std::size_t>(i)], {static_cast<float>(i) * 0.5f - 0.5f, 0, 0});
    }
    world.advance(rc::kPhysicsStep);
    EXPECT_FLOAT_EQ(health.currentHealth, 85.0f);
    EXPECT_EQ(sounds("bike_hit"), 3);
    EXPECT_TRUE(painScreen->activeSelf());

    // Two enemies are still touching the bike when this one leaves, yet the overlay goes. It does
    // not track how many remain.
    moveTo(*enemies[0], {0, 0, -50});
    world.advance(rc::kPhysicsStep);
    EXPECT_FALSE(painScreen->activeSelf()) << "an enemy leaving hides the overlay";

    frames(2.5); // the first contacts' hides have run
    // A fresh contact, 85 - 5 = 80. Without the wait above, a hide left over from the first
    // contacts could cut this overlay short.
    moveTo(*enemies[0], {0, 0, 0});
    world.advance(rc::kPhysicsStep);
    EXPECT_FLOAT_EQ(health.currentHealth, 80.0f);
    frames(1.9);
    EXPECT_TRUE(painScreen->activeSelf());
    frames(0.2);
    EXPECT_FALSE(painScreen->activeSelf()) << "hidden 2 s after the contact";
}

// An explosion of the enemies hurts the player's form in play, the nearest of the player's
// bodies, through the robot's one health, less the farther it bursts; never an enemy.
TEST_F(EnemyGlue, AnEnemyExplosionHurtsThePlayerLessFartherAway) {
    auto& health = *robot->getComponent<rc::HealthController>();
    // The robot is parked far away while its rider is in play at the origin.
    object("ParkedBody", robot->transform().position(), "Player1");
    object("Rider", {0, 1, 0}, "Player1");
    // The bystander stands 1 m from the first burst, near enough to lose 7.5 if the blast did not
    // tell the sides apart.
    rc::EnemyAI& bystander = enemy("Soldier", {1, 1, 0});
    world.advance(kFrame);
    const struct {
        float distance;
        float loss;
    } cases[] = {{0, 10}, {2, 5}, {3, 2.5f}, {4, 0}, {6, 0}};
    for (const auto& c : cases) {
        const float before = health.currentHealth;
        // The burst moves away along z at the rider's own height, so the case's distance is
        // exactly the distance to the rider.
        blast(AreaDamage::Side::Player, {0, 1, c.distance});
        EXPECT_FLOAT_EQ(before - health.currentHealth, c.loss) << c.distance << " m away";
    }
    // Five blasts, three entries: those at 0, 2 and 3 m. At 4 and 6 m no hurt is recorded at all,
    // not even one of zero. The victim named is the robot, although the rider was the body near
    // the blast.
    EXPECT_EQ(hurts("Robot"), 3) << "once a blast, by the blast";
    EXPECT_FLOAT_EQ(bystander.currentHealth, 100.0f);
}

// The player's own explosions hurt the living enemies around, less the farther they stand;
// never the player.
TEST_F(EnemyGlue, ThePlayersExplosionHurtsTheEnemiesAround) {
    auto& health = *robot->getComponent<rc::HealthController>();
    // The player's body is at the very centre of the burst, where damage would be greatest, so
    // unchanged health shows that the side is respected.
    object("Body", {0, 0, 0}, "Player1");
    rc::EnemyAI& near = enemy("Near", {1, 0, 0});
    rc::EnemyAI& farther = enemy("Farther", {0, 0, 3});
    rc::EnemyAI& beyond = enemy("Beyond", {-5, 0, 0});
    rc::EnemyAI& fallen = enemy("Fallen", {0, 0, -1});
    world.advance(kFrame);
    // This enemy lies 1 m from the centre, inside the radius. Its being dead is what keeps it out
    // of the trace.
    fallen.setCurrentHealth(0);
    blast(AreaDamage::Side::Enemies, {0, 0, 0});
    // One metre away costs 10 * (1 - 1/4) = 7.5, and three metres cost 2.5. The enemy at 5 m is
    // out of reach.
    EXPECT_FLOAT_EQ(near.currentHealth, 92.5f);
    EXPECT_FLOAT_EQ(farther.currentHealth, 97.5f);
    EXPECT_FLOAT_EQ(beyond.currentHealth, 100.0f);
    EXPECT_EQ(hurts("Fallen"), 0) << "the dead are not hurt again";
    EXPECT_FLOAT_EQ(health.currentHealth, 100.0f);
}

TEST_F(EnemyGlue, StoryCanvasContinueHidesTheCanvas) {
    auto& canvas = object("StoryCanvas");
    auto& c = object("Controller").addComponent<story_can_enem_contr>();
    c.story_canvas = &canvas;
    // The method is called by its registered name, so the test also fails if that name is missing
    // from the registry.
    ASSERT_TRUE(world.registry().invoke(c, "story_continue"));
    EXPECT_FALSE(canvas.activeSelf());
}

} // namespace
} // namespace world_test
