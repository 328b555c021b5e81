/*
 * Tests picking up, swapping and dropping weapons through Weapon_handling on a robot. The fixture
 * gives the robot a trigger sphere and one model in the hand per kind, then runs a frame. A test
 * lays a pickup, teleports the robot onto it so that physics reports the touch, and calls pick()
 * or Drop(). The effects are read from the shown models, the MeleeManager's right weapon, the two
 * buttons and the number of live pickups. The drop button and the removed pickups are checked
 * after a further frame, so world.advance() has to come between the call and those checks.
 */
#include "PlayerFixture.h"

#include "game/player/Weapon_handling.h"

namespace player_test {
namespace {

class Weapons : public PlayerScene {
protected:
    rc::GameObject* robot = nullptr;
    Weapon_handling* hands = nullptr;
    rc::MeleeManager* melee = nullptr;
    rc::GameObject* pickButton = nullptr;
    rc::GameObject* dropButton = nullptr;

    void SetUp() override {
        robot = &object("Robot", {0, 0, 0}, "Player");
        // Kinematic, so forces and gravity leave the robot where setPosition() puts it and the
        // position checks stay exact.
        robot->addComponent<rc::Rigidbody>().setKinematic(true);
        auto& reach = robot->addComponent<rc::SphereCollider>();
        reach.radius = 1;
        reach.isTrigger = true;
        melee = &robot->addComponent<rc::MeleeManager>();
        hands = &robot->addComponent<Weapon_handling>();
        // Kinds count from 1, which leaves 0 free to mean empty hands in CurrentWeapon.
        for (int n = 1; n <= Weapon_handling::kKinds; ++n) {
            // The models in the hand carry the pickups' tag too.
            auto& model = object("Model" + std::to_string(n), {}, "Weapon", robot);
            hands->weapon(n) = &model.addComponent<rc::MeleeWeapon>();
        }
        hands->Instenatiate1 = pickupTemplate(1);
        hands->Instenatiate2 = pickupTemplate(2);
        hands->Instenatiate3 = pickupTemplate(3);
        hands->Instenatiate4 = pickupTemplate(4);
        hands->Instenatiate5 = pickupTemplate(5);
        pickButton = &object("Pick");
        pickButton->setActive(false);
        dropButton = &object("DropButton");
        hands->Pick = pickButton;
        hands->DropButton = dropButton;
        // dropButton was created active; this first frame has to hide it for the empty-handed
        // start to hold.
        world.advance(kFrame);
    }

    rc::TemplateRef pickupTemplate(int n) {
        return prefab("Pickup" + std::to_string(n), [n](rc::GameObject& o) {
            o.setTag("Weapon");
            o.addComponent<Weapon_Number>().Number = n;
            auto& box = o.addComponent<rc::BoxCollider>();
            box.size = {0.5f, 0.5f, 0.5f};
            box.isTrigger = true;
        });
    }

    // Takes the template from Weapon_handling's own lookup by kind, not from the builder above.
    rc::GameObject& lay(int n, rc::Vec3 at) {
        return *world.instantiate(hands->pickupTemplate(n), at, {});
    }

    // The models shown, by kind.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (int n = 1; n <= Weapon_handling::kKinds; ++n) {
            if (hands->weapon(n)->gameObject().activeSelf()) {
                out.push_back(n);
            }
        }
        return out;
    }
    rc::MeleeWeapon* model(int n) { return hands->weapon(n).get(); }
    // Teleports, then runs 0.1 s of frames so that physics can report what is now touched or left.
    void walkTo(rc::Vec3 at) {
        robot->transform().setPosition(at);
        frames(0.1);
    }
};

TEST_F(Weapons, StartsEmptyHandedAndPicksTheTouchedKind) {
    EXPECT_TRUE(shown().empty());
    EXPECT_FALSE(dropButton->activeSelf());
    lay(4, {10, 0, 0});
    walkTo({10, 0, 0});
    EXPECT_TRUE(pickButton->activeSelf());

    hands->pick();
    EXPECT_EQ(shown(), std::vector<int>{4});
    EXPECT_EQ(melee->rightWeapon.get(), model(4));
    EXPECT_EQ(hands->CurrentWeapon, 4);
    EXPECT_FALSE(dropButton->activeSelf()); // from the next frame
    world.advance(kFrame);
    EXPECT_EQ(count("Pickup4"), 0);
    EXPECT_TRUE(dropButton->activeSelf());
}

