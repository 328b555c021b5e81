#pragma once
// What every test of the game's components starts from: the class-wide fields as a fresh
// process has them (they outlive worlds and scenes, as in the game), and a world that keeps
// its log quiet, records its trace and keeps its preferences in memory.

#include "game/ads/AdUnits.h"
#include "game/state/SharedState.h"
#include "platform/core/World.h"
#include "platform/prefs/MemoryPreferenceStore.h"
#include "platform/prefs/Preferences.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game_test {

inline void freshProcess() {
    vGameControllerShared::instance.reset();
    vGameControllerShared::Check_MFailed = false;
    vGameControllerShared::Active_Enemies = false;
    vGameControllerShared::ContinueAfterStory = false;
    EnemyShared::kill = 0;
    level_settingShared::enemies_count = 1;
    level_settingShared::missiontime = 0;
    level_settingShared::mission_Points = 0;
    TransformationShared::instance.reset();
    TransformationShared::player_number = 0;
    Pick_BonusShared::adding = false;
    Bonus_for_PlayerShared::onkz = false;
    detectionShared::current_car_No = 0;
    detectionShared::current_car.reset();
    HandlingShared::vloume = true;
    BannerAdShared::showBanner = true;
    BannerAd::bannerView.reset();
    TrafficSpawnerFollowerShared::Instance.reset();
}

class GameWorld {
protected:
    explicit GameWorld(std::uint64_t seed = 1) : world(seed) {
        world.log().setEcho(false);
        world.trace().addListener([this](const rc::TraceEvent& e) { events.push_back(e); });
    }
    // References into this world held by class-wide fields must not outlive it.
    ~GameWorld() { freshProcess(); }
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Declared first: the world may still report while it is torn down.
    std::vector<rc::TraceEvent> events;

private:
    // Runs before the world exists, so nothing of a previous test is seen by its start.
    struct Fresh {
        Fresh() { freshProcess(); }
    } fresh_;

protected:
    rc::World world;
    rc::Preferences& prefs = world.addSystem<rc::Preferences>(
        std::make_unique<rc::MemoryPreferenceStore>(), world.trace(), world.log());
};

} // namespace game_test
