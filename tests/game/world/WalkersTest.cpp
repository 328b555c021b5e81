// Civilians, patrols, survivors and the traffic follower, walking the real navigation mesh
// where the walk is the point.

#include "WorldFixture.h"

#include "game/player/Transformation.h"
#include "game/world/CivillianController.h"
#include "game/world/Patrolligpoints.h"
#include "game/world/SurvivalPeople.h"
#include "game/world/TrafficSpawnerFollower.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/packages/ObjectRotator.h"

#include <utility>

namespace world_test {
namespace {

// Adds navigation to WorldScene. The base's members are built first, so physics exists before nav
// does, but there is no mesh until a test calls ground(); tests that need no walking skip it.
class Walkers : public WorldScene {
protected:
    rc::NavigationSystem& nav = world.addSystem<rc::NavigationSystem>(world);

    // The slab is 0.2 thick and centred at y = -0.1, so its top lies at y = 0, the height of the
    // waypoints. Its collider must exist before rebuild(), and its 30 by 30 area reaches 15 each
    // way, past the furthest point at 8.
    void ground() {
        auto& g = object("Ground", {0, -0.1f, 0});
        auto& box = g.addComponent<rc::BoxCollider>();
        box.size = {30, 0.2f, 30};
        box.navArea = rc::NavArea::Walkable;
        // ASSERT_TRUE returns from the enclosing function, so ground() has to be void and a
        // failure here ends ground(), not the test that called it.
        ASSERT_TRUE(nav.rebuild());
    }

    // The count before each push numbers the names: Point0, Point1 and so on, starting again at 0
    // on each call. The world owns the objects; the vector holds references to them.
    std::vector<rc::ObjectRef> points(std::initializer_list<rc::Vec3> at) {
        std::vector<rc::ObjectRef> out;
        for (rc::Vec3 p : at) {
            out.push_back(&object("Point" + std::to_string(out.size()), p));
        }
        return out;
    }