TEST_F(Weapons, PickingWhileHoldingPutsTheOldWeaponWhereTheNewOneLay) {
    lay(2, {10, 0, 0});
    walkTo({10, 0, 0});
    hands->pick();
    walkTo({20, 0, 0});
    // The pickup at z 0.5 and the robot at z 0.2 are within reach but apart, so the final position
    // check tells the pickup's place from the robot's.
    lay(5, {20, 0, 0.5f});
    walkTo({20, 0, 0.2f});

    hands->pick();
    world.advance(kFrame);
    EXPECT_EQ(shown(), std::vector<int>{5});
    EXPECT_EQ(melee->rightWeapon.get(), model(5));
    EXPECT_EQ(count("Pickup5"), 0);
    ASSERT_EQ(count("Pickup2"), 1);
    EXPECT_TRUE(rc::nearlyEqual(live("Pickup2")[0]->transform().position(), {20, 0, 0.5f}));
}

TEST_F(Weapons, PickupNestedUnderAParentIsReplacedAtItsWorldPosition) {
    auto& shelf = object("Shelf", {30, 1, 0});
    // Under the shelf the local position is zero while the world position is {30, 1, 0}; a swap
    // that copied the local one would put kind 1 at the origin.
    auto& nested = *world.instantiate(hands->pickupTemplate(3), {30, 1, 0}, {}, &shelf.transform());
    ASSERT_TRUE(rc::nearlyEqual(nested.transform().localPosition(), {}));
    lay(1, {40, 0, 0});
    walkTo({40, 0, 0});
    hands->pick();
    walkTo({30, 0.5f, 0});
    hands->pick(); // swaps kind 1 for the nested kind 3
    world.advance(kFrame);
    ASSERT_EQ(count("Pickup1"), 1);
    EXPECT_TRUE(rc::nearlyEqual(live("Pickup1")[0]->transform().position(), {30, 1, 0}));
}

TEST_F(Weapons, DropPutsTheWeaponDownAtTheRobotAndDropEmptyHandedDoesNothing) {
    hands->Drop();
    world.advance(kFrame);
    // The models are children of the robot, so a weapon put down here would show as a fourth root.
    EXPECT_EQ(world.roots().size(), 3u); // the robot and the two buttons

    lay(3, {10, 0, 0});
    walkTo({10, 0, 0});
    hands->pick();
    walkTo({12, 0, 0});
    hands->Drop();
    world.advance(kFrame);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(hands->CurrentWeapon, 0);
    EXPECT_FALSE(hands->holdWeapon);
    EXPECT_FALSE(dropButton->activeSelf());
    EXPECT_EQ(melee->rightWeapon.get(), model(3)); // left set; the model is hidden
    ASSERT_EQ(count("Pickup3"), 1);
    EXPECT_TRUE(rc::nearlyEqual(live("Pickup3")[0]->transform().position(), {12, 0, 0}));
}

TEST_F(Weapons, PickupsOfNoKindAreOnlyDestroyed) {
    for (int number : {0, 6}) {
        SCOPED_TRACE(number);
        auto& odd = lay(1, {10, 0, 0});
        // The object is still counted under the name Pickup1, whatever its number says.
        odd.getComponent<Weapon_Number>()->Number = number;
        walkTo({10, 0, 0});
        hands->pick();
        world.advance(kFrame);
        EXPECT_EQ(count("Pickup1"), 0);
        EXPECT_TRUE(shown().empty());
        EXPECT_FALSE(hands->holdWeapon);
        EXPECT_EQ(melee->rightWeapon.get(), nullptr);
        // Leaves the spot so that the next round begins with a fresh touch.
        walkTo({0, 0, 0});
    }
}

TEST_F(Weapons, PressingPickAgainMakesAnotherOfTheHeldKindEachTime) {
    lay(2, {10, 0, 0});
    walkTo({10, 0, 0});
    hands->pick();
    world.advance(kFrame);
    hands->pick();
    hands->pick();
    world.advance(kFrame);
    EXPECT_EQ(shown(), std::vector<int>{2});
    // The first pick leaves no pickup behind; the two later presses put down one each, giving 2.
    EXPECT_EQ(count("Pickup2"), 2);
    for (rc::GameObject* p : live("Pickup2")) {
        EXPECT_TRUE(rc::nearlyEqual(p->transform().position(), {10, 0, 0}));
    }
}

TEST_F(Weapons, AnyColliderLeavingHidesThePickButtonUntilTheNextStep) {
    lay(1, {10, 0, 0});
    auto& enemy = visitor("Enemy", "Enemy", {10, 0, 0.5f});
    walkTo({10, 0, 0});
    ASSERT_TRUE(pickButton->activeSelf());

    enemy.transform().setPosition({10, 0, -50});
    // Exactly one step: a longer advance would run the next stay and show the button again before
    // the check.
    world.advance(
        rc::kPhysicsStep); // the exit of this step hides it, the pickup's stay comes first
    EXPECT_FALSE(pickButton->activeSelf());
    world.advance(rc::kPhysicsStep);
    EXPECT_TRUE(pickButton->activeSelf());
}

} // namespace
} // namespace player_test
