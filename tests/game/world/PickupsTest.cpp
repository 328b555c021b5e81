// Bonus and health pickups, one-shot triggers, self-hiding and moving objects, teleports.

#include "WorldFixture.h"

#include "game/world/DeactiveObject.h"
#include "game/world/MoveObject.h"
#include "game/world/ObjectTrigger.h"
#include "game/world/Pick_Bonus.h"
#include "game/world/Teleportation.h"
#include "game/world/vHealthItem.h"
#include "platform/packages/MinimapMarker.h"

namespace world_test {
namespace {

// Walks bodies into pickups, triggers and teleporters and checks what is credited, healed, shown,
// hidden or removed, and when. The robot stands for the current player, while visitors with chosen
// tags play the touching bodies, since the tag decides whether a component reacts. The order is
// the same for most contacts: build the scene, advance a frame so components start, move the body
// in, then advance one physics step to deliver the contact. Delayed effects are checked with waits
// just short of and just past their time.
class Pickups : public WorldScene {
protected:
    void SetUp() override { missionController(); }

    // The health of the robot, which is separate from the health that a touching visitor may carry
    // itself.
    rc::HealthController& playerHealth() { return *robot->getComponent<rc::HealthController>(); }

    // The item sits at the origin, where toucher sends its body. The filter names the tag whose
    // own health is healed.
    vHealthItem& healthItem(float value, const std::string& filter = "Player") {
        auto& o = object("HealthItem");
        triggerBox(o);
        sound(o, "heal");
        auto& item = o.addComponent<vHealthItem>();
        item.value = value;
        item.tagFilter = filter;
        return item;
    }