    // A civilian standing alone, with or without its agent.
    CivillianController& civilian(bool withAgent) {
        // Staged rather than created live, so that the animation states and the optional agent are
        // in place before the controller goes live at the commit.
        auto& o = world.stageObject("Civilian");
        // Animator ignores a play of a state it does not have, so idleDie2 must be listed for a
        // death to show in currentState(). It does not loop.
        o.addComponent<rc::Animator>().states = {{"Walk", 1, true}, {"idleDie2", 1, false}};
        if (withAgent) {
            o.addComponent<rc::NavMeshAgent>();
        }
        auto& c = o.addComponent<CivillianController>();
        world.commit(o);
        world.advance(kFrame);
        return c;
    }
};

TEST_F(Walkers, CivilianWalksTheLineBackAndForth) {
    ground();
    auto& spawner = object("Spawner").addComponent<CivillianWaypointController>();
    spawner.speed = 3.5f;
    spawner.wayPoints = points({{-4, 0, 0}, {0, 0, 0}, {4, 0, 0}});
    // The template stages its object and leaves the commit to whoever instantiates it. The agent
    // and the Animator are added ahead of the controller that uses them.
    spawner.civillian_prfb = rc::makeTemplate("Civilian", [](rc::World& w) {
        auto& o = w.stageObject("Civilian");
        o.addComponent<rc::Animator>();
        o.addComponent<rc::NavMeshAgent>();
        o.addComponent<CivillianController>();
        return &o;
    });
    world.advance(kFrame);
    ASSERT_TRUE(spawner.civillian);
    // At speed 3.5 one frame covers about 0.06, so the 0.2 tolerance allows for a first step away
    // from waypoint 0.
    EXPECT_TRUE(rc::nearlyEqual(spawner.civillian->transform().position(), {-4, 0, 0}, 0.2f));
    auto& walker = *spawner.civillian->getComponent<CivillianController>();
    EXPECT_FLOAT_EQ(walker.speed, 3.5f);
    EXPECT_FALSE(walker.anim->applyRootMotion);

    // The first target is waypoint 0, where it stands: the first frame moves on to 1.
    std::vector<std::pair<int, bool>> visits{{walker.wayPointIndex, walker.isReverse}};
    // The seventh state comes after five legs of 4 units, 20 units or about 6 seconds at 3.5. The
    // 30-second cap only keeps a stuck walker from looping forever.
    for (int frame = 0; frame < 60 * 30 && visits.size() < 7; ++frame) {
        world.advance(kFrame);
        std::pair<int, bool> now{walker.wayPointIndex, walker.isReverse};
        // Index and direction are compared together after each frame, so a state that lasts a
        // single frame is still caught, and one that holds is stored once.
        if (now != visits.back()) {
            visits.push_back(now);
        }
    }
    // The two ends turn differently: at waypoint 2 the index and the flag change together, to {1,
    // true}, while at waypoint 0 the flag clears first and the index moves a frame later.
    const std::vector<std::pair<int, bool>> expected{{1, false}, {2, false}, {1, true}, {0, true},
                                                     {0, false}, {1, false}, {2, false}};
    EXPECT_EQ(visits, expected) << "0, 1, 2, 1, 0, then 0 again for one frame, 1, 2";
}

TEST_F(Walkers, CivilianDiesFromAHardBumpOrAMissileOnly) {
    // Creates civilianWarning, which is null until this call and is read in each case below.
    missionController();
    // part: the tag of a child collider of the other body that makes the contact, which is
    // the tag that counts.
    struct Case {
        const char* tag;
        float speed;
        bool dies;
        const char* part = nullptr;
    };
    // The bump limit of 6 is inclusive: 5.9 spares, 6.0 kills. A missile kills at 0.1, and an
    // untagged body does not at 20. The last two cases give parent and part opposite verdicts, and
    // the part's tag wins both times.
    for (const Case& c :
         {Case{"Player", 5.9f, false}, Case{"Player1", 6.0f, true}, Case{"Player", 6.0f, true},
          Case{"Missile", 0.1f, true}, Case{"Untagged", 20, false},
          Case{"Untagged", 0.1f, true, "Missile"}, Case{"Player", 20, false, "Untagged"}}) {
        CivillianController& walker = civilian(true);
        auto& other = object("Other", {}, c.tag);
        rc::Collider* collider = nullptr;
        if (c.part) {
            collider = &object("Part", {}, c.part, &other).addComponent<rc::SphereCollider>();
        }
        // The contact is handed to the controller directly, which fixes the relative speed
        // exactly. Without a part the collider is null and the body's own tag decides.
        walker.onCollision({&other, collider, {c.speed, 0, 0}, {}});
        EXPECT_EQ(walker.isDead, c.dies) << c.tag << " at " << c.speed;
        EXPECT_EQ(walker.anim->currentState() == "idleDie2", c.dies) << c.tag;
        EXPECT_EQ(civilianWarning->activeSelf(), c.dies) << c.tag;
        // Hidden again by hand, or the warning from a fatal case would still be showing when the
        // next case expects none.
        civilianWarning->setActive(false);
        world.destroy(walker.gameObject());
        world.destroy(other);
        world.advance(kFrame);
    }
}

TEST_F(Walkers, KilledCivilianStopsAndIsRemovedTwoSecondsLater) {
    missionController();
    CivillianController& walker = civilian(true);
    auto& missile = visitor("Missile", "Missile");
    triggerBox(walker.gameObject(), {1, 2, 1});
    moveTo(missile, {0, 0, 0});
    // The missile starts at z = -50, clear of the trigger box, and is then moved inside. Advancing
    // by a full physics step lets the overlap be detected and reported to the controller.
    world.advance(rc::kPhysicsStep);
    ASSERT_TRUE(walker.isDead);
    EXPECT_FLOAT_EQ(walker.nvAgent->speed, 0.0f);
    EXPECT_TRUE(civilianWarning->activeSelf());
    const std::size_t plays = walker.anim->playCount();
    walker.onTriggerEnter(*missile.getComponent<rc::Collider>());
    EXPECT_EQ(walker.anim->playCount(), plays) << "a second missile changes nothing";
    // 1.9 and then 0.2 seconds bracket the two-second delay: the body is still there before it and
    // gone by 2.1.
    frames(1.9);
    EXPECT_NE(world.find("Civilian"), nullptr);
    frames(0.2);
    EXPECT_EQ(world.find("Civilian"), nullptr);
    // A dead civilian neither counts as an enemy kill nor changes the score.
    EXPECT_EQ(EnemyShared::kill, 0);
    EXPECT_EQ(coins(), 0);
}

TEST_F(Walkers, CivilianWithoutAnAgentSaysSoAndStands) {
    CivillianController& walker = civilian(false);
    // A waypoint 5 units away gives the walker somewhere to go, so staying at the origin shows
    // that it does not move without an agent.
    walker.wayPoints = points({{5, 0, 0}});
    world.advance(kFrame);
    EXPECT_TRUE(
        world.log().contains("Message Error! please assign NavMeshAgent Component to character"));
    EXPECT_TRUE(rc::nearlyEqual(walker.transform().position(), {0, 0, 0}));
}

TEST_F(Walkers, SequencedPatrolVisitsItsPointsOnceAndHaltsWithItsRotorsOff) {
    ground();
    auto& drone = world.stageObject("Drone");
    drone.transform().setPosition({-8, 0, 0});
    auto& agent = drone.addComponent<rc::NavMeshAgent>();
    auto& patrol = drone.addComponent<Patrolligpoints>();
    // Neighbouring points are 5 apart, more than the stopping distance of 3, so a switch never
    // starts already within reach of the next target. From x = -8 the switches fall near x = -5, 0
    // and 5, and the last one halts the drone short of the point at 8.
    patrol.waypoints = points({{-2, 0, 0}, {3, 0, 0}, {8, 0, 0}});
    patrol.sequenced = true;
    patrol.speed = 3;
    patrol.StoppingDistance = 3;
    auto& rotor = world.stageObject("Rotor", &drone.transform()).addComponent<rc::ObjectRotator>();
    world.commit(drone);

    auto distanceTo = [&](int index) {
        return rc::distance(
            drone.transform().position(),
            patrol.waypoints[static_cast<std::size_t>(index)]->transform().position());
    };
    std::vector<int> targets{patrol.number};
    float before = distanceTo(0);
    for (int frame = 0; frame < 60 * 20 && !agent.isStopped(); ++frame) {
        world.advance(kFrame);
        const int previous = targets.back();
        if (patrol.number != previous) {
            targets.push_back(patrol.number);
            EXPECT_LT(distanceTo(previous), 3.0f);
            // before still holds the distance to the old target one frame earlier. Together with
            // the check above, it pins the switch to the frame that crosses 3.
            EXPECT_GE(before, 3.0f) << "switched at the first frame closer than 3";
        }
        // Measured to the current target, so after a switch the next comparison starts from the
        // new point.
        before = distanceTo(patrol.number);
    }
    // The closing 0 is the index wrapping round after the last point; the drone stops there
    // instead of starting a second lap.
    EXPECT_EQ(targets, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_TRUE(agent.isStopped());
    EXPECT_FALSE(rotor.enabled());
    const rc::Vec3 halted = drone.transform().position();
    frames(2);
    EXPECT_TRUE(rc::nearlyEqual(drone.transform().position(), halted, 0.05f)) << "it never resumes";
    EXPECT_EQ(patrol.number, 0);
}

TEST_F(Walkers, StoppedPatrolHoldsItsAgent) {
    ground();
    auto& guard = world.stageObject("Guard");
    auto& agent = guard.addComponent<rc::NavMeshAgent>();
    auto& patrol = guard.addComponent<Patrolligpoints>();
    // The points lie 6 units off on either side, so a patrol that ignored Stop would leave the
    // origin within the second that follows.
    patrol.waypoints = points({{6, 0, 0}, {-6, 0, 0}});
    patrol.Stop = true;
    world.commit(guard);
    frames(1);
    EXPECT_TRUE(agent.isStopped());
    EXPECT_TRUE(rc::nearlyEqual(guard.transform().position(), {0, 0, 0}, 0.05f));
}

TEST_F(Walkers, SurvivorTakesTheFirstPoseThatApplies) {
    struct Case {
        bool stand, knee, meditate;
        const char* pose; // "" for none
    };
    // Earlier flags hide later ones: with all three set, only isStandInjured reaches the Animator.
    // The empty pose equals none of the names, so the last case expects all three parameters to be
    // false.
    for (const Case& c :
         {Case{true, true, true, "isStandInjured"}, Case{false, true, true, "isKneeInjured"},
          Case{false, false, true, "isMeditate"}, Case{false, false, false, ""}}) {
        auto& o = world.stageObject("Survivor");
        auto& anim = o.addComponent<rc::Animator>();
        auto& s = o.addComponent<SurvivalPeople>();
        s.isStandInjured = c.stand;
        s.isKneeInjured = c.knee;
        s.isMeditate = c.meditate;
        world.commit(o);
        world.advance(kFrame);
        for (const char* pose : {"isStandInjured", "isKneeInjured", "isMeditate"}) {
            EXPECT_EQ(anim.getBool(pose), std::string(pose) == c.pose) << pose << " for " << c.pose;
        }
        world.destroy(o);
    }
}

TEST_F(Walkers, SurvivorRunsToTheEscapePointAndLeaves) {
    ground();
    auto& exit = object("Exit", {8, 0, 0});
    auto& o = world.stageObject("Survivor");
    o.addComponent<rc::Animator>().states = {{"Idle", 1, true}, {"Run", 1, true}};
    o.addComponent<rc::NavMeshAgent>();
    triggerBox(o);
    o.addComponent<SurvivalPeople>().escapePoint = &exit;
    world.commit(o);
    // A second without a visitor shows that the survivor waits for the trigger and does not leave
    // on its own.
    frames(1);
    EXPECT_TRUE(o.activeSelf());
    auto& side = visitor("Side", "Player1");
    moveTo(side, {0, 0, 0});
    world.advance(rc::kPhysicsStep);
    EXPECT_EQ(o.getComponent<rc::Animator>()->currentState(), "Run");
    frames(5);
    // Leaving means being deactivated, not destroyed, so its final position can still be read and
    // compared with the exit.
    EXPECT_FALSE(o.activeSelf());
    EXPECT_LT(rc::distance(o.transform().position(), exit.transform().position()), 2.5f);
}

TEST_F(Walkers, TrafficFollowsTheBikeAfterTheChange) {
    auto& robotForm = object("Robot", {2, 0, 3}, "Player");
    auto& bikeForm = object("Bike");
    bikeForm.setActive(false);
    auto& follower = object("TrafficSpawner").addComponent<TrafficSpawnerFollower>();
    auto& forms = object("Forms").addComponent<Transformation>();
    forms.RobotList = {&robotForm};
    forms.BikeList = {&bikeForm};
    world.advance(kFrame);
    EXPECT_EQ(follower.target.get(), &robotForm);
    EXPECT_TRUE(rc::nearlyEqual(follower.transform().position(), {2, 0, 3}));

    forms.RobotToBike();
    // The change is not checked at once: 2.1 seconds pass before the bike is expected as the
    // target.
    frames(2.1);
    EXPECT_EQ(follower.target.get(), &bikeForm);
    // Moving the bike after the switch shows that the follower keeps tracking its new target and
    // did not just copy its position once.
    bikeForm.transform().setPosition({-7, 0, 11});
    world.advance(kFrame);
    EXPECT_TRUE(rc::nearlyEqual(follower.transform().position(), {-7, 0, 11}));
}

} // namespace
} // namespace world_test
