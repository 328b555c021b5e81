/*
 * Checks the player's powers from press to finish: button recharges, the fire ball's launch and
 * lifetime, and the pickups and zones that switch buttons and weapons. Tests wire the components'
 * public fields, run simulated time in 1/60 s frames, then read back button state, live objects by
 * name and the sound trace. The Powers and FireBall fixtures run one frame after wiring, so
 * startup work is done before a test presses anything. Zone tests either move a kinematic visitor
 * into a trigger volume or call the contact hook directly. Timing checks usually come in pairs,
 * one just before a deadline and one at or just past it.
 */
#include "PlayerFixture.h"

#include "game/player/DamageZone.h"
#include "game/player/PowerPickups.h"
#include "game/player/Power_Handler.h"
#include "game/player/PowersController.h"
#include "game/player/move_FireBall.h"
#include "platform/packages/EnemyAI.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace player_test {
namespace {

class Powers : public PlayerScene {
protected:
    // Non-owning: the component lives on the HUD object in the world, and SetUp fills this in
    // again for each test.
    PowersController* powers = nullptr;

    // A recharge shows in two places, the Button's interactable flag and the Image's fill amount.
    // Both components must therefore be present, since ready() and fill() dereference them without
    // a check.
    rc::GameObject& powerButton(const std::string& name) {
        auto& b = object(name);
        b.addComponent<rc::Button>();
        b.addComponent<rc::Image>().fillMethod = rc::FillMethod::Radial360;
        return b;
    }
    static bool ready(const rc::ObjectRef& b) {
        return b->getComponent<rc::Button>()->interactable;
    }
    static float fill(const rc::ObjectRef& b) { return b->getComponent<rc::Image>()->fillAmount(); }

    // The buttons and sounds are assigned before the frame is advanced, so the controller has them
    // when it first runs. Each sound has its own clip name, which is how the tests tell the three
    // powers apart in the trace.
    void SetUp() override {
        powers = &object("HUD").addComponent<PowersController>();
        powers->FireBallButton = &powerButton("FireBallButton");
        powers->FireButton = &powerButton("FireButton");
        powers->MegicSpellButton = &powerButton("MegicSpellButton");
        powers->Sound_FireBall = &sound(object("S1"), "fireball");
        powers->Sound_Fire = &sound(object("S2"), "flame");
        powers->Sound_Spell = &sound(object("S3"), "spell");
        world.advance(kFrame);
    }
};

// The fill grows by 0.2 per second, so at 4.95 s it would stand at 0.99. The end of the recharge
// sets it to exactly 1 and makes the button usable in the same frame.
TEST_F(Powers, RechargeRunsFromEmptyToFullIn495Seconds) {
    powers->FireBall_Power();
    EXPECT_FALSE(ready(powers->FireBallButton));
    EXPECT_FLOAT_EQ(fill(powers->FireBallButton), 0);
    EXPECT_EQ(sounds("fireball"), 1);

    frames(1);
    EXPECT_NEAR(fill(powers->FireBallButton), 0.2, 1e-4);
    EXPECT_FALSE(ready(powers->FireBallButton));
    // 4.95 s is 297 frames. The first second ran 60 and this runs 236, which leaves the 297th to
    // the single advance below.
    frames(3.95 - kFrame); // one frame before 4.95 s
    EXPECT_FALSE(ready(powers->FireBallButton));
    EXPECT_LT(fill(powers->FireBallButton), 0.99f);
    world.advance(kFrame);
    EXPECT_TRUE(ready(powers->FireBallButton));
    EXPECT_FLOAT_EQ(fill(powers->FireBallButton), 1);
    EXPECT_FALSE(powers->isFireBallBtn);
}

TEST_F(Powers, TheThreeRechargesRunIndependently) {
    powers->FireBall_Power();
    frames(1);
    powers->Fire_Power();
    frames(1);
    powers->MegicSpell_Power();
    EXPECT_EQ(sounds("fireball") + sounds("flame") + sounds("spell"), 3);

    // The first recharge needs 297 frames, and 60 + 60 + 177 is just that. The added half frame
    // lands on the rounding edge of frames(), so 177 or 178 may run; the checks below hold for
    // both.
    frames(2.95 + kFrame / 2); // 4.95 s after the first press
    EXPECT_TRUE(ready(powers->FireBallButton));
    EXPECT_FALSE(ready(powers->FireButton));
    // Pressed one second later, this button is 3.95 s into its recharge: 3.95 * 0.2 = 0.79. One
    // extra frame would add about 0.0033, inside the tolerance.
    EXPECT_NEAR(fill(powers->FireButton), 0.79, 0.005);
    EXPECT_FALSE(ready(powers->MegicSpellButton));
    frames(1);
    EXPECT_TRUE(ready(powers->FireButton));
    EXPECT_FALSE(ready(powers->MegicSpellButton));
    frames(1);
    EXPECT_TRUE(ready(powers->MegicSpellButton));
}

TEST_F(Powers, HiddenButtonsStillRecharge) {
    powers->Fire_Power();
    // Hidden after the press, while the recharge is running. The 5 s that follow outlast the 4.95
    // s recharge, so progress must not depend on the button object being active.
    powers->FireButton->setActive(false);
    frames(5);
    EXPECT_TRUE(ready(powers->FireButton));
}

class FireBall : public PlayerScene {
protected:
    rc::GameObject* launchPoint = nullptr;
    rc::GameObject* button = nullptr;
    rc::Animator* robotAnim = nullptr;

