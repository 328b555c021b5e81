/*
 * Checks the traffic spawner around a moving and a resting centre, and the object rotator. The
 * traffic tests set the lanes, radii and car cap, advance frames, and read the spawner's list of
 * live cars, which has to stay within the cap as cars are despawned, destroyed or hidden by
 * others. The rotator test compares a rotation after a known time.
 */
#include "PackagesFixture.h"

#include "platform/packages/ObjectRotator.h"
#include "platform/packages/TrafficSpawner.h"

#include <cmath>

namespace rc::test {
namespace {

using TrafficTest = PackagesTest;

TEST_F(TrafficTest, KeepsItsCarsWithinItsRadiusAsItMoves) {
    GameObject& spawner = spawn("traffic", {0, 0, 0});
    auto& traffic = spawner.addComponent<TrafficSpawner>();
    traffic.carPrefabs = {makeTemplate("car", [](World& w) { return &w.stageObject("car"); })};
    // A long avenue north and its opposite lane, and a cross street.
    traffic.lanes = {{{{2, 0, -500}, {2, 0, 500}}},
                     {{{-2, 0, 500}, {-2, 0, -500}}},
                     {{{-500, 0, 0}, {-300, 0, 0}, {500, 0, 0}}}};
    traffic.spawnRadius = 60;
    traffic.minSpawnDistance = 20;
    traffic.despawnRadius = 80;
    traffic.maxCars = 8;
    traffic.spawnInterval = 0.1f;
    traffic.carSpeed = 10;

    std::size_t most = 0;
    // The spawner rides north at 15 m/s, faster than the traffic.
    for (int i = 0; i < 600; ++i) {
        // Moving the spawner before the frame lets it judge distances from the new centre. Cars
        // going north at 10 fall behind at 5 per second, those coming south at 25, so places keep
        // falling free.
        spawner.transform().setPosition({0, 0, 15.0f * static_cast<float>(i) * kPhysicsStep});
        frames(1);
        const Vec3 centre = spawner.transform().position();
        ASSERT_LE(traffic.cars().size(), 8u);
        for (const auto& car : traffic.cars()) {
            ASSERT_TRUE(car);
            const Vec3 p = car->transform().position();
            // Measured on the ground plane against the despawn radius of 80, with half a metre of
            // slack.
            ASSERT_LE(std::hypot(p.x - centre.x, p.z - centre.z), 80.5f) << "frame " << i;
        }
        most = std::max(most, traffic.cars().size());
    }
    // Together with the cap asserted in the loop, this shows that the limit is reached and not
    // merely respected.
    EXPECT_EQ(most, 8u);
    EXPECT_EQ(traffic.cars().size(), 8u) << "cars left behind are replaced ahead";
    // One more than the cars, for the spawner itself, which carries the same tag.
    EXPECT_LE(world.findAllWithTag("Untagged").size(), 8u + 1u) << "despawned cars are destroyed";

    world.destroy(*traffic.cars().front()); // wrecked by the player
    frames(1);
    EXPECT_LE(traffic.cars().size(), 8u);
}

TEST_F(TrafficTest, ACarTheGameHidesFreesItsPlaceAndIsLeftToTheGame) {
    GameObject& spawner = spawn("traffic", {0, 0, 0});
    auto& traffic = spawner.addComponent<TrafficSpawner>();
    traffic.carPrefabs = {makeTemplate("car", [](World& w) { return &w.stageObject("car"); })};
    // The whole lane lies about 20 to 60 from the spawner, within the range for spawning, so with
    // the cars standing still the cap of one is what holds back a second car.
    traffic.lanes = {{{{2, 0, 20}, {2, 0, 60}}}};
    traffic.spawnRadius = 60;
    traffic.minSpawnDistance = 20;
    traffic.maxCars = 1;
    traffic.carSpeed = 0;
    traffic.carSpacing = 0;
    frames(1);
    ASSERT_EQ(traffic.cars().size(), 1u);
    // A reference of the test's own, so the wreck can still be checked after the spawner has
    // dropped it from its list.
    Ref<GameObject> wrecked = traffic.cars().front();

    wrecked->setActive(false); // blown up: the wreck stands in its place for a while
    seconds(1);
    ASSERT_EQ(traffic.cars().size(), 1u) << "a new car takes the free place";
    EXPECT_NE(traffic.cars().front().get(), wrecked.get());

    // Far beyond reach of the lane: the replacement car must go and no new one can appear, while
    // the hidden one has to survive.
    spawner.transform().setPosition({0, 0, 1000});
    frames(2);
    EXPECT_TRUE(wrecked) << "not despawned: its removal is the game's";
    EXPECT_TRUE(traffic.cars().empty());
}

TEST_F(TrafficTest, AnObjectRotatorSpinsAtItsRateAboutItsOwnAxesUntilDisabled) {
    GameObject& fan = spawn("fan");
    fan.transform().setEulerAngles({90, 0, 0}); // own Y now points along world -Z
    auto& rotator = fan.addComponent<ObjectRotator>();
    rotator.rate = {0, 45, 0};
    seconds(1);
    // The spin is multiplied on the right, which turns about the fan's own Y; in the other order
    // it would turn about the world's. One second at 45 degrees per second gives the 45.
    const Quat expected = Quat::euler(90, 0, 0) * Quat::euler(0, 45, 0);
    EXPECT_TRUE(nearlyEqual(fan.transform().rotation(), expected, 0.1f));
    rotator.setEnabled(false);
    seconds(1);
    EXPECT_TRUE(nearlyEqual(fan.transform().rotation(), expected, 0.1f));
}

} // namespace
} // namespace rc::test
