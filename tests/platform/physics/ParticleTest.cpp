// Particle systems: emission, ballistic motion, and hit notifications.

#include "PhysicsFixture.h"

#include "platform/physics/ParticleSystem.h"

#include <map>

namespace rc::test {
namespace {

// Counts particle hits per physics step.
class HitCounter : public Behaviour {
public:
    std::vector<std::pair<std::int64_t, GameObject*>> hits; // (step index, source)
    std::int64_t stepIndex = 0;
    void onPhysicsStep() override { ++stepIndex; }
    void onParticleHit(GameObject& source) override { hits.emplace_back(stepIndex, &source); }
};

class ParticleTest : public PhysicsFixture {
protected:
    ParticleSystem& hose(const std::string& name, Vec3 position, Vec3 aim) {
        GameObject& o = world.createObject(name);
        o.transform().setPosition(position);
        o.transform().setRotation(Quat::lookRotation(aim));
        auto& ps = o.addComponent<ParticleSystem>();
        ps.emissionRate = 500; // 10 a step
        ps.startSpeed = 20;
        ps.startLifetime = 2;
        ps.spreadAngle = 3;
        ps.collides = true;
        return ps;
    }
};

TEST_F(ParticleTest, StreamNotifiesTheTargetOncePerSystemPerStep) {
    BoxCollider& bus = staticBox("Bus", {0, 0, 6}, {4, 4, 1});
    auto& counter = bus.gameObject().addComponent<HitCounter>();
    ParticleSystem& a = hose("HoseA", {0, 0, 0}, {0, 0, 1});
    ParticleSystem& b = hose("HoseB", {1, 0, 0}, {0, 0, 1});
    // The emitter's own collider does not stop its stream.
    a.gameObject().addComponent<SphereCollider>().radius = 0.5f;
    step(30);

    ASSERT_GT(counter.hits.size(), 20u);
    std::map<std::pair<std::int64_t, GameObject*>, int> perStep;
    for (const auto& h : counter.hits) {
        ++perStep[h];
    }
    for (const auto& [key, n] : perStep) {
        EXPECT_EQ(n, 1) << "step " << key.first;
    }
    // Both systems report every step from the one their first particles arrive in (5.5 m
    // at 0.4 m a step: the 14th) on.
    for (GameObject* source : {&a.gameObject(), &b.gameObject()}) {
        EXPECT_EQ(perStep.count({13, source}), 0u);
        for (std::int64_t s = 14; s <= 30; ++s) {
            EXPECT_EQ(perStep.count({s, source}), 1u) << source->name() << " step " << s;
        }
    }
    // Particles die where they hit: none got past the bus.
    for (const Particle& p : a.particles()) {
        EXPECT_LT(p.position.z, 5.5f);
    }
    EXPECT_FALSE(a.particles().empty());
}

TEST_F(ParticleTest, EmitsMovesBallisticallyAndStops) {
    ParticleSystem& ps = hose("Fountain", {0, 0, 0}, {0, 1, 0});
    ps.collides = false;
    ps.spreadAngle = 0;
    ps.emissionRate = 50; // one a step
    ps.gravityModifier = 1;
    ps.startLifetime = 0.51f;
    step(10);
    EXPECT_TRUE(ps.isPlaying());
    ASSERT_EQ(ps.particles().size(), 10u);
    const Particle& oldest = ps.particles().front();
    EXPECT_NEAR(oldest.position.x, 0.0f, 1e-4f);
    // Ten steps of 0.02 s with gravity: v = 20 - 9.81 t, integrated step by step.
    float y = 0, v = 20;
    for (int i = 0; i < 10; ++i) {
        v -= 9.81f * kPhysicsStep;
        y += v * kPhysicsStep;
    }
    EXPECT_NEAR(oldest.position.y, y, 1e-3f);

    ps.stop();
    EXPECT_FALSE(ps.isPlaying());
    step(20);
    EXPECT_EQ(ps.particles().size(), 5u); // the five oldest are past their 0.51 s
    step(10);
    EXPECT_TRUE(ps.particles().empty()); // lifetimes ran out
    EXPECT_FALSE(ps.isAlive());

    ps.looping = false;
    ps.duration = 0.11f; // six steps of emission
    ps.play();
    step(10);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particles().size(), 6u);
}

// Switched off and on again between steps, a system steps once a step, as if it never left.
TEST_F(ParticleTest, SwitchedOffAndOnItStepsOnceAStep) {
    ParticleSystem& ps = hose("Flicker", {0, 0, 0}, {0, 0, 1});
    ps.collides = false;
    step(1);
    ASSERT_EQ(ps.particles().size(), 10u);
    for (int i = 0; i < 3; ++i) {
        ps.setEnabled(false); // leaving clears its particles
        ps.setEnabled(true);
    }
    step(2);
    EXPECT_EQ(ps.particles().size(), 20u);
    EXPECT_NEAR(ps.particles().front().position.z, 0.8f, 0.01f) << "two steps at 20 m/s";
    ps.setEnabled(false);
    step(1);
    EXPECT_TRUE(ps.particles().empty());
}

// A stream that does not collide is moved only when looked at; one that collides (with
// nothing here) is moved every step. Side by side through a moving emitter, a change of
// gravity, lifetimes that make later particles die first, and a switch between the two, they
// keep the same particles at the same places.
TEST_F(ParticleTest, StreamMovedWhenSeenMatchesOneMovedEachStep) {
    ParticleSystem& seen = hose("Seen", {0, 0, 0}, {0, 1, 1});
    ParticleSystem& stepped = hose("Stepped", {0, 0, 0}, {0, 1, 1});
    seen.collides = false;
    for (ParticleSystem* ps : {&seen, &stepped}) {
        ps->spreadAngle = 0; // the same directions without the same random stream
        ps->gravityModifier = 1;
        ps->emissionRate = 100;
        ps->startLifetime = 0.5f;
    }
    auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        auto a = seen.particles();
        auto b = stepped.particles();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(distance(a[i].position, b[i].position), 0, 1e-3f) << i;
            EXPECT_NEAR(distance(a[i].velocity, b[i].velocity), 0, 1e-3f) << i;
            EXPECT_EQ(a[i].age, b[i].age) << i;
            EXPECT_EQ(a[i].serial, b[i].serial) << i;
        }
    };
    auto run = [&](int steps, const char* when) {
        for (int i = 0; i < steps; ++i) {
            for (ParticleSystem* ps : {&seen, &stepped}) {
                ps->transform().setPosition(ps->transform().position() + Vec3{0.05f, 0, 0});
            }
            step();
            if (i % 7 == 0) {
                compare(when); // looked at now and then, not every step
            }
        }
        compare(when);
    };
    run(40, "a moving emitter");
    physics.setGravity({0, -3, 0});
    run(20, "after gravity changed");
    for (ParticleSystem* ps : {&seen, &stepped}) {
        ps->startLifetime = 0.1f; // the next ones die before the older ones
    }
    run(15, "shorter lives");
    for (ParticleSystem* ps : {&seen, &stepped}) {
        ps->startLifetime = 0.3f;
    }
    seen.collides = true;
    run(10, "now moved each step");
    seen.collides = false;
    run(30, "moved when seen again");
    for (ParticleSystem* ps : {&seen, &stepped}) {
        ps->stop();
    }
    run(30, "stopped");
    EXPECT_FALSE(seen.isAlive());
}

