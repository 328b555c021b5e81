/*
 * Checks melee attacks on two levels. The fixture gives a hero a fist and a sword, then compares
 * enemies' health after direct calls to attack(), letting time pass between blows because the
 * cooldown refuses early ones. The strike test builds its own world with physics instead, and
 * follows the weapon's collider as it is switched on for a blow and off again, counting trigger
 * entries on a car.
 */
#include "PackagesFixture.h"

#include "platform/packages/EnemyAI.h"
#include "platform/packages/MeleeManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rc::test {
namespace {

class MeleeTest : public PackagesTest {
protected:
    void SetUp() override {
        PackagesTest::SetUp();
        GameObject& hero = spawn("hero", {0, 0, 0}, "Player"); // faces +Z
        melee = &hero.addComponent<MeleeManager>();
        melee->fistDamage = 5;
        melee->fistReach = 1.5f;
        melee->attackCooldown = 0.5f;
        GameObject& sword = spawn("sword", {}, "Weapon", &hero.transform());
        weapon = &sword.addComponent<MeleeWeapon>();
        weapon->damage = 30;
        weapon->reach = 3;
    }
    EnemyAI& enemyAt(Vec3 p) {
        auto& e = spawn("enemy", p).addComponent<EnemyAI>();
        e.perceptionRadius = 0; // stand still
        return e;
    }

    MeleeManager* melee = nullptr;
    MeleeWeapon* weapon = nullptr;
};

TEST_F(MeleeTest, HitsEnemiesInReachInFrontWithTheFistOrTheShownWeapon) {
    // All three start at the 100 health the later checks count from. The distances are 1, about
    // 2.55 and 1, so against reaches of 1.5 and 3 the second enemy separates fist from sword, and
    // the third can be spared by direction alone.
    auto& close = enemyAt({0, 0, 1});
    auto& farther = enemyAt({0.5f, 0, 2.5f});
    auto& behind = enemyAt({0, 0, -1});
    frames(1);

    melee->attack();
    EXPECT_EQ(melee->lastHitCount(), 1);
    EXPECT_FLOAT_EQ(close.currentHealth, 95);
    EXPECT_FLOAT_EQ(farther.currentHealth, 100) << "beyond the fist's reach";

    // Longer than the 0.5 s cooldown, so the next attack is accepted. The sword then takes 30 from
    // both enemies in front: 95 to 65 and 100 to 70.
    seconds(0.6);
    melee->rightWeapon = weapon;
    melee->attack();
    EXPECT_EQ(melee->lastHitCount(), 2);
    EXPECT_FLOAT_EQ(close.currentHealth, 65);
    EXPECT_FLOAT_EQ(farther.currentHealth, 70);
    EXPECT_FLOAT_EQ(behind.currentHealth, 100) << "behind the attacker";

    seconds(0.6);
    weapon->gameObject().setActive(false); // dropped: the model is hidden, the reference stays
    melee->attack();
    EXPECT_FLOAT_EQ(close.currentHealth, 60) << "a hidden weapon strikes like the fist";
    EXPECT_FLOAT_EQ(farther.currentHealth, 70);
}

TEST_F(MeleeTest, RefusesAttacksWithinTheCooldownAndSparesTheDead) {
    auto& enemy = enemyAt({0, 0, 1});
    frames(1);
    melee->attack();
    seconds(0.2);
    melee->attack();
    EXPECT_EQ(melee->lastHitCount(), 0);
    EXPECT_FLOAT_EQ(enemy.currentHealth, 95);

    // By the next attack 0.8 s have passed since the accepted blow, so the zero hit count comes
    // from the enemy being dead and not from the cooldown.
    enemy.setCurrentHealth(0);
    seconds(0.6);
    melee->attack();
    EXPECT_EQ(melee->lastHitCount(), 0);
    EXPECT_FLOAT_EQ(enemy.currentHealth, 0);
}

// Counts what enters its trigger, as a car beaten by blows does.
class BlowCounter : public Behaviour {
public:
    // Grows on entry alone; a blade that stays inside the trigger adds nothing until it has left
    // and come in again.
    int blows = 0;
    void onTriggerEnter(Collider& /*other*/) override { ++blows; }
};

TEST(MeleeStrike, EachBlowSwingsTheWeaponIntoWhatItReachesAfresh) {
    World world;
    world.log().setEcho(false);
    world.addSystem<PhysicsWorld>(world);
    GameObject& hero = world.createObject("hero");
    hero.addComponent<Rigidbody>().setKinematic(true); // as the robot's body
    auto& melee = hero.addComponent<MeleeManager>();
    melee.attackCooldown = 0.5f;
    melee.strikeSeconds = 0.2f;
    GameObject& sword = world.createObject("sword", &hero.transform());
    sword.transform().setLocalPosition({0, 1, 1});
    melee.rightWeapon = &sword.addComponent<MeleeWeapon>();
    auto& blade = sword.addComponent<BoxCollider>();
    blade.isTrigger = true;
    GameObject& car = world.createObject("car");
    car.transform().setPosition({0, 1, 1.5f}); // the blade rests inside it
    auto& counter = car.addComponent<BlowCounter>();
    auto& body = car.addComponent<BoxCollider>();
    body.isTrigger = true;
    body.size = {2, 2, 2};
    auto run = [&](double s) {
        for (int i = 0; i < static_cast<int>(s / kPhysicsStep + 0.5); ++i) world.advance(kPhysicsStep);
    };
    run(0.5);
    EXPECT_FALSE(blade.enabled()) << "between blows the blade touches nothing";
    EXPECT_EQ(counter.blows, 0);
    // The blade never moves out of the car, so a second entry can come about only by its collider
    // going off and on. Each round lasts 0.6 s: the check at 0.1 s falls within the 0.2 s strike,
    // and the end lies past both the strike and the 0.5 s cooldown, which lets the next attack
    // through.
    for (int blow = 1; blow <= 3; ++blow) {
        melee.attack();
        run(0.1);
        EXPECT_TRUE(blade.enabled());
        run(0.5);
        EXPECT_FALSE(blade.enabled()) << "the blow is over after strikeSeconds";
        EXPECT_EQ(counter.blows, blow);
    }
}

} // namespace
} // namespace rc::test