    // Builds the scene for one level. The preferences are written before the component exists and
    // the frame is advanced last, so startup sees the level, the chosen item and the wired fields.
    // Item 1 selects Players_List[1], Robot1; both robots have the same animator state, so the
    // index alone decides which one plays the punch.
    Power_Handler& handler(int level) {
        prefs.setInt(keys::CurrentLevel, level);
        prefs.setInt(keys::CurrentItemInPlay, 1);
        auto& robot0 = object("Robot0");
        auto& robot1 = object("Robot1");
        animator(robot0, {"ChargePunch"});
        robotAnim = &animator(robot1, {"ChargePunch"});
        launchPoint = &object("Hand", {0, 2, 0}, "Location_Particle_1");
        button = &object("FireBall_Btn1");
        // Starts hidden, so a visible button later proves that the component showed it.
        button->setActive(false);
        auto& h = object("Powers").addComponent<Power_Handler>();
        h.Players_List = {&robot0, &robot1};
        h.FireBall_Btn1 = button;
        h.FireBall_Sound1 = &sound(object("Whoosh"), "fireball_launch");
        // The body goes on before move_FireBall, so a Rigidbody is already there when the
        // component arrives. Gravity is off, which keeps the flight level.
        h.FB_particle_Prefab = prefab("Ball", [](rc::GameObject& o) {
            flyingBody(o);
            o.addComponent<move_FireBall>();
        });
        world.advance(kFrame);
        return h;
    }
};

TEST_F(FireBall, ButtonShowsOnStartOnEvenLevelsOnly) {
    for (int level : {1, 2, 3, 4}) {
        SCOPED_TRACE(level);
        handler(level);
        EXPECT_EQ(button->activeSelf(), level % 2 == 0);
        // Iterates over a copy of the root list, so destroying objects cannot disturb the loop.
        for (rc::GameObject* o : std::vector<rc::GameObject*>(world.roots())) {
            world.destroy(*o);
        }
        // Lets the destruction take effect before the next level builds objects with the same
        // names and tags.
        world.advance(kFrame);
    }
}

TEST_F(FireBall, LeavesThePointAfterTheWindUpFliesAlongItAndIsGoneThreeSecondsLater) {
    auto& h = handler(1);
    EXPECT_EQ(h.player_Selected.get()->name(), "Robot1");
    h.FireBall_Power();
    EXPECT_EQ(robotAnim->currentState(), "ChargePunch");
    launchPoint->transform().setPosition({4, 2, 0}); // where the point is at launch counts
    launchPoint->transform().setEulerAngles({0, 90, 0});

    // The wind-up is 48 frames long: 47 pass here without a ball and the next one launches it.
    frames(0.8 - kFrame);
    EXPECT_EQ(count("Ball"), 0);
    world.advance(kFrame);
    ASSERT_EQ(count("Ball"), 1);
    EXPECT_EQ(sounds("fireball_launch"), 1);
    rc::GameObject* ball = live("Ball")[0];
    EXPECT_TRUE(rc::nearlyEqual(ball->transform().position(), {4, 2, 0}));

    frames(0.5);
    auto* body = ball->getComponent<rc::Rigidbody>();
    // A yaw of 90 degrees turns the forward axis from +z to +x, so the speed must show up in x and
    // not in z.
    EXPECT_GT(body->velocity().x, 5); // pushed east, the way the point faces
    EXPECT_NEAR(body->velocity().z, 0, 1e-3);

    // Brings the ball's age to 2.95 s; the 0.1 s after it passes the 3 s limit.
    frames(2.45);
    EXPECT_EQ(count("Ball"), 1);
    frames(0.1);
    EXPECT_EQ(count("Ball"), 0);
}

class PowerZones : public PlayerScene {};

TEST_F(PowerZones, PickupShowsItsButtonOncePlaysItsParentsSoundAndGoes) {
    auto& holder = object("PickupHolder");
    // The source sits on the parent, so it outlives the pickup, which is destroyed soon after
    // being taken.
    sound(holder, "pickup");
    auto& pickup = object("FireBallPickup", {}, "Untagged", &holder);
    auto& zone = triggerBox(pickup);
    (void)zone;
    auto& p = pickup.addComponent<FireBallPower>();
    auto& fireBallButton = object("FireBallButton");
    fireBallButton.setActive(false);
    p.FireBallButton = &fireBallButton;

    auto& enemy = visitor("Enemy", "Enemy");
    auto& robotPart = visitor("RobotPart", "Player1");
    // The enemy enters first and alone. If the tag were ignored, the button would already show
    // here.
    enemy.transform().setPosition({});
    frames(0.1);
    EXPECT_FALSE(fireBallButton.activeSelf());

    robotPart.transform().setPosition({});
    frames(0.1);
    EXPECT_TRUE(fireBallButton.activeSelf());
    EXPECT_EQ(sounds("pickup"), 1);
    frames(0.15);
    EXPECT_TRUE(world.find("FireBallPickup") == nullptr);
}

TEST_F(PowerZones, LightPickupAnswersOnlyToThePlayer) {
    auto& pickup = object("Light");
    auto& light = pickup.addComponent<LightPower>();
    auto& spell = object("MegicSpellButton");
    spell.setActive(false);
    light.MegicSpellButton = &spell;
    auto& part = object("Part", {}, "Player1");
    auto& robot = object("Robot", {}, "Player");
    // Calls the hook directly, so no colliders or physics steps are needed. A robot part tagged
    // "Player1" is refused here, although FireBallPower accepts that tag.
    light.onCollision({&part, nullptr, {}, {}});
    EXPECT_FALSE(spell.activeSelf());
    EXPECT_TRUE(pickup.activeSelf());
    light.onCollision({&robot, nullptr, {}, {}});
    EXPECT_TRUE(spell.activeSelf());
    EXPECT_FALSE(pickup.activeSelf());
}

TEST_F(PowerZones, LeavingTheSnowZoneGivesTheWeaponBack) {
    auto& zone = object("SnowZone", {0, 0, 0});
    triggerBox(zone, {4, 4, 4});
    auto& snow = zone.addComponent<Snow_Power>();
    auto& snowButton = object("Snow_Button");
    snowButton.setActive(false);
    auto& weapon = object("Weapon");
    snow.Snow_Button = &snowButton;
    snow.Weapon = &weapon;
    auto& robot = visitor("Robot", "Player");

    // The visitor was parked 50 units away; the origin is the centre of the zone's 4-unit box.
    robot.transform().setPosition({});
    frames(0.1);
    EXPECT_TRUE(snowButton.activeSelf());
    EXPECT_FALSE(weapon.activeSelf());
    robot.transform().setPosition({0, 0, -50});
    frames(0.1);
    EXPECT_FALSE(snowButton.activeSelf());
    EXPECT_TRUE(weapon.activeSelf());

    // Leaving without the stay having shown the button still gives the weapon back.
    weapon.setActive(false);
    snow.onTriggerExit(*robot.getComponent<rc::Collider>());
    EXPECT_TRUE(weapon.activeSelf());
}

TEST_F(PowerZones, DamageZoneHurtsEnemiesOnEntryAndEveryIntervalThenExpires) {
    auto& flame = object("Flame", {}, "Missile");
    triggerBox(flame, {3, 3, 3});
    auto& zone = flame.addComponent<DamageZone>();
    zone.damage = 10;
    zone.interval = 0.5f;
    zone.lifetime = 2;

    auto& enemyObject = visitor("Soldier", "Enemy", {});
    auto& enemy = enemyObject.addComponent<rc::EnemyAI>();
    enemy.perceptionRadius = 0; // it must not fight the robot standing beside it
    enemy.attackDamage = 0;
    auto& robot = visitor("Robot", "Player", {});
    auto& robotHealth = robot.addComponent<rc::HealthController>();
    frames(0.1);
    EXPECT_FLOAT_EQ(enemy.currentHealth, 90);
    // The first hit came on entry and took health from 100 to 90. The total is now 0.55 s, just
    // past the 0.5 s interval, so exactly one more hit is due.
    frames(0.45);
    EXPECT_FLOAT_EQ(enemy.currentHealth, 80);
    EXPECT_FLOAT_EQ(robotHealth.currentHealth, 100); // the player is never hurt
    // Total time is 2.05 s, just past the 2 s lifetime.
    frames(1.5);
    EXPECT_TRUE(world.find("Flame") == nullptr);
    float after = enemy.currentHealth;
    // Two full intervals: a zone that still worked would take another 20 health.
    frames(1);
    EXPECT_FLOAT_EQ(enemy.currentHealth, after);
}

} // namespace
} // namespace player_test
