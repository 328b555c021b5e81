/*
 * Checks where spawned effects appear and how level controls are shown and hidden at start.
 * Effects go to an active object with the location tag, or to the spawner itself when there is
 * none. The control tests run a first frame and then look at which buttons are active.
 */
#include "game/player/EffectSpawner.h"

#include "PlayerFixture.h"

#include "game/player/Car_Trigger.h"

namespace player_test {
namespace {

class EffectSpawning : public PlayerScene {
protected:
    // The default position is away from the tagged hand, so an effect's place tells which of the
    // two was used.
    EffectSpawner& spawner(rc::Vec3 at = {5, 0, 5}) {
        auto& s = object("Spawner", at).addComponent<EffectSpawner>();
        s.effect = prefab("Flame");
        return s;
    }
};

TEST_F(EffectSpawning, AnEffectAppearsAtTheTaggedPointAndMovesWithIt) {
    auto& hand = object("Hand", {1, 2, 3}, "Location_Particle_1");
    hand.transform().setRotation(rc::Quat::euler(0, 90, 0));
    auto& s = spawner();
    s.attach = true;
    world.advance(kFrame);

    s.Spawn();
    rc::GameObject* flame =
        hand.transform().childCount() == 1 ? &hand.transform().child(0)->gameObject() : nullptr;
    ASSERT_NE(flame, nullptr);
    EXPECT_EQ(flame->name(), "Flame");
    EXPECT_NEAR(rc::distance(flame->transform().position(), {1, 2, 3}), 0, 1e-4);
    // Moving the hand after the spawn shows that the effect follows as its child and was not
    // merely placed there once.
    hand.transform().setPosition({10, 2, 3});
    EXPECT_NEAR(rc::distance(flame->transform().position(), {10, 2, 3}), 0, 1e-4);
}

TEST_F(EffectSpawning, WithoutAnActivePointTheEffectAppearsAtTheSpawner) {
    object("Hand", {1, 2, 3}, "Location_Particle_1").setActive(false);
    auto& s = spawner({5, 0, 5});
    world.advance(kFrame);
    s.Spawn();
    ASSERT_EQ(count("Flame"), 1);
    EXPECT_NEAR(rc::distance(live("Flame")[0]->transform().position(), {5, 0, 5}), 0, 1e-4);

    s.effect = {};
    s.Spawn(); // an unset effect creates nothing
    EXPECT_EQ(count("Flame"), 1);
}

// A drive button is found by its tag in the first frame, then hidden; showing it later holds.
TEST_F(EffectSpawning, ALevelInPlayShowsItsOwnControls) {
    auto& tanks = object("TanksButton");
    tanks.setActive(false);
    auto& other = object("OtherButton");
    other.setActive(false);
    auto& inPlay = object("Level7");
    inPlay.addComponent<ShowOnStart>().objects = {&tanks};
    auto& notInPlay = object("Level2");
    notInPlay.addComponent<ShowOnStart>().objects = {&other, rc::ObjectRef()};
    // Switched off before the first frame, so this level's ShowOnStart must not act and its button
    // stays hidden.
    notInPlay.setActive(false);
    world.advance(kFrame);
    EXPECT_TRUE(tanks.activeSelf());
    EXPECT_FALSE(other.activeSelf());
}

TEST_F(EffectSpawning, ATagLookupInTheFirstFrameFindsAButtonThatIsThenHidden) {
    auto& button = object("DriveButton", {}, "Drive");
    button.addComponent<HideAfterFirstFrame>();
    auto& trigger = object("Car").addComponent<Car_Trigger>();
    // Lookup and hiding both happen in this one frame. The trigger has to find the button while it
    // is still active, before it is hidden.
    world.advance(kFrame);
    EXPECT_EQ(trigger.DrivingButton1.get(), &button);
    EXPECT_FALSE(button.activeSelf());

    // Hiding happens once: a button shown again later must still be active half a second on.
    button.setActive(true);
    frames(0.5);
    EXPECT_TRUE(button.activeSelf());
}

} // namespace
} // namespace player_test