    // A body with its own health component that walks into the item.
    rc::HealthController& toucher(const std::string& tag, float health) {
        auto& o = visitor("Toucher", tag);
        auto& h = o.addComponent<rc::HealthController>();
        world.advance(kFrame);
        // Health is set after the first frame, so nothing the component does at its start can
        // overwrite it. The contact comes last, so the returned health already includes the
        // healing.
        h.setCurrentHealth(health);
        moveTo(o, {0, 0, 0});
        world.advance(rc::kPhysicsStep);
        return h;
    }
};

TEST_F(Pickups, OneBonusIsCreditedOnceAboutPointSevenSecondsLater) {
    auto& image = object("BonusImage");
    image.setActive(false);
    triggerBox(*robot);
    robot->addComponent<Pick_Bonus>().BonusImage = &image;
    // The coin waits 20 m from the robot and is moved onto it once the components have started.
    auto& coin = visitor("Coin", "Bonus", {500, 0, 520});
    world.advance(kFrame);
    moveTo(coin, {500, 0, 500});
    world.advance(rc::kPhysicsStep);
    EXPECT_TRUE(image.activeSelf());
    EXPECT_EQ(world.find("Coin"), nullptr) << "the bonus vanishes at once";
    // Times after the contact: nothing paid at 0.6 s, 100 paid at 0.8 s, image gone by 1.3 s. The
    // last wait shows that the credit is not repeated.
    frames(0.6);
    EXPECT_EQ(coins(), 0);
    frames(0.2);
    EXPECT_EQ(coins(), 100);
    EXPECT_TRUE(image.activeSelf());
    frames(0.5);
    EXPECT_FALSE(image.activeSelf()) << "shown for 1.2 s";
    frames(2);
    EXPECT_EQ(coins(), 100);
}

// The amount is cut to whole points, not rounded: 25.9 gives 50 + 25 = 75. At full health the item
// is not used up, although it still sounds.
TEST_F(Pickups, HealthItemHealsWholePointsAndStaysWhenHealthIsFull) {
    vHealthItem& item = healthItem(25.9f);
    rc::HealthController& h = toucher("Player", 50);
    EXPECT_FLOAT_EQ(h.currentHealth, 75.0f) << "25.9 heals 25";
    EXPECT_EQ(sounds("heal"), 1);
    world.advance(kFrame);
    EXPECT_EQ(world.find("HealthItem"), nullptr);
    (void)item;
    // The first body still stands at the origin, where the next item appears, so it has to go or
    // it would touch that item too.
    world.destroy(h.gameObject());
    world.advance(kFrame);

    healthItem(25.9f);
    rc::HealthController& full = toucher("Player", 100);
    EXPECT_FLOAT_EQ(full.currentHealth, 100.0f);
    EXPECT_EQ(sounds("heal"), 2) << "the sound plays at full health too";
    world.advance(kFrame);
    EXPECT_NE(world.find("HealthItem"), nullptr) << "the item stays for later";
}

// Two independent checks react to one contact: 60 + 10 for the toucher and 40 + 10 for the robot.
// The sound plays for both.
TEST_F(Pickups, PlayerOneContactAlsoHealsTheCurrentPlayer) {
    healthItem(10, "Player1");
    world.advance(kFrame);
    playerHealth().setCurrentHealth(40);
    rc::HealthController& own = toucher("Player1", 60);
    EXPECT_FLOAT_EQ(own.currentHealth, 70.0f) << "the filter check heals the collider's own health";
    EXPECT_FLOAT_EQ(playerHealth().currentHealth, 50.0f)
        << "the \"Player1\" check heals the current player";
    EXPECT_EQ(sounds("heal"), 2);
}

TEST_F(Pickups, RecoverHealthDisappearsOnThePlayersTouch) {
    for (const char* tag : {"Untagged", "Player1"}) {
        auto& o = object("Recover");
        triggerBox(o);
        o.addComponent<Recover_Health>();
        auto& v = visitor("Toucher", tag);
        world.advance(kFrame);
        moveTo(v, {0, 0, 0});
        world.advance(rc::kPhysicsStep);
        // One line covers both passes: the item must be gone exactly when the tag was "Player1".
        EXPECT_EQ(world.find("Recover") == nullptr, std::string(tag) == "Player1") << tag;
        world.destroy(v);
        // The item survives the "Untagged" pass and must be cleared, or the second pass would find
        // it by name and fail.
        if (auto* left = world.find("Recover")) {
            world.destroy(*left);
        }
        world.advance(kFrame);
    }
}

TEST_F(Pickups, ObjectTriggerSwapsOnceForThePlayersMainObjectOnly) {
    auto& off = object("OldWall");
    auto& on = object("NewEnemies");
    on.setActive(false);
    auto& o = object("Trigger");
    auto& box = triggerBox(o);
    auto& trigger = o.addComponent<ObjectTrigger>();
    trigger.OffThing = &off;
    trigger.OnThings = &on;
    auto& side = visitor("Side", "Player1");
    world.advance(kFrame);
    moveTo(side, {0, 0, 0});
    world.advance(rc::kPhysicsStep);
    EXPECT_NE(world.find("OldWall"), nullptr) << "\"Player1\" does nothing";
    EXPECT_FALSE(on.activeSelf());

    auto& main = visitor("Main", "Player");
    moveTo(main, {0, 0, 0});
    world.advance(rc::kPhysicsStep);
    EXPECT_EQ(world.find("OldWall"), nullptr);
    EXPECT_TRUE(on.activeSelf());
    // The collider is switched off at the swap, which blocks a second entry during the 2 s before
    // the component itself is removed.
    EXPECT_FALSE(box.enabled());
    frames(1.9);
    EXPECT_NE(o.getComponent<ObjectTrigger>(), nullptr);
    frames(0.2);
    EXPECT_EQ(o.getComponent<ObjectTrigger>(), nullptr)
        << "the component goes 2 s later, its object stays";
    EXPECT_NE(world.find("Trigger"), nullptr);
}

TEST_F(Pickups, IsTriggerActiveWakesItsEnemiesOnce) {
    auto& enemies = object("Enemies");
    enemies.setActive(false);
    auto& o = object("Trigger");
    auto& box = triggerBox(o);
    o.addComponent<IsTriggerActive>().TriggerEnemy = &enemies;
    auto& main = visitor("Main", "Player");
    world.advance(kFrame);
    for (int entry = 0; entry < 2; ++entry) {
        moveTo(main, {0, 0, 0});
        world.advance(rc::kPhysicsStep);
        EXPECT_EQ(enemies.activeSelf(), entry == 0) << "entry " << entry;
        // The enemies are hidden by hand after each entry. If the trigger fired again on the
        // second one they would show, and the check would catch it.
        enemies.setActive(false);
        moveTo(main, {0, 0, -50});
        world.advance(rc::kPhysicsStep);
    }
    EXPECT_FALSE(box.enabled());
}

// The 3 s start anew with each activation: after being shown again, the object must still be
// visible 2.9 s later.
TEST_F(Pickups, DeactiveObjectHidesItselfAfterEachShowing) {
    auto& o = world.stageObject("Flash");
    o.addComponent<DeactiveObject>().time = 3;
    world.commit(o);
    for (int showing = 0; showing < 2; ++showing) {
        frames(2.9);
        EXPECT_TRUE(o.activeSelf()) << showing;
        frames(0.2);
        EXPECT_FALSE(o.activeSelf()) << showing;
        frames(1);
        o.setActive(true);
    }
}

TEST_F(Pickups, MoveObjectKeepsToOneVelocityInItsOwnFrame) {
    auto& o = world.stageObject("Cloud");
    o.transform().setRotation(rc::Quat::euler(0, 90, 0)); // facing +X
    auto& mover = o.addComponent<TopDownShooter::MoveObject>();
    // Both entries are equal, so the result is the same whichever one is picked, and the pick
    // itself is checked only for its range.
    mover.MovementDirection = {{0, 0, 2}, {0, 0, 2}};
    world.commit(o);
    auto& still = world.stageObject("Still");
    still.addComponent<TopDownShooter::MoveObject>();
    world.commit(still);
    EXPECT_GE(mover.chosenIndex(), 0);
    EXPECT_LT(mover.chosenIndex(), 2);
    frames(1);
    // Turned 90 degrees about Y, the object's forward is world +X, so 2 units/s for 1 s ends at
    // {2, 0, 0}. The tolerance absorbs the rounding of many small frames.
    EXPECT_TRUE(rc::nearlyEqual(o.transform().position(), {2, 0, 0}, 1e-3f))
        << "2 units/s along its own forward";
    EXPECT_TRUE(rc::nearlyEqual(still.transform().position(), {0, 0, 0}))
        << "no velocities, no motion";
}

// Adds the setup for teleporters: a gate with its destination, button, hidden enemies and two map
// markers. A press moves the player at once, while markers and gate objects go later, so the tests
// check both moments.
class Teleports : public Pickups {
protected:
    // Plain pointers into objects the world owns. They can still be read after a teleport because
    // the gate and destination are hidden, not destroyed.
    struct Pair {
        Teleportation* teleporter;
        rc::GameObject* destination;
        rc::GameObject* button;
        rc::GameObject* enemies;
        rc::MinimapMarker* here;
        rc::MinimapMarker* there;
    };

