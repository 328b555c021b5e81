#pragma once
// Class-wide fields the game's components share across scenes. This header is the one place
// they are defined: each owning component derives from its "...Shared" struct, so the game
// reads them under the owner's name (vGameController::instance, Transformation::player_number,
// Pick_Bonus::adding, ...). They live for the whole process and survive scene loads; the
// components that own them reset them when the gameplay scene starts, as noted on each.

#include "platform/core/Handle.h"
#include "platform/core/GameObject.h"

namespace rc {
class GameObject;
}
class vGameController;
class Transformation;
class TrafficSpawnerFollower;

struct vGameControllerShared {
    // The mission controller of the running gameplay scene; set by it on creation.
    static inline rc::Ref<vGameController> instance;
    // Mission over (won or lost): no further win or loss, no health bar refresh.
    // Cleared at level start.
    static inline bool Check_MFailed = false;
    // The story has been continued: the story may release its next enemy group.
    static inline bool Active_Enemies = false;
    // The story has been continued: typed letters no longer tick.
    static inline bool ContinueAfterStory = false;
};

struct EnemyShared {
    // Enemies killed and cage keys taken in the current mission. Reset to 0 at level start,
    // by the next-level button and by the failure sequence; raised by one per enemy death.
    static inline int kill = 0;
};

struct level_settingShared {
    // The level's kill target, mission time and mission-points target, published at level
    // start. A mission time below 1.0 means time up.
    static inline int enemies_count = 1;
    static inline float missiontime = 0;
    static inline int mission_Points = 0;
};

struct TransformationShared {
    // The form controller of the running gameplay scene; set by it on start.
    static inline rc::Ref<Transformation> instance;
    // The form in play: 0 robot, 1 UFO, 2 bike. 0 on start and on returning to the robot.
    static inline int player_number = 0;
};

struct Pick_BonusShared {
    // A coin bonus of 100 waits to be credited by the mission controller. Cleared whenever
    // a Pick_Bonus starts and when the controller credits it.
    static inline bool adding = false;
};

struct Bonus_for_PlayerShared {
    // A death bonus has been given; no other enemy gives one until a Bonus_for_Player starts.
    static inline bool onkz = false;
};

struct detectionShared {
    // The car the player last stood next to, for the car-picking component.
    static inline int current_car_No = 0;
    static inline rc::ObjectRef current_car;
};

struct HandlingShared {
    // Sound on; toggled by the title menu's sound button. Lasts for the process.
    static inline bool vloume = true;
};

struct BannerAdShared {
    // Banners wanted. Cleared by the controls that return to the title menu and by the
    // rate and more-games buttons; never set again within a process.
    static inline bool showBanner = true;
};

struct TrafficSpawnerFollowerShared {
    // The traffic follower of the running scene; its target is the form in play.
    static inline rc::Ref<TrafficSpawnerFollower> Instance;
};
