#include "PackagesFixture.h"

#include "platform/packages/ObjectRotator.h"
#include "platform/packages/TrafficSpawner.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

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

// A grid of two crossing streets: a car at its lane's end goes on along a lane that starts
// near it, never back the other way, turning square at the crossing; one with none is done.
TEST_F(TrafficTest, ACarGoesOnAtAJunctionTurningSquareAndNeverBack) {
    GameObject& spawner = spawn("traffic", {0, 0, 0});
    auto& traffic = spawner.addComponent<TrafficSpawner>();
    traffic.carPrefabs = {makeTemplate("car", [](World& w) { return &w.stageObject("car"); })};
    // North into the crossing at the origin; out of it east (a right turn) and back south.
    traffic.lanes = {{{{1.5f, 0, -30}, {1.5f, 0, -4}}},
                     {{{4, 0, -1.5f}, {30, 0, -1.5f}}},
                     {{{-1.5f, 0, -4}, {-1.5f, 0, -30}}}};
    traffic.spawnRadius = 60;
    traffic.minSpawnDistance = 0;
    traffic.maxCars = 1;
    traffic.carSpeed = 10;
    traffic.junctionReach = 9;
    frames(1);
    ASSERT_EQ(traffic.cars().size(), 1u);
    Ref<GameObject> car = traffic.cars().front();
    auto* driver = car->getComponent<TrafficCar>();
    // The first car is on one of the three lanes: drive it from the start of the north one.
    driver->drive(traffic.lanes[0], 0);
    car->transform().setPosition({1.5f, 0, -30});
    std::vector<Vec3> path;
    for (int i = 0; i < 400 && car; ++i) {
        frames(1);
        if (car) {
            path.push_back(car->transform().position());
        }
    }
    // Up its own lane's line to the corner, then along the east lane's: never across the
    // corner, nor back south.
    for (Vec3 p : path) {
        const bool north = std::abs(p.x - 1.5f) < 0.01f && p.z <= -1.5f + 0.01f;
        const bool east = std::abs(p.z + 1.5f) < 0.01f && p.x >= 1.5f - 0.01f;
        ASSERT_TRUE(north || east) << "off the lanes at " << p.x << ", " << p.z;
    }
    EXPECT_GT(path.back().x, 25.0f) << "it drove the east lane";
    EXPECT_FALSE(car) << "done at the east lane's end, with no lane to go on with";
}

// A car waits while a solid collider on its obstacle layers stands within its look-ahead, and
// drives on once it is gone; of two cars in each other's way, the first placed goes on.
TEST_F(TrafficTest, ACarWaitsForWhatIsInItsWayAndTheFirstPlacedGoesFirst) {
    world.addSystem<PhysicsWorld>(world);
    auto car = [&](const std::string& name, Vec3 at, Vec3 to, int order) -> TrafficCar& {
        GameObject& o = spawn(name, at);
        o.transform().setRotation(Quat::lookRotation(to - at));
        spawn(name + "Body", at, "Untagged", &o.transform()).addComponent<BoxCollider>().size = {
            1.9f, 1.4f, 4};
        auto& d = o.addComponent<TrafficCar>();
        d.lane = {{at, to}};
        d.speed = 5;
        d.obstacleMask = LayerMask{1u};
        d.lookAhead = 4.6f;
        d.width = 1.9f;
        d.order = order;
        return d;
    };
    TrafficCar& a = car("a", {0, 0, 0}, {0, 0, 100}, 1);
    GameObject& wall = spawn("wall", {0, 0.7f, 8});
    wall.addComponent<BoxCollider>().size = {1, 1.4f, 1};
    seconds(2);
    const float waited = a.transform().position().z;
    EXPECT_GT(waited, 2.5f);
    EXPECT_LT(waited, 8 - 0.5f - 2.0f) << "it keeps its distance";
    EXPECT_EQ(a.blocker(), &wall);
    world.destroy(wall);
    seconds(1);
    EXPECT_GT(a.transform().position().z, waited + 3) << "it drives on";
    EXPECT_EQ(a.blocker(), nullptr);

    // At a crossing, each nose at the other's side: both see the other ahead; c, placed
    // first, goes on, and d waits until c has gone by.
    TrafficCar& c = car("c", {50, 0, 0}, {50, 0, 100}, 2);
    TrafficCar& d = car("d", {47.5f, 0, 2.8f}, {150, 0, 2.8f}, 3);
    seconds(0.5);
    EXPECT_GT(c.transform().position().z, 1.0f) << "the first placed goes on";
    EXPECT_LT(d.transform().position().x, 47.6f) << "the other waits";
    seconds(2);
    EXPECT_GT(d.transform().position().x, 48.0f) << "and drives on once the way is clear";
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
