// The missile kinds' flights and ends, and the self-timed spawner.

#include "MissileFixture.h"

#include "game/missiles/AirToAir.h"
#include "game/missiles/Carrier.h"
#include "game/missiles/JavelinMissile.h"
#include "game/missiles/LowFlyMissile.h"
#include "game/missiles/MissileSpawner.h"
#include "game/missiles/RacemeMissile.h"
#include "game/missiles/Ricochet.h"
#include "game/missiles/SpawnMissile.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace Missiles;
using namespace missiles_test;
using rc::Vec3;

namespace {

using Kinds = MissileWorld;

// Sorts each step by m.time. Up to 2 s the missile may only sink 0.2 units without turning, and
// the first step past 2 s must show the whole armed behaviour at once. The target stands off to
// the side at x = 30, so chasing it has to change the rotation.
TEST_F(Kinds, AirToAirDropsUntilArmedThenChasesAndAccelerates) {
    object("t", {30, 0, 30}, "Enemy");
    auto& m = missile<AirToAir>({0, 100, 0});
    m.activateMissile = 2;
    m.startSpeed = 10;
    m.distanceToExplode = 1000; // no proximity fuse on this kind
    int dropped = 0;
    bool armed = false;
    // The cap of 120 steps is 2.4 s, so a missile that never arms fails the check below instead of
    // looping forever.
    for (int n = 0; n < 120 && !armed; ++n) {
        const Vec3 before = m.transform().position();
        const float speedBefore = m.currentSpeed;
        step();
        const Vec3 moved = m.transform().position() - before;
        if (m.time <= 2) {
            ASSERT_TRUE(rc::nearlyEqual(moved, {0, -0.2f, 0})) << "drops only, at step " << n;
            ASSERT_TRUE(rc::nearlyEqual(m.transform().rotation(), rc::Quat::identity()));
            ASSERT_EQ(m.offSet, 0.0f);
            ++dropped;
        } else {
            armed = true;
            EXPECT_EQ(m.offSet, 2.0f);
            EXPECT_NEAR(m.currentSpeed - speedBefore, 20 * 0.02f, 1e-4f);
            EXPECT_GT(moved.z, 0.0f) << "flies forward";
            EXPECT_FALSE(rc::nearlyEqual(m.transform().rotation(), rc::Quat::identity()));
        }
    }
    EXPECT_TRUE(armed);
    // 2 s is 100 steps of 0.02 s, but the summed time can land just above or just below 2, so the
    // hundredth step may fall in either phase.
    EXPECT_TRUE(dropped == 99 || dropped == 100) << dropped;
}

// Follows one flight through its phases. addTarget marks the stall and turnSpeed reaching 180
// marks the dive; each mark is stored once, and until then the branch for the current phase
// asserts what must hold on each step. The branches depend on their order, since each one assumes
// the earlier marks are set.
TEST_F(Kinds, JavelinCoastsStallsFallsAndDives) {
    auto& target = object("t", {0, 0, 200}, "Enemy");
    auto& m = missile<JavelinMissile>({0, 50, 0});
    auto& body = m.gameObject().addComponent<rc::Rigidbody>();
    m.startSpeed = 30;
    m.MaxSpeed = 60;
    m.timeInactive = 2;
    m.lifeTime = 30;
    m.timeToSetTarget = 5; // reset on start
    double stallAt = -1, diveAt = -1;
    bool sawFrozen = false;
    float topSpeed = 0;
    // 400 steps are 8 s. With the stall near 1.52 s and the dive near 3.54 s, the freeze falls at
    // about 5.04 to 5.14 s, well inside the loop.
    for (int n = 0; n < 400; ++n) {
        step();
        if (stallAt < 0 && m.addTarget) {
            stallAt = m.time;
            EXPECT_EQ(m.currentSpeed, 0.0f);
            EXPECT_EQ(m.turnSpeed, 50.0f);
            EXPECT_TRUE(body.useGravity());
            EXPECT_EQ(m.SelectedTarget.get(), &target) << "picks its target at the stall";
        } else if (stallAt < 0) {
            ASSERT_FALSE(m.SelectedTarget) << "no target while coasting";
            ASSERT_FALSE(body.useGravity());
        } else if (diveAt < 0 && m.turnSpeed == 180.0f) {
            diveAt = m.time;
            EXPECT_FALSE(body.useGravity());
        } else if (diveAt < 0) {
            ASSERT_EQ(m.currentSpeed, 0.0f) << "no forward speed while falling";
        } else {
            sawFrozen = sawFrozen || body.isKinematic();
        }
        topSpeed = std::max(topSpeed, m.currentSpeed);
    }
    EXPECT_NEAR(stallAt, 1.52, 0.03) << "coasts about 1.5 s";
    EXPECT_NEAR(diveAt - stallAt, 2.02, 0.03) << "falls for timeInactive";
    EXPECT_TRUE(sawFrozen) << "frozen between 1.5 and 1.6 s into the dive";
    EXPECT_FALSE(body.isKinematic()) << "released again after 1.6 s";
    EXPECT_GE(topSpeed, 60.0f);
    // Speed may pass MaxSpeed by no more than one step's gain: 80 * 0.02 = 1.6, so 61.6 is the
    // limit.
    EXPECT_LE(topSpeed, 60 + 80 * 0.02f + 1e-3f);
}

TEST_F(Kinds, JavelinLaunchedAtMaxSpeedNeverStalls) {
    object("t", {0, 0, 200}, "Enemy");
    auto& m = missile<JavelinMissile>();
    // 100 steps are 2 s, longer than the 1.5 s coast of the slower launch above, so a stall would
    // show by now.
    step(100);
    EXPECT_FALSE(m.addTarget);
    EXPECT_FALSE(m.SelectedTarget);
    EXPECT_EQ(m.currentSpeed, 60.0f);
}

// Adds a physics system and a wide floor on layer 8. A missile has to carry bit 8 in whatIsGround
// for this floor to count as its ground.
class LowFlight : public MissileWorld {
protected:
    LowFlight() {
        world.addSystem<rc::PhysicsWorld>(world);
        auto& ground = object("ground", {0, -0.5f, 0});
        ground.setLayer(8);
        ground.addComponent<rc::BoxCollider>().size = {1000, 1, 1000}; // top at y = 0
    }
};

TEST_F(LowFlight, DescendsUntilTheGroundIsInReachThenFliesLevel) {
    object("t", {0, 0, 900}, "Enemy");
    auto& m = missile<LowFlyMissile>({0, 20, 0}, rc::Quat::euler(-20, 0, 0));
    m.whatIsGround.bits = 1u << 8;
    m.distanceToGround = 5;
    m.startSpeed = 10;
    step();
    // The missile starts pitched 20 degrees up, so forward flight still lifts it a little: 20 -
    // 0.2 + 0.2 * sin(20) is about 19.87. The tolerance covers the turn made within the step.
    EXPECT_NEAR(m.transform().position().y, 20 - 0.2f + 10 * 0.02f * std::sin(20 * rc::kDegToRad),
                0.05f)
        << "drops at fallSpeed while it noses down toward level";
    float speedInReach = -1;
    for (int n = 0; n < 200; ++n) {
        step();
        // Keeps the speed from the first step that ends at or below 5, so the check below also
        // proves that the step crossing that height did not accelerate.
        if (speedInReach < 0 && m.transform().position().y <= 5) {
            speedInReach = m.currentSpeed;
        }
    }
    EXPECT_EQ(speedInReach, 10.0f) << "no acceleration while the ground is out of reach";
    // Descent goes in steps of about 0.2, so the missile can end up to that much below its
    // distance of 5.
    EXPECT_NEAR(m.transform().position().y, 4.9f, 0.15f) << "keeps its clearance";
    // Gains 2 per second, or 0.04 a step. The estimate takes 100 of the 200 steps as level flight,
    // giving 14; the tolerance of 2 allows 50 steps more or fewer, as the length of the descent is
    // not exact.
    EXPECT_NEAR(m.currentSpeed, 10 + 2 * 0.02f * 100, 2.0f) << "accelerates over the ground";
    EXPECT_TRUE(rc::nearlyEqual(m.transform().rotation(), rc::Quat::identity(), 0.1f)) << "level";
}

// The floor is present but whatIsGround is left unset, so the missile sinks 200 * 0.2 = 40 units
// and ends at y = -20, far below the floor's top.
TEST_F(LowFlight, WithoutGroundLayersItKeepsDescending) {
    auto& m = missile<LowFlyMissile>({0, 20, 0});
    m.distanceToGround = 5;
    step(200);
    EXPECT_NEAR(m.transform().position().y, 20 - 200 * 0.2f, 0.01f);
    EXPECT_EQ(m.currentSpeed, 60.0f);
}

TEST_F(Kinds, ClusterSplitsAfterItsDelayEvenWithNoMissiles) {
    for (int n : {0, 3}) {
        auto& m = missile<RacemeMissile>({0, 0, 0});
        m.numberToSpaw = n;
        m.missile = marker("Cluster");
        m.explosionPrefab = marker("Boom");
        m.lifeTime = 30;
        // The reference turns false once the object is destroyed, so the test can ask about the
        // missile without touching m after its end.
        rc::ObjectRef self = &m.gameObject();
        // Markers from the first round stay in the world, so each round compares against the
        // counts taken before it.
        const std::size_t booms = count("Boom"), clusters = count("Cluster");
        // 49 steps reach 0.98 s and two more reach 1.02 s, which brackets the split at 1 s without
        // depending on rounding. The lifeTime of 30 keeps the ordinary end out of the way.
        step(49);
        EXPECT_TRUE(self) << n;
        step(2);
        EXPECT_FALSE(self) << n << ": split at 1 s";
        EXPECT_EQ(count("Boom") - booms, 1u);
        EXPECT_EQ(count("Cluster") - clusters, static_cast<std::size_t>(n));
    }
    for (rc::GameObject* c : spawned("Cluster")) {
        EXPECT_LE(
            rc::distance(c->transform().position(), spawned("Boom").back()->transform().position()),
            0.2f);
    }
}

TEST_F(Kinds, RicochetLeavesOneBounceStageFewerAndExplodesTwiceWhenItBounces) {
    struct Case {
        int jumps;
        std::size_t explosions, stages;
    };
    // A bounce needs more than one jump left: 0 and 1 give a single explosion and no stage, while
    // 2 and 3 add a second explosion and one stage.
    const Case cases[] = {{0, 1, 0}, {1, 1, 0}, {2, 2, 1}, {3, 2, 1}};
    for (const Case& c : cases) {
        rc::World w;
        auto& wall = w.createObject("wall");
        auto& col = wall.addComponent<rc::BoxCollider>();
        auto& m = w.createObject("missile").addComponent<Ricochet>();
        m.numberOfJump = c.jumps;
        m.explosionPrefab = marker("Boom");
        m.missileSpawner = rc::makeTemplate("stage", [](rc::World& sw) {
            auto& o = sw.stageObject("stage");
            o.setTag("Stage");
            o.addComponent<MissileSpawner>();
            return &o;
        });
        w.advance(0.02);
        // Placed after the frame has run, so the missile's own flight cannot shift the point where
        // the explosions are expected.
        m.transform().setPosition({1, 2, 3});
        m.onTriggerEnter(col);
        m.onTriggerEnter(col); // latched
        EXPECT_EQ(w.findAllWithTag("Boom").size(), c.explosions) << c.jumps;
        ASSERT_EQ(w.findAllWithTag("Stage").size(), c.stages) << c.jumps;
        for (rc::GameObject* s : w.findAllWithTag("Boom")) {
            EXPECT_EQ(s->transform().position(), (Vec3{1, 2, 3}));
        }
        if (c.stages) {
            rc::GameObject* stage = w.findAllWithTag("Stage")[0];
            // The stage carries the reduced count, so 3 jumps hand on 2. This is what makes a
            // chain of bounces come to an end.
            EXPECT_EQ(componentOf<MissileSpawner>(stage).ricochetNumber, c.jumps - 1);
            const Vec3 fwd = stage->transform().forward();
            EXPECT_GT(fwd.y, 0.9f);
            EXPECT_LT(fwd.z, 0.0f) << "mostly up, slightly toward -Z";
        }
    }
}

// Flies along +Z at a steady 10 for 1 s, so the release point lies near z = 10. The payloads must
// share the explosion's z but take their rotation from the missile's rotation field, not from its
// heading.
TEST_F(Kinds, PayloadIsReleasedWhenTheLifeTimeEnds) {
    auto& m = missile<SpawnMissile>({0, 0, 0});
    m.lifeTime = 1;
    m.startSpeed = 10;
    m.MaxSpeed = 10;
    m.rotation = {0, 90, 0};
    m.spawn = {marker("Payload"), nullptr, marker("Payload")};
    m.explosionPrefab = marker("Boom");
    rc::ObjectRef self = &m.gameObject();
    // 60 steps are 1.2 s, enough for a lifeTime of 1 and still finite if the missile never ends.
    for (int n = 0; n < 60 && self; ++n) {
        step();
    }
    EXPECT_FALSE(self);
    EXPECT_EQ(count("Boom"), 1u);
    ASSERT_EQ(count("Payload"), 2u) << "the empty entry is skipped";
    for (rc::GameObject* p : spawned("Payload")) {
        EXPECT_NEAR(p->transform().position().z, spawned("Boom")[0]->transform().position().z,
                    1e-4f);
        EXPECT_GT(p->transform().position().z, 9.5f);
        EXPECT_TRUE(rc::nearlyEqual(p->transform().rotation(), rc::Quat::euler(0, 90, 0)));
    }
}

// Flies a carrier to its end and records the flight time and yaw of each drop, then checks the
// window, the spacing and the alternating sides.
TEST_F(Kinds, CarrierDispensesInItsWindowWithMirroredAngles) {
    auto& m = missile<Carrier>();
    m.mirror = true;
    m.spawAngle = {0, 30, 0};
    m.carrierSpawn = marker("Drop");
    m.lifeTime = 9;
    std::vector<std::pair<float, float>> drops; // flight time, yaw
    rc::ObjectRef self = &m.gameObject();
    std::size_t seen = 0;
    while (self) {
        step();
        const auto& now = spawned("Drop");
        // seen counts the drops already recorded, so only new ones are read. This relies on the
        // tag search listing later instances after earlier ones.
        for (; seen < now.size(); ++seen) {
            drops.emplace_back(m.time, yawOf(now[seen]->transform()));
        }
    }
    // Drops 1.02 s apart starting at 1 s come at about 1, 2.02, 3.04, 4.06 and 5.08 s; a sixth
    // fits only if the spacing is nearer to 1 s.
    ASSERT_GE(drops.size(), 5u);
    ASSERT_LE(drops.size(), 6u);
    float sign = 1;
    for (std::size_t n = 0; n < drops.size(); ++n) {
        EXPECT_GE(drops[n].first, 1.0f) << "nothing before startSpawn";
        EXPECT_LE(drops[n].first, 6.0f) << "nothing after the window";
        if (n > 0) {
            // The countdown loses one fixed step per frame and must reach 0: a tick and a frame.
            EXPECT_NEAR(drops[n].first - drops[n - 1].first, 1.02f, 0.025f)
                << "one per spawnTimeTic";
        }
        // Mirroring flips the yaw on every second drop: 30, -30, 30 and so on. yawOf turns an
        // angle such as 330 into -30, so the signs can be compared.
        EXPECT_NEAR(drops[n].second, 30 * sign, 1e-3f);
        sign = -sign;
    }
}

// ---------------------------------------------------------------- the spawner

using Spawner = MissileWorld;

TEST_F(Spawner, FiresItsNumberOnTheTicksThenRemovesItself) {
    struct Case {
        int number;
        std::vector<int> firedOnFrame; // frames of 0.02 s, from the first frame (0)
        int goneAfterFrame;
    };
    // Ticks are 5 frames, or 0.1 s, apart. With 3 shots the spawner lives one tick past the last
    // shot, to frame 15; with none it is gone after the first frame.
    const Case cases[] = {{3, {0, 5, 10}, 15}, {0, {}, 0}};
    for (const Case& c : cases) {
        rc::World w;
        auto& s = w.createObject("spawner").addComponent<MissileSpawner>();
        s.number = c.number;
        s.missile = marker("Shot");
        s.launchExplotion = marker("Flash");
        rc::ObjectRef self = &s.gameObject();
        std::vector<int> fired;
        int gone = -1;
        // The loop runs well past the expected removal, so a late extra shot would also be
        // recorded.
        for (int f = 0; f < 30; ++f) {
            const std::size_t before = w.findAllWithTag("Shot").size();
            w.advance(0.02);
            if (w.findAllWithTag("Shot").size() > before) {
                fired.push_back(f);
            }
            if (!self && gone < 0) {
                gone = f;
            }
        }
        EXPECT_EQ(fired, c.firedOnFrame) << c.number;
        EXPECT_EQ(gone, c.goneAfterFrame) << c.number;
        EXPECT_EQ(w.findAllWithTag("Flash").size(), static_cast<std::size_t>(c.number));
    }
}

// Only the sign of rotationSpeed counts: 10 and 200 both turn by 10 degrees, -10 turns by -10, and
// 0 does not turn.
TEST_F(Spawner, TurnsTenDegreesPerTickWhateverTheRotationSpeed) {
    struct Case {
        MissileSpawner::AxisToRotate way;
        float rotationSpeed;
        Vec3 expectedAngles; // after one tick
    };
    using A = MissileSpawner::AxisToRotate;
    const Case cases[] = {
        {A::AroundY, 10, {0, 10, 0}}, {A::AroundY, 200, {0, 10, 0}}, {A::AroundY, -10, {0, -10, 0}},
        {A::AroundY, 0, {0, 0, 0}},   {A::AroundX, 10, {10, 0, 0}},  {A::AroundZ, 10, {0, 0, 10}},
        {A::noRotate, 10, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        rc::World w;
        auto& s = w.createObject("spawner").addComponent<MissileSpawner>();
        s.way = c.way;
        s.rotationSpeed = c.rotationSpeed;
        // Shots must remain after the first tick, because a spawner with number 0 removes itself
        // in that frame and s is still read below.
        s.number = 5;
        w.advance(0.02); // the first tick, at once
        EXPECT_TRUE(rc::nearlyEqual(s.transform().rotation(), rc::Quat::euler(c.expectedAngles)))
            << static_cast<int>(c.way) << " at " << c.rotationSpeed;
    }
}

// The template's missile starts with 9 jumps, so reading 2 proves that the spawner overwrote the
// value on the new instance. One step is enough, as the first shot leaves in the first frame.
TEST_F(Spawner, HandsItsBounceCountToRicochetMissilesOnly) {
    auto& s = object("spawner").addComponent<MissileSpawner>();
    s.number = 1;
    s.ricochetNumber = 2;
    s.missile = rc::makeTemplate("ricochet", [](rc::World& w) {
        auto& o = w.stageObject("r");
        o.setTag("Shot");
        o.addComponent<Ricochet>().numberOfJump = 9;
        return &o;
    });
    step();
    ASSERT_EQ(count("Shot"), 1u);
    EXPECT_EQ(componentOf<Ricochet>(spawned("Shot")[0]).numberOfJump, 2);
}

} // namespace
