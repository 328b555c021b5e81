/*
 * Covers how a level is won, how progress is written to the preferences, and two components that
 * switch on groups of enemies. The first two tests run the full mission scene through start(); the
 * Volumes tests build just the objects they need and do not call it, so gc stays null there. The
 * area test adds physics because its group wakes on a touch, while the second group follows a
 * marker's target.
 */
#include "MissionFixture.h"

#include "game/menus/LevelManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/packages/MinimapMarker.h"

using namespace game::test;

TEST_F(MissionScene, LevelWithEnoughTimeIsWonOnTheFifthKillNeverByTime) {
    start({{5, 300}});
    for (int k = 1; k <= 4; ++k) {
        EnemyShared::kill = k;
        world.advance(1.0);
    }
    EXPECT_FALSE(vGameController::Check_MFailed);
    EnemyShared::kill = 5;
    world.advance(1.0 / 60);
    // The flag is raised by a win as well as by a loss; the hidden time-up image shows that the
    // clock did not end the level.
    EXPECT_TRUE(vGameController::Check_MFailed);
    EXPECT_FALSE(active("TimeUp_image"));
}

TEST_F(MissionScene, ProgressHandlersWriteTheirKeysAndLoad) {
    world.setBuildList({{"Launch", nullptr}, {"LevelSelection", nullptr}});
    start();
    auto& handlers = world.createObject("Handlers");
    auto& next = handlers.addComponent<LevelManagerFunctions>();
    auto& complete = handlers.addComponent<missionComplete>();

    prefs.setInt(keys::CurrentLevel, 3);
    // NextLevelOpen() moves the chosen level from 3 to 4 and marks Level4; LevelComplete() below
    // marks the current level 2 and leaves 3 alone.
    next.NextLevelOpen();
    EXPECT_EQ(prefs.getInt(keys::CurrentLevel, 0), 4);
    EXPECT_EQ(prefs.getInt("Level4", 0), 1);

    prefs.setInt(keys::CurrentLevel, 2);
    complete.LevelComplete();
    EXPECT_EQ(prefs.getInt("Level2", 0), 1);
    EXPECT_EQ(prefs.getInt("Level3", 0), 0);

    // A separate world with an empty store, since start() has already written CurrentLevel in the
    // fixture's one.
    rc::World bare;
    auto& barePrefs = bare.addSystem<rc::Preferences>(std::make_unique<rc::MemoryPreferenceStore>(), bare.trace(),
                                                      bare.log());
    LevelManager::LevelCompleted(bare);
    EXPECT_EQ(barePrefs.getInt("Level0", 0), 1) << "no chosen level marks level 0, which no icon reads";
}

namespace {

// Two volumes and a player body dropped into them.
struct Volumes : MissionScene {
    rc::GameObject* group = nullptr;
    rc::GameObject* second = nullptr;

    rc::GameObject& walker(const std::string& tag, rc::Vec3 at) {
        auto& o = world.createObject("walker-" + tag);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.addComponent<rc::SphereCollider>().radius = 0.4f;
        // Without gravity the body stays at the given spot while the frames run.
        o.addComponent<rc::Rigidbody>().setUseGravity(false);
        return o;
    }
};

} // namespace

TEST_F(Volumes, AreaTriggerWakesItsGroupForThePlayerOnly) {
    world.addSystem<rc::PhysicsWorld>(world);
    group = &world.createObject("Group");
    group->setActive(false);
    auto& zone = world.createObject("Zone");
    zone.addComponent<rc::BoxCollider>().isTrigger = true;
    zone.getComponent<rc::BoxCollider>()->size = {4, 4, 4};
    zone.addComponent<map_On>().Enemies = group;
    // This handle tests false once the zone is destroyed, where a plain reference would dangle.
    rc::ObjectRef zoneRef = &zone;

    // The tag begins with "Player", so a match by prefix would wake the group here and fail the
    // test.
    auto& other = walker("Player1", {0, 0, 0});
    for (int i = 0; i < 5; ++i) world.advance(0.02);
    EXPECT_FALSE(group->activeSelf()) << "\"Player1\" colliders do not wake the group";
    world.destroy(other);
    walker("Player", {0, 0, 0});
    for (int i = 0; i < 5; ++i) world.advance(0.02);
    EXPECT_TRUE(group->activeSelf());
    EXPECT_FALSE(zoneRef) << "the volume fires once and is gone";
}

TEST_F(Volumes, SecondGroupIsReleasedOnceWhenTheObjectiveIsDone) {
    second = &world.createObject("Second");
    second->setActive(false);
    auto& objective = world.createObject("Objective");
    auto& target = world.createObject("Target");
    auto& marker = objective.addComponent<rc::MinimapMarker>();
    marker.target = &target;
    auto& releaser = objective.addComponent<Second_On>();
    releaser.Second_Enemy = second;
    world.advance(0.02);
    EXPECT_FALSE(second->activeSelf());
    // The reference is emptied while the Target object itself lives on.
    marker.target.reset();
    world.advance(0.02);
    EXPECT_TRUE(second->activeSelf());
    // Hidden by hand, so that a second release within the next ten frames would be seen.
    second->setActive(false);
    for (int i = 0; i < 10; ++i) world.advance(0.02);
    EXPECT_FALSE(second->activeSelf()) << "released once, however long the target stays empty";
    EXPECT_TRUE(releaser.hogya);
}