    Pair teleporter(const std::string& name, rc::Vec3 at, rc::Vec3 to) {
        auto markerOn = [](rc::GameObject& o) -> rc::MinimapMarker& {
            auto& m = o.addComponent<rc::MinimapMarker>();
            m.target = &o;
            return m;
        };
        auto& destination = object(name + "Destination", to);
        // The destination is turned by 45 degrees so that a test can tell whether the player takes
        // over its rotation as well as its position.
        destination.transform().setRotation(rc::Quat::euler(0, 45, 0));
        auto& button = object(name + "Button");
        auto& enemies = object(name + "Enemies");
        enemies.setActive(false);
        auto& o = object(name, at);
        triggerBox(o);
        auto& t = o.addComponent<Teleportation>();
        t.otherTeleportPoint = &destination;
        t.teleport_btn = &button;
        t.enemies = &enemies;
        return {&t, &destination, &button, &enemies, &markerOn(o), &markerOn(destination)};
    }
};

TEST_F(Teleports, StandingInShowsTheButtonAndAPressTeleports) {
    Pair p = teleporter("Gate", {0, 0, 0}, {40, 0, 40});
    auto& player = *robot;
    player.addComponent<rc::SphereCollider>().radius = 0.3f;
    // The robot needs a body and a collider to cause trigger contacts; being kinematic, it stays
    // where moveTo puts it.
    player.addComponent<rc::Rigidbody>().setKinematic(true);
    world.advance(kFrame);
    // The button was created active, so the teleporter hides it at its start and shows it while
    // the player stands inside.
    EXPECT_FALSE(p.button->activeSelf());
    moveTo(player, {0, 0, 0});
    world.advance(rc::kPhysicsStep);
    EXPECT_TRUE(p.button->activeSelf());
    moveTo(player, {0, 0, -30});
    world.advance(rc::kPhysicsStep);
    EXPECT_FALSE(p.button->activeSelf());
    moveTo(player, {0, 0, 0});
    world.advance(rc::kPhysicsStep);

    input.pressVirtual("Teleport");
    world.advance(kFrame);
    EXPECT_TRUE(rc::nearlyEqual(player.transform().position(), {40, 0, 40}));
    EXPECT_TRUE(rc::nearlyEqual(player.transform().rotation(), rc::Quat::euler(0, 45, 0)));
    EXPECT_FALSE(p.button->activeSelf());
    EXPECT_TRUE(p.enemies->activeSelf());
    // 1.4 s and then 1.6 s after the press bracket the removal of both markers. The gate outlives
    // them and is hidden, with its destination, by 3.6 s.
    frames(1.4);
    EXPECT_FALSE(p.here->isRemoved());
    frames(0.2);
    EXPECT_TRUE(p.here->isRemoved());
    EXPECT_TRUE(p.there->isRemoved());
    EXPECT_TRUE(p.teleporter->gameObject().activeSelf());
    frames(2);
    EXPECT_FALSE(p.teleporter->gameObject().activeSelf());
    EXPECT_FALSE(p.destination->activeSelf());
}

// The robot stands in neither gate, so a press does not depend on being inside one. Both gates act
// on the same press, and the second overrides the position set by the first.
TEST_F(Teleports, OnePressRunsEveryActiveTeleporter) {
    Pair a = teleporter("GateA", {0, 0, 0}, {40, 0, 0});
    Pair b = teleporter("GateB", {10, 0, 0}, {0, 0, 40});
    world.advance(kFrame);
    input.pressVirtual("Teleport");
    world.advance(kFrame);
    EXPECT_TRUE(rc::nearlyEqual(robot->transform().position(), {0, 0, 40}))
        << "the last to run decides";
    EXPECT_TRUE(a.enemies->activeSelf());
    EXPECT_TRUE(b.enemies->activeSelf());
    frames(4);
    EXPECT_FALSE(a.teleporter->gameObject().activeSelf());
    EXPECT_FALSE(b.teleporter->gameObject().activeSelf());
}

TEST_F(Teleports, WithoutAPlayerOnlyTheButtonHides) {
    Pair p = teleporter("Gate", {0, 0, 0}, {40, 0, 40});
    // Teleporters find the player by tag, so without it there is nobody to move.
    robot->setTag("Untagged");
    world.advance(kFrame);
    // The button is shown by hand because the start has just hidden it; otherwise the check after
    // the press would prove nothing.
    p.button->setActive(true);
    input.pressVirtual("Teleport");
    world.advance(kFrame);
    EXPECT_FALSE(p.button->activeSelf());
    EXPECT_FALSE(p.enemies->activeSelf());
    // Longer than the 3.6 s in which a real teleport has finished, so a delayed removal would have
    // shown by now.
    frames(4);
    EXPECT_FALSE(p.here->isRemoved());
    EXPECT_TRUE(p.teleporter->gameObject().activeSelf());
}

} // namespace
} // namespace world_test