// A system that stopped rests: its particles still die at their steps, and play() wakes it
// where it stands, with no streak back to where it stopped.
TEST_F(ParticleTest, RestingSystemWakesWhereItStands) {
    ParticleSystem& ps = hose("Flash", {0, 0, 0}, {0, 0, 1});
    ps.collides = false;
    ps.startLifetime = 0.1f; // five steps
    step(1);
    ps.stop();
    step(3);
    EXPECT_TRUE(ps.isAlive());
    EXPECT_EQ(ps.particles().size(), 10u);
    step(3);
    EXPECT_FALSE(ps.isAlive()) << "its particles outlived their lifetime";

    ps.transform().setPosition({50, 0, 0});
    step(2);
    ps.play();
    step(1);
    ASSERT_EQ(ps.particles().size(), 10u);
    for (const Particle& p : ps.particles()) {
        EXPECT_NEAR(p.position.x, 50, 0.5f);
    }
}

TEST_F(ParticleTest, MovingEmitterLeavesAnUnbrokenTrail) {
    ParticleSystem& ps = hose("Exhaust", {0, 0, 0}, {0, 0, 1});
    ps.collides = false;
    ps.startSpeed = 0;
    step(1); // ten particles where it stands
    ps.transform().setPosition({3, 0, 0});
    step(1);
    // The step's ten are spread over the 3 m it moved, the last one where it is now.
    ASSERT_EQ(ps.particles().size(), 20u);
    for (std::size_t i = 10; i < 20; ++i) {
        EXPECT_NEAR(ps.particles()[i].position.x, 0.3f * static_cast<float>(i - 9), 1e-4f);
        EXPECT_EQ(ps.particles()[i].serial, i);
    }

    // With a spread the speeds differ, none above startSpeed nor below its share.
    ps.clear();
    ps.startSpeed = 10;
    ps.speedSpread = 0.5f;
    step(3);
    float slowest = 10, fastest = 0;
    for (const Particle& p : ps.particles()) {
        slowest = std::min(slowest, p.velocity.magnitude());
        fastest = std::max(fastest, p.velocity.magnitude());
    }
    EXPECT_GE(slowest, 5.0f - 1e-3f);
    EXPECT_LE(fastest, 10.0f + 1e-3f);
    EXPECT_GT(fastest - slowest, 2.0f);
}

} // namespace
} // namespace rc::test
