#include "PackagesFixture.h"

#include "platform/packages/EnemyAI.h"
#include "platform/packages/MeleeManager.h"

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
    auto& close = enemyAt({0, 0, 1});
    auto& farther = enemyAt({0.5f, 0, 2.5f});
    auto& behind = enemyAt({0, 0, -1});
    frames(1);

    melee->attack();
    EXPECT_EQ(melee->lastHitCount(), 1);
    EXPECT_FLOAT_EQ(close.currentHealth, 95);
    EXPECT_FLOAT_EQ(farther.currentHealth, 100) << "beyond the fist's reach";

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

    enemy.setCurrentHealth(0);
    seconds(0.6);
    melee->attack();
    EXPECT_EQ(melee->lastHitCount(), 0);
    EXPECT_FLOAT_EQ(enemy.currentHealth, 0);
}

} // namespace
} // namespace rc::test
