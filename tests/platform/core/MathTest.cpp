#include "platform/core/Math.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

using namespace rc;

TEST(Math, EulerComposesYawPitchRoll) {
    // A yaw of 90 degrees faces east (+X).
    EXPECT_TRUE(nearlyEqual(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right()));
    // Pitch 90 about +X turns forward to down in this left-handed world.
    EXPECT_TRUE(nearlyEqual(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down()));
    // Roll is applied first, then pitch, then yaw.
    Quat q = Quat::euler(30, 60, 45);
    Quat manual = Quat::angleAxis(60, Vec3::up()) * Quat::angleAxis(30, Vec3::right()) *
                  Quat::angleAxis(45, Vec3::forward());
    EXPECT_TRUE(nearlyEqual(q, manual));
}

TEST(Math, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {25, 10, 45}, {-20, 90, 0}, {0, 270, 20}, {80, 190, 350}};
    for (Vec3 e : cases) {
        Quat q = Quat::euler(e);
        EXPECT_TRUE(nearlyEqual(Quat::euler(q.eulerAngles()), q)) << e;
    }
}

TEST(Math, LookRotationAndRotateTowards) {
    Vec3 dir{1, 0, 1};
    EXPECT_TRUE(nearlyEqual(Quat::lookRotation(dir) * Vec3::forward(), dir.normalized()));
    // A zero direction gives the identity rather than NaNs.
    EXPECT_TRUE(nearlyEqual(Quat::lookRotation(Vec3::zero()), Quat::identity()));
    Quat from = Quat::identity();
    Quat to = Quat::euler(0, 90, 0);
    EXPECT_NEAR(angle(from, rotateTowards(from, to, 30)), 30, 1e-3);
    EXPECT_TRUE(nearlyEqual(rotateTowards(from, to, 200), to));
}

TEST(Random, SeededAndInRange) {
    Random a(7), b(7);
    for (int i = 0; i < 100; ++i) {
        int x = a.range(0, 3);
        EXPECT_EQ(x, b.range(0, 3));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 3);
        EXPECT_LE(a.insideUnitSphere().sqrMagnitude(), 1.0f);
        b.insideUnitSphere();
    }
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_NEAR(angle(a.rotationUniform(), b.rotationUniform()), 0, 1e-3);
}

// Particle systems seed their small streams with neighbouring numbers (their creation
// sequence): the first draws of neighbours must still be spread evenly, not alike.
TEST(SmallRandom, RepeatsItsSeedAndSpreadsNeighbouringSeeds) {
    SmallRandom a(42), b(42);
    for (int i = 0; i < 100; ++i) {
        float x = a.value01();
        EXPECT_EQ(x, b.value01());
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, 1.0f);
    }
    constexpr int kSeeds = 4000;
    int buckets[10] = {};
    for (int seed = 0; seed < kSeeds; ++seed) {
        SmallRandom r(0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(seed));
        buckets[std::min(9, static_cast<int>(r.value01() * 10))]++;
    }
    for (int count : buckets) {
        EXPECT_NEAR(count, kSeeds / 10, kSeeds / 40); // within a quarter of the even share
    }
}
