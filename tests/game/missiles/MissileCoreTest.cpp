// The missile building blocks: target acquisition, fuses, acceleration, contact rules, and the
// hit points they damage.

#include "MissileFixture.h"

#include "game/missiles/DestroyByTime.h"
#include "game/missiles/Enemy.h"
#include "game/missiles/FaceCamera.h"
#include "game/missiles/HitPoint.h"
#include "game/missiles/MissileScript.h"
#include "game/missiles/Registration.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextMesh.h"

#include <functional>
#include <limits>

using namespace Missiles;
using namespace missiles_test;
using rc::Vec3;

namespace {

// Counts calls of the death hook and does nothing else, so the object stays in place and can be
// hit again at zero points.
class CountingEnemy : public Enemy {
public:
    int deaths = 0;
    void Dead() override { ++deaths; }
};

using Targeting = MissileWorld;

TEST_F(Targeting, NearestBandIsInclusiveAndKeepsTheFirstOfEquals) {
    struct Case {
        const char* what;
        float minD, maxD;
        // The list order matters twice: it decides between equal distances and which candidate is
        // measured last.
        std::vector<float> distances; // along +Z, in tag-search order
        int expected;                 // index of the chosen candidate, -1 for none
    };
    const Case cases[] = {
        {"exactly at max", 0, 10, {10, 12}, 0},      {"exactly at min", 5, 100, {4.9f, 5}, 1},
        {"first of equals", 0, 100, {7, 3, 3}, 1},   {"nearer one later", 0, 100, {7, 3, 2}, 2},
        {"below min is skipped", 5, 100, {1, 6}, 1}, {"none in band", 5, 10, {1, 20}, -1},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, or the search would also find the targets of earlier cases.
        rc::World w;
        std::vector<rc::GameObject*> targets;
        for (float d : c.distances) {
            auto& t = w.createObject("t");
            t.setTag("Enemy");
            t.transform().setPosition({0, 0, d});
            targets.push_back(&t);
        }
        // The missile sits at the origin, so a target's z is its distance.
        auto& m = w.createObject("m").addComponent<BareMissile>();
        m.TargetNearestEnemy(c.minD, c.maxD);
        rc::GameObject* want =
            c.expected < 0 ? nullptr : targets[static_cast<std::size_t>(c.expected)];
        EXPECT_EQ(m.SelectedTarget.get(), want) << c.what;
        // `diference` belongs to the last candidate looked at, not to the chosen one: with targets
        // at 10 and 12 and a maximum of 10, the first is selected but the vector is (0, 0, 12).
        // Don't use it as the way to the target after a search.
        EXPECT_EQ(m.diference, (Vec3{0, 0, c.distances.back()})) << c.what << ": the last measured";
    }
}

TEST_F(Targeting, NearestKeepsThePreviousCandidateWhenNoneQualifies) {
    auto& a = object("a", {0, 0, 5}, "Enemy");
    auto& m = missile<BareMissile>();
    m.TargetNearestEnemy(0, 10);
    ASSERT_EQ(m.SelectedTarget.get(), &a);
    a.transform().setPosition({0, 0, 50}); // out of the band now
    // Emptying the target is not enough to forget it: the search keeps its last accepted candidate
    // separately and puts it back when nothing lies in the band, here although `a` is now 50 away
    // with a maximum of 10.
    m.SelectedTarget.reset();
    m.TargetNearestEnemy(0, 10);
    EXPECT_EQ(m.SelectedTarget.get(), &a) << "the last accepted candidate is kept";

    // Only `b` is in the band now, and it replaces the held `a`.
    auto& b = object("b", {0, 0, 8}, "Enemy");
    m.TargetNearestEnemy(0, 10);
    EXPECT_EQ(m.SelectedTarget.get(), &b) << "nearest mode re-evaluates while holding a target";
}

TEST_F(Targeting, FirstAndRandomModesOnlyFillAnEmptyTarget) {
    auto& a = object("a", {0, 0, 5}, "Enemy");
    auto& b = object("b", {0, 0, 6}, "Enemy");
    auto& m = missile<BareMissile>();
    m.TargetEnemy();
    EXPECT_EQ(m.SelectedTarget.get(), &a) << "the first active object with the tag";
    // Both modes could pick `a` here, the first one would for certain, so keeping `b` shows that
    // neither searches while a target is held.
    m.SelectedTarget = &b;
    m.TargetEnemy();
    m.TargetRandomEnemy();
    EXPECT_EQ(m.SelectedTarget.get(), &b) << "a held target is kept";

    world.destroy(b);
    // Removal happens at the end of a frame, so a step is needed before the reference reads empty.
    step();
    EXPECT_FALSE(m.SelectedTarget) << "a destroyed target reads empty";
    m.TargetRandomEnemy();
    EXPECT_EQ(m.SelectedTarget.get(), &a);
    // The candidate list holds the result of the latest search, in which the destroyed `b` no
    // longer appears.
    EXPECT_EQ(m.enemys.size(), 1u);
}

TEST_F(Targeting, NothingIsAcquiredBeforeTimeToSetTargetOrInAnUnknownMode) {
    object("a", {0, 0, 5}, "Enemy");
    struct Case {
        TargetType mode;
        float timeToSetTarget, time;
        bool acquires;
    };
    // The start time is inclusive: with a start at 1, time 0.5 finds nothing and time 1 does. The
    // values 3 and -1 lie on either side of the three modes and find nothing, although their time
    // is long past the start.
    const Case cases[] = {
        {TargetType::targetFerstEnemy, 1, 0.5f, false},
        {TargetType::targetNearestEnemy, 1, 0.5f, false},
        {TargetType::targetRandomEnemy, 1, 0.5f, false},
        {TargetType::targetFerstEnemy, 1, 1, true},
        {TargetType::targetNearestEnemy, 1, 1, true},
        {TargetType::targetRandomEnemy, 1, 1, true},
        {static_cast<TargetType>(3), 0, 5, false},
        {static_cast<TargetType>(-1), 0, 5, false},
    };
    for (const Case& c : cases) {
        auto& m = missile<BareMissile>();
        m.typeOfTarget = c.mode;
        m.timeToSetTarget = c.timeToSetTarget;
        // The clock is set by hand and selectTarget() called directly, so no step moves the time
        // off the exact limit.
        m.time = c.time;
        m.selectTarget();
        EXPECT_EQ(static_cast<bool>(m.SelectedTarget), c.acquires)
            << "mode " << static_cast<int>(c.mode) << " at time " << c.time;
    }
}

TEST_F(Targeting, UnknownModeStillPursuesAPresetTargetAndFliesStraightWithout) {
    auto& target = object("t", {10, 0, 10}, "Enemy");
    // The target lies at 45 degrees to the right, so a missile that pursues it gains a positive
    // yaw.
    auto& preset = missile<MissileScript>();
    preset.typeOfTarget = static_cast<TargetType>(7);
    preset.SelectedTarget = &target;
    auto& none = missile<MissileScript>({0, 5, 0});
    none.typeOfTarget = static_cast<TargetType>(7);
    step(10);
    EXPECT_GT(yawOf(preset.transform()), 5.0f) << "turns toward the preset target";
    EXPECT_FALSE(none.SelectedTarget);
    EXPECT_TRUE(rc::nearlyEqual(none.transform().rotation(), rc::Quat::identity()));
    // Ten steps of 0.02 s at speed 60 make 12 units.
    EXPECT_NEAR(none.transform().position().z, 10 * 60 * 0.02f, 1e-3f)
        << "straight on at its speed";
}

using Fuses = MissileWorld;

TEST_F(Fuses, ProximityFuseFiresAtExactlyItsDistanceAndIsOffAtZero) {
    struct Case {
        float fuse, targetAt;
        bool preActivated;
        bool fires;
    };
    // The limit is inclusive: a fuse of 5 fires at 5 but not at 5.01. Zero and negative fuses are
    // tried with the target at distance 0, where a plain "distance <= fuse" would fire for 0. The
    // last case is well within range but has already gone off, so it must not explode again.
    const Case cases[] = {
        {5, 5, false, true},  {5, 4, false, true},   {5, 5.01f, false, false},
        {0, 0, false, false}, {-1, 0, false, false}, {5, 1, true, false},
    };
    // ExplodeByDistance() is called directly below, not from within a world step.
    primeStepTime();
    for (const Case& c : cases) {
        auto& target = object("t", {0, 0, c.targetAt});
        auto& m = missile<BareMissile>();
        m.explosionPrefab = marker("Boom");
        m.SelectedTarget = &target;
        m.activate = c.preActivated;
        // Explosions of earlier cases stay in the world, so only the difference counts.
        const std::size_t before = count("Boom");
        m.ExplodeByDistance(c.fuse);
        EXPECT_EQ(count("Boom") - before, c.fires ? 1u : 0u)
            << "fuse " << c.fuse << " target at " << c.targetAt;
    }
    auto& untargeted = missile<BareMissile>();
    untargeted.explosionPrefab = marker("Boom");
    const std::size_t before = count("Boom");
    untargeted.ExplodeByDistance(100);
    EXPECT_EQ(count("Boom"), before) << "no target, no fuse";
}

TEST_F(Fuses, LifeTimeFuseFiresOnTheFirstStepPastLifeTime) {
    primeStepTime();
    auto& m = missile<BareMissile>();
    m.explosionPrefab = marker("Boom");
    m.time = 9.98f;
    // Written as the same float sum the missile will compute. The literal 10 could differ in the
    // last bit, and the test for exact equality would then depend on rounding.
    m.lifeTime = 9.98f + 0.02f; // what one step adds to time, exactly
    m.EndLifeByTime();
    EXPECT_EQ(m.time, m.lifeTime);
    EXPECT_EQ(count("Boom"), 0u) << "equal is not past";
    // One more step brings the time to about 10.02, the first value past the limit.
    m.EndLifeByTime();
    EXPECT_EQ(count("Boom"), 1u);
    EXPECT_TRUE(m.activate);
}

TEST_F(Fuses, StandardMissileEndsAfterItsLifeTimeAndIsRemovedAtTheEndOfTheFrame) {
    auto& m = missile<MissileScript>();
    m.lifeTime = 1;
    m.explosionPrefab = marker("Boom");
    // The reference turns empty once the object is removed, which ends the loop; the bound of 100
    // frames stops it if that never happens.
    rc::ObjectRef self = &m.gameObject();
    int frames = 0;
    while (self && frames < 100) {
        step();
        ++frames;
    }
    EXPECT_FALSE(self);
    EXPECT_EQ(count("Boom"), 1u);
    // 1 s is 50 steps of 0.02 s, but the summed floats may land just below or just above 1, and
    // the fuse needs a time strictly past the limit.
    EXPECT_TRUE(frames == 50 || frames == 51) << frames << " steps for 1 s";
}

TEST_F(Fuses, ALongFrameOfManyStepsExplodesAMissileOnce) {
    // A frame of 0.1 s holds five physics steps; the missile is removed only when it ends.
    struct Case {
        const char* name;
        // Sets up one fuse so that it is already due in the first of the frame's steps.
        std::function<void(MissileScript&, rc::GameObject& target)> arm;
    };
    const Case cases[] = {
        {"life-time fuse", [](MissileScript& m, rc::GameObject&) { m.lifeTime = 0.01f; }},
        {"proximity fuse",
         [](MissileScript& m, rc::GameObject& target) {
             // The target is 1 unit away and the fuse reaches 5, so the condition holds from the
             // first step on.
             m.SelectedTarget = &target;
             m.distanceToExplode = 5;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& m = missile<MissileScript>();
        m.explosionPrefab = marker("Boom");
        rc::GameObject& target = object("target", {0, 0, 1}, "Enemy");
        c.arm(m, target);
        std::size_t before = count("Boom");
        // In the remaining steps the missile still exists and its fuse condition still holds; only
        // the mark left by the first explosion keeps it from going off again.
        world.advance(0.1);
        EXPECT_EQ(count("Boom"), before + 1);
    }
}

TEST_F(Fuses, AccelerateResetsANegativeSpeedAndStopsAtMaxSpeed) {
    struct Case {
        float speed, maxSpeed, accel, expected;
    };
    // One call adds acceleration times 0.02 s: 10 gives 0.2 and -20 takes away 0.4. Both limits
    // are tested before adding and the result is not clamped, which is why 59.9 becomes 60.1 and
    // 0.1 becomes -0.3. A negative speed is only set to 0 by the next call.
    const Case cases[] = {
        {-0.3f, 60, 10, 0.2f},  // reset to 0 first, then one step of 10
        {60, 60, 10, 60},       // at MaxSpeed: unchanged
        {59.9f, 60, 10, 60.1f}, // below: one step more, overshooting
        {30, 60, -20, 29.6f},   // negative acceleration slows
        {0.1f, 60, -20, -0.3f}, // and may go below 0 for one step
    };
    primeStepTime();
    for (const Case& c : cases) {
        auto& m = missile<BareMissile>();
        m.currentSpeed = c.speed;
        m.MaxSpeed = c.maxSpeed;
        m.Accelerate(c.accel);
        EXPECT_NEAR(m.currentSpeed, c.expected, 1e-5f) << "from " << c.speed;
    }
}

TEST_F(Fuses, StandardMissileAtMaxSpeedKeepsItsSpeed) {
    auto& m = missile<MissileScript>();
    step(20);
    // Exact equality is meant: at the maximum nothing is added, so no rounding can creep in.
    EXPECT_EQ(m.currentSpeed, 60.0f);
}

TEST_F(Fuses, LevelPursuitDropsTheHeightAndLevelsOut) {
    primeStepTime();
    object("t", {0, 30, 10}, "Enemy");
    // The missile starts pitched by 30 degrees and the target is 30 up and 10 ahead. Without its
    // height the way there is (0, 0, 10), so the missile has to level out instead of climbing.
    auto& m = missile<BareMissile>({}, rc::Quat::euler(-30, 0, 0));
    m.TargetEnemy();
    m.turnSpeed = 300;
    // Each call turns by a limited amount, so it takes several to level out.
    for (int n = 0; n < 10; ++n) {
        m.PersuitTargetZX();
    }
    EXPECT_TRUE(rc::nearlyEqual(m.transform().rotation(), rc::Quat::identity(), 0.1f));
    EXPECT_TRUE(rc::nearlyEqual(m.direction, {0, 0, 1}));
}

TEST_F(Fuses, GuidanceWithAZeroDirectionKeepsTheRotation) {
    primeStepTime();
    // With the height dropped nothing is left of the direction, and a zero vector has no heading
    // to turn to. The starting yaw of 40 degrees makes a reset to the identity rotation visible.
    object("t", {0, 5, 0}, "Enemy"); // straight above: no level direction
    const rc::Quat start = rc::Quat::euler(0, 40, 0);
    auto& m = missile<BareMissile>({}, start);
    m.TargetEnemy();
    m.PersuitTargetZX();
    EXPECT_TRUE(rc::nearlyEqual(m.transform().rotation(), start));
    // The same case in three dimensions: the way to itself is zero on all axes.
    m.SelectedTarget = &m.gameObject(); // at the missile's own position
    m.PersuitTarget3D();
    EXPECT_TRUE(rc::nearlyEqual(m.transform().rotation(), start));
}

// ---------------------------------------------------------------- contacts

class Contacts : public MissileWorld {
protected:
    // What a contact needs to know about the touched object; `hp` is null if it was made without
    // hit points.
    struct Hit {
        rc::GameObject* object;
        HitPoint* hp;
        rc::Collider* collider;
    };
    Hit other(const std::string& tag, bool withHitPoint) {
        auto& o = object("other", {0, 0, 1}, tag);
        auto& col = o.addComponent<rc::BoxCollider>();
        HitPoint* hp = withHitPoint ? &o.addComponent<HitPoint>() : nullptr;
        return {&o, hp, &col};
    }
};

TEST_F(Contacts, RulesDecideWhetherAMissileReacts) {
    struct Case {
        const char* what;
        std::string missileTag, otherTag;
        bool trigger; // trigger contact, else collision
        bool onTrigger, onCollision;
        bool preActivated;
        bool explodes;
    };
    // Tags are compared as whole words: "Player" is spared on both kinds of contact, "Player1" is
    // not. Two missiles ignore each other only if both carry the Missile tag. Each kind of contact
    // has its own switch, and a missile that has already made contact ignores further ones.
    const Case cases[] = {
        {"trigger on enemy", "Missile", "Enemy", true, true, false, false, true},
        {"trigger switched off", "Missile", "Enemy", true, false, false, false, false},
        {"collision off by default", "Missile", "Enemy", false, true, false, false, false},
        {"collision switched on", "Missile", "Enemy", false, false, true, false, true},
        {"already made contact", "Missile", "Enemy", true, true, false, true, false},
        {"missile against missile", "Missile", "Missile", true, true, false, false, false},
        {"other tag against missile", "Untagged", "Missile", true, true, false, false, true},
        {"player", "Missile", "Player", true, true, false, false, false},
        {"player by collision", "Missile", "Player", false, false, true, false, false},
        {"player-like tag", "Missile", "Player1", true, true, false, false, true},
    };
    for (const Case& c : cases) {
        // Each rule must give the same result without hit points: they decide about damage, not
        // about the explosion.
        for (bool withHp : {true, false}) {
            auto& m = missile<BareMissile>();
            m.gameObject().setTag(c.missileTag);
            m.damageOnTrigger = c.onTrigger;
            m.damageOnCollision = c.onCollision;
            m.activate = c.preActivated;
            m.damageAmount = 25;
            m.explosionPrefab = marker("Boom");
            Hit h = other(c.otherTag, withHp);
            step(); // hit points fill on start
            const std::size_t before = count("Boom");
            if (c.trigger) {
                // The handlers are called directly, so the rules are tested without relying on the
                // physics to find the contact.
                m.onTriggerEnter(*h.collider);
            } else {
                rc::Collision col;
                col.gameObject = h.object;
                col.collider = h.collider;
                m.onCollision(col);
            }
            EXPECT_EQ(count("Boom") - before, c.explodes ? 1u : 0u) << c.what;
            // The missile marked beforehand keeps its mark although it does not explode, so the
            // flag alone doesn't tell the two apart.
            EXPECT_EQ(m.activate, c.explodes || c.preActivated) << c.what;
            if (h.hp) {
                // Full points of 100 less the damage of 25.
                EXPECT_EQ(h.hp->CurrentPoint, c.explodes ? 75.0f : 100.0f) << c.what;
            }
            // Only a missile that exploded is removed; one that ignored the contact must survive
            // the step.
            rc::ObjectRef self = &m.gameObject();
            step();
            EXPECT_EQ(static_cast<bool>(self), !c.explodes)
                << c.what << ": removed at the end of the frame";
        }
    }
}

TEST_F(Contacts, OnlyTheTouchedObjectItselfIsDamaged) {
    auto& parent = object("parent", {}, "Enemy");
    auto& parentHp = parent.addComponent<HitPoint>();
    // The collider sits on a child without hit points; the search does not go up to the parent
    // that has them.
    auto& child = world.createObject("child", &parent.transform());
    auto& col = child.addComponent<rc::BoxCollider>();
    auto& m = missile<BareMissile>();
    step();
    m.onTriggerEnter(col);
    EXPECT_EQ(parentHp.CurrentPoint, 100.0f);
    EXPECT_TRUE(m.activate) << "explodes on anything it touches";
}

// A real flight into a wall: the engine's trigger contact reaches the missile.
TEST_F(Contacts, MissileFlyingIntoAWallExplodesWithoutDamage) {
    world.addSystem<rc::PhysicsWorld>(world);
    auto& wall = object("wall", {0, 0, 10}, "Untagged");
    // One unit thick and centred at z = 10, so the near face is at 9.5, where the explosion is
    // expected.
    wall.addComponent<rc::BoxCollider>().size = {10, 10, 1};
    auto& target = object("target", {0, 0, 20}, "Enemy");
    auto& hp = target.addComponent<HitPoint>();

    auto& m = missile<MissileScript>();
    auto& sphere = m.gameObject().addComponent<rc::SphereCollider>();
    sphere.radius = 0.3f;
    m.gameObject().addComponent<rc::Rigidbody>();
    // Starts with 0.4 units a step (20 x 0.02); at 60 a step covers 1.2 units, more than the wall
    // is thick.
    m.startSpeed = 20;
    m.explosionPrefab = marker("Boom");
    rc::ObjectRef self = &m.gameObject();
    step();
    // Collisions are switched off by default, so the contact has to arrive as a trigger for the
    // missile to explode.
    EXPECT_TRUE(sphere.isTrigger) << "made a trigger on start";
    for (int n = 0; n < 100 && self; ++n) {
        step();
    }
    ASSERT_FALSE(self) << "the missile ended";
    ASSERT_EQ(count("Boom"), 1u);
    EXPECT_NEAR(spawned("Boom")[0]->transform().position().z, 9.5f, 0.8f) << "at the wall";
    // The enemy ten units behind the wall keeps all its points.
    EXPECT_EQ(hp.CurrentPoint, 100.0f);
}

// ---------------------------------------------------------------- hit points

class HitPoints : public MissileWorld {
protected:
    HitPoints() {
        auto& o = object("tank", {5, 0, 0}, "Enemy");
        hp = &o.addComponent<HitPoint>();
        // On the same object as the hit points and not connected by hand: HitPoint has to find its
        // death hook itself.
        enemy = &o.addComponent<CountingEnemy>();
        auto& barObject = object("bar");
        bar = &barObject.addComponent<rc::Image>();
        hp->CurrentHitPoint = bar;
        // The text is the first child of the popup's root; popupTexts() below reads it from there.
        hp->PopUpPrefab = rc::makeTemplate("popup", [](rc::World& w) {
            auto& root = w.stageObject("popup");
            root.setTag("PopUp");
            auto& text = w.stageObject("text", &root.transform());
            text.addComponent<rc::TextMesh>();
            return &root;
        });
        // Hit points are filled on start, so damage before this step would not begin from 100.
        step();
    }
    std::vector<std::string> popupTexts() const {
        std::vector<std::string> out;
        for (rc::GameObject* p : world.findAllWithTag("PopUp")) {
            rc::Transform* first = p->transform().child(0);
            out.push_back(componentOf<rc::TextMesh>(first ? &first->gameObject() : nullptr).text);
        }
        return out;
    }
    HitPoint* hp = nullptr;
    CountingEnemy* enemy = nullptr;
    rc::Image* bar = nullptr;
};

// Dead() can be called more than once for one object: each hit that leaves the points at zero runs
// it again. Anything that overrides it has to guard against that itself.
TEST_F(HitPoints, OverkillClampsToZeroAndEveryFurtherHitRunsTheDeathHookAgain) {
    EXPECT_EQ(hp->CurrentPoint, 100.0f) << "full on start";
    hp->ApplyDamage(150);
    EXPECT_EQ(hp->CurrentPoint, 0.0f);
    // The ratio is (100 - 150) / 100 = -0.5, taken before the points are clamped, and it goes into
    // the bar's x scale unchanged.
    EXPECT_EQ(hp->_hitRatio, -0.5f) << "the bar reads the value before clamping";
    EXPECT_EQ(bar->transform().localScale(), (Vec3{-0.5f, 1, 1}));
    EXPECT_EQ(enemy->deaths, 1);
    // The popup shows the damage dealt, 150, not the 100 points that were left to lose.
    EXPECT_EQ(popupTexts(), (std::vector<std::string>{"150"}));

    hp->ApplyDamage(10);
    EXPECT_EQ(hp->CurrentPoint, 0.0f);
    EXPECT_EQ(enemy->deaths, 2);
    EXPECT_EQ(popupTexts(), (std::vector<std::string>{"150", "10"}));
}

TEST_F(HitPoints, PartialDamageScalesTheBarAndPopupsLiveThreeSeconds) {
    hp->ApplyDamage(25);
    EXPECT_EQ(hp->CurrentPoint, 75.0f);
    EXPECT_EQ(bar->transform().localScale(), (Vec3{0.75f, 1, 1}));
    EXPECT_EQ(enemy->deaths, 0);
    ASSERT_EQ(count("PopUp"), 1u);
    // The popup may appear a little off the hit object, so the check allows a distance instead of
    // an exact position.
    EXPECT_LE(rc::distance(spawned("PopUp")[0]->transform().position(), {5, 0, 0}), 0.4f);
    // 149 steps are 2.98 s; two more make 3.02 s and pass the popup's three seconds.
    step(149);
    EXPECT_EQ(count("PopUp"), 1u);
    step(2);
    EXPECT_EQ(count("PopUp"), 0u);
}

TEST_F(HitPoints, ZeroPointsWithoutADeathHookOnlyShowThePopup) {
    auto& o = object("wall");
    // Neither a bar, a popup template nor an enemy is set, and reaching zero must cope with all
    // three missing.
    auto& plain = o.addComponent<HitPoint>();
    step();
    plain.ApplyDamage(100);
    EXPECT_EQ(plain.CurrentPoint, 0.0f);
    EXPECT_EQ(count("PopUp"), 0u) << "no popup template: nothing spawned";
}

TEST(DamageText, ReadsLikeTheGeneralNumberFormat) {
    // The shortest text that stands for the float: 0.1f reads "0.1" and not the digits it would
    // have as a double.
    const std::pair<float, const char*> cases[] = {
        {10, "10"}, {2.5f, "2.5"}, {0.1f, "0.1"}, {150, "150"}, {-5, "-5"}, {33.3f, "33.3"},
    };
    for (auto [value, text] : cases) {
        EXPECT_EQ(formatDamage(value), text);
    }
    // Fixed from 1E-04 up to seven digits (or the number's own digits), exponent form outside.
    const std::pair<float, const char*> edges[] = {
        {0.0001f, "0.0001"}, {-0.0001f, "-0.0001"},  {0.00001f, "1E-05"},  {1.5e-5f, "1.5E-05"},
        {1e7f, "1E+07"},     {12345678, "12345678"}, {2.5e20f, "2.5E+20"}, {0, "0"},
    };
    // 1e7 has eight digits but only one that matters, so it takes the exponent form, while
    // 12345678 needs all eight and stays fixed. Exponents have a sign and at least two digits.
    for (auto [value, text] : edges) {
        EXPECT_EQ(formatDamage(value), text);
    }
    EXPECT_EQ(formatDamage(std::numeric_limits<float>::infinity()), "Infinity");
}

// ---------------------------------------------------------------- effects

using Effects = MissileWorld;

TEST_F(Effects, DestroyByTimeRemovesTheWholeObject) {
    auto& o = object("fx");
    auto& child = world.createObject("child", &o.transform());
    o.addComponent<DestroyByTime>(); // 1 s
    rc::ObjectRef root = &o, kid = &child;
    // 0.98 s, just short of the default of 1 s; two more steps reach 1.02 s.
    step(49);
    EXPECT_TRUE(root);
    step(2);
    EXPECT_FALSE(root);
    // The child goes with its parent, although only the parent has the component.
    EXPECT_FALSE(kid);
}

TEST_F(Effects, FaceCameraTurnsLikeTheMainCamera) {
    auto& cam = object("cam", {}, "MainCamera");
    cam.addComponent<rc::Camera>();
    cam.transform().setRotation(rc::Quat::euler(10, 70, 0));
    auto& o = object("popup");
    o.addComponent<FaceCamera>();
    step();
    // The object takes over the camera's rotation rather than turning towards the camera; here
    // both are at the origin, where there would be no direction to turn to.
    EXPECT_TRUE(rc::nearlyEqual(o.transform().rotation(), cam.transform().rotation()));
}

TEST(Registration, EveryComponentIsFoundByNameWithItsHandlers) {
    rc::Registry r;
    registerMissileComponents(r);
    // The registry is searched by these strings, so renaming a component means changing its
    // registered name and this list together.
    for (const char* name :
         {"MissileScript", "AirToAir", "JavelinMissile", "LowFlyMissile", "RacemeMissile",
          "Ricochet", "SpawnMissile", "Carrier", "MissileSpawner", "HitPoint", "DestroyByTime",
          "FaceCamera", "SimpleLauncher", "Torret", "TankEnemy", "GameController"}) {
        EXPECT_NE(r.find(name), nullptr) << name;
    }
    const rc::ComponentType* spawner = r.find("MissileSpawner");
    ASSERT_NE(spawner, nullptr);
    // Handlers are found by their exact spelling, so this one has to stay as it is written.
    EXPECT_NE(spawner->handler("SpawnMisile"), nullptr);
    const rc::FieldDescriptor* way = spawner->field("way");
    ASSERT_NE(way, nullptr);
    // The position in the list is the enum's value, so the order matters as much as the names.
    EXPECT_EQ(way->enumNames,
              (std::vector<std::string>{"AroundX", "AroundY", "AroundZ", "noRotate"}));
    const rc::FieldDescriptor* mode = r.find("Carrier")->field("typeOfTarget");
    ASSERT_NE(mode, nullptr) << "kinds carry the shared missile fields";
    // Index 1 must name the nearest mode; a reordered list would show one mode and select another.
    EXPECT_EQ(mode->enumNames.at(1), "targetNearestEnemy");
    EXPECT_NE(r.find("Torret")->handler("ShootUpTorret"), nullptr);
    EXPECT_NE(r.find("GameController")->handler("SpawnEnemyTank"), nullptr);
    EXPECT_NE(r.find("Carrier")->handler("CarrierSpawn"), nullptr);
}

} // namespace
