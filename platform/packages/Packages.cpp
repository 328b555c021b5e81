/*
 * Binds the package components to the names that scene files use for them. Each type is added to
 * the registry under a string, then its configurable members are chained on as fields and its
 * button actions as handlers, both through member pointers. Two template helpers hold the field
 * lists that several types share, and two record descriptions let plain structs appear as field
 * values. The strings are independent of the C++ names: renaming a member is harmless once its
 * pointer is updated, but changing a string cuts off the scenes that use it, and the compiler does
 * not notice.
 */
#include "platform/packages/Packages.h"

#include "platform/core/Registry.h"
#include "platform/packages/BikeCamera.h"
#include "platform/packages/BikeController.h"
#include "platform/packages/CarCamera.h"
#include "platform/packages/CarController.h"
#include "platform/packages/CharacterHud.h"
#include "platform/packages/EnemyAI.h"
#include "platform/packages/FlightCamera.h"
#include "platform/packages/FlightController.h"
#include "platform/packages/GameControllerBase.h"
#include "platform/packages/MeleeManager.h"
#include "platform/packages/Minimap.h"
#include "platform/packages/ObjectRotator.h"
#include "platform/packages/ThirdPersonController.h"
#include "platform/packages/TrafficSpawner.h"
#include "platform/ui/Text.h"

// Explicit specialisations like this must be declared before the first use that would instantiate
// the template, so they stand ahead of the registration functions whose fields hold such records.
template <> struct rc::RecordFields<rc::TrafficLane> {
    static void describe(RecordBuilder<TrafficLane>& b) { b.field("points", &TrafficLane::points); }
};

template <> struct rc::RecordFields<rc::VehicleDriveSettings> {
    static void describe(RecordBuilder<VehicleDriveSettings>& b) {
        b.field("maxSpeed", &VehicleDriveSettings::maxSpeed)
            .field("reverseSpeed", &VehicleDriveSettings::reverseSpeed)
            .field("acceleration", &VehicleDriveSettings::acceleration)
            .field("brakeDeceleration", &VehicleDriveSettings::brakeDeceleration)
            .field("coastDeceleration", &VehicleDriveSettings::coastDeceleration)
            .field("steerRate", &VehicleDriveSettings::steerRate)
            .field("fullTurnSpeed", &VehicleDriveSettings::fullTurnSpeed);
    }
};

namespace rc {

namespace {

// Each &T::member is looked up in the type being registered, so the list serves HealthController
// and EnemyAI alike. Returning the builder of T, not of a base, lets the caller chain on fields
// only T has. These are pointers to data members, so a value stored through them runs no setter:
// no clamping to maxHealth and no onDead.
template <class T> TypeBuilder<T>& healthFields(TypeBuilder<T>& b) {
    return b.field("currentHealth", &T::currentHealth)
        .field("maxHealth", &T::maxHealth)
        .field("isDead", &T::isDead)
        .field("healthRecovery", &T::healthRecovery)
        .field("healthRecoveryDelay", &T::healthRecoveryDelay)
        .field("fillHealthOnStart", &T::fillHealthOnStart);
}

template <class T> TypeBuilder<T>& cameraFields(TypeBuilder<T>& b) {
    return b.field("target", &T::target)
        .field("followTag", &T::followTag)
        .field("distance", &T::distance)
        .field("height", &T::height)
        .field("lookHeight", &T::lookHeight)
        .field("followSpeed", &T::followSpeed);
}

void registerCharacter(Registry& r) {
    // Held in a variable because healthFields takes the builder by non-const reference, which a
    // temporary cannot bind to.
    auto health = r.add<HealthController>("HealthController");
    healthFields(health);

    auto enemy = r.add<EnemyAI>("EnemyAI");
    healthFields(enemy)
        .field("perceptionRadius", &EnemyAI::perceptionRadius)
        .field("attackReach", &EnemyAI::attackReach)
        .field("attackDamage", &EnemyAI::attackDamage)
        .field("attackCooldown", &EnemyAI::attackCooldown)
        .field("chaseSpeed", &EnemyAI::chaseSpeed)
        .field("patrolSpeed", &EnemyAI::patrolSpeed)
        .field("waypointReach", &EnemyAI::waypointReach)
        .field("waypointArea", &EnemyAI::waypointArea)
        .field("targetTag", &EnemyAI::targetTag)
        .field("idleState", &EnemyAI::idleState)
        .field("walkState", &EnemyAI::walkState)
        .field("runState", &EnemyAI::runState)
        .field("attackState", &EnemyAI::attackState)
        .field("dieState", &EnemyAI::dieState)
        .field("attackSound", &EnemyAI::attackSound)
        .field("check_death", &EnemyAI::check_death);

    r.add<WaypointArea>("WaypointArea").field("waypoints", &WaypointArea::waypoints);

    r.add<MeleeWeapon>("MeleeWeapon")
        .field("damage", &MeleeWeapon::damage)
        .field("reach", &MeleeWeapon::reach);

    // strikeSeconds should stay below attackCooldown, so the weapon's colliders rest between
    // blows. With the defaults, attacks 0.5 s apart leave 0.25 s of contact and 0.25 s of rest.
    r.add<MeleeManager>("MeleeManager")
        .field("rightWeapon", &MeleeManager::rightWeapon)
        .field("fistDamage", &MeleeManager::fistDamage)
        .field("fistReach", &MeleeManager::fistReach)
        .field("attackCooldown", &MeleeManager::attackCooldown)
        .field("attackAngle", &MeleeManager::attackAngle)
        .field("strikeSeconds", &MeleeManager::strikeSeconds)
        .field("attackState", &MeleeManager::attackState)
        .field("blowSound", &MeleeManager::blowSound)
        .handler("attack", &MeleeManager::attack);

    // sprint is both a configured starting value and the state the sprint handlers change.
    // sprintOn and sprintOff set it outright, so repeating them does no harm, while toggleSprint
    // flips it on each call. jump only leaves a request, so the button may fire at any point of
    // the frame.
    r.add<ThirdPersonController>("ThirdPersonController")
        .field("moveSpeed", &ThirdPersonController::moveSpeed)
        .field("sprintSpeed", &ThirdPersonController::sprintSpeed)
        .field("turnSpeed", &ThirdPersonController::turnSpeed)
        .field("jumpSpeed", &ThirdPersonController::jumpSpeed)
        .field("gravity", &ThirdPersonController::gravity)
        .field("groundProbe", &ThirdPersonController::groundProbe)
        .field("groundMask", &ThirdPersonController::groundMask)
        .field("obstacleMask", &ThirdPersonController::obstacleMask)
        .field("cameraPivot", &ThirdPersonController::cameraPivot)
        .field("moveJoystickTag", &ThirdPersonController::moveJoystickTag)
        .field("turnJoystickTag", &ThirdPersonController::turnJoystickTag)
        .field("idleState", &ThirdPersonController::idleState)
        .field("runState", &ThirdPersonController::runState)
        .field("sprint", &ThirdPersonController::sprint)
        .handler("sprintOn", &ThirdPersonController::sprintOn)
        .handler("sprintOff", &ThirdPersonController::sprintOff)
        .handler("toggleSprint", &ThirdPersonController::toggleSprint)
        .handler("jump", &ThirdPersonController::jump);

    r.add<CharacterHud>("CharacterHud")
        .field("fadeTextSeconds", &CharacterHud::fadeTextSeconds)
        .field("fadeTextLabel", &CharacterHud::fadeTextLabel);

    r.add<GameControllerBase>("GameControllerBase")
        .field("playerPrefab", &GameControllerBase::playerPrefab)
        .field("spawnPoint", &GameControllerBase::spawnPoint)
        .field("displayInfoInFadeText", &GameControllerBase::displayInfoInFadeText)
        .field("hud", &GameControllerBase::hud)
        .handler("reloadScene", &GameControllerBase::reloadScene);
}

void registerVehicles(Registry& r) {
    r.add<FlightController>("FlightController")
        .field("useCustomInput", &FlightController::useCustomInput)
        .field("forwardSpeed", &FlightController::forwardSpeed)
        .field("strafeSpeed", &FlightController::strafeSpeed)
        .field("climbSpeed", &FlightController::climbSpeed)
        .field("turnSpeed", &FlightController::turnSpeed)
        .field("obstacleMask", &FlightController::obstacleMask);

    r.add<BikeController>("BikeController")
        .field("useInputAxes", &BikeController::useInputAxes)
        .field("drive", &BikeController::drive)
        .field("obstacleMask", &BikeController::obstacleMask)
        .field("maxLeanAngle", &BikeController::maxLeanAngle)
        .field("leanSpeed", &BikeController::leanSpeed)
        .handler("setThrottle", &BikeController::setThrottle)
        .handler("setBrake", &BikeController::setBrake)
        .handler("setSteering", &BikeController::setSteering);

    r.add<CarController>("CarController")
        .field("useInputAxes", &CarController::useInputAxes)
        .field("drive", &CarController::drive)
        .field("obstacleMask", &CarController::obstacleMask)
        .handler("setThrottle", &CarController::setThrottle)
        .handler("setBrake", &CarController::setBrake)
        .handler("setSteering", &CarController::setSteering);

    auto follow = r.add<FollowCamera>("FollowCamera");
    cameraFields(follow);
    auto flight = r.add<FlightCamera>("FlightCamera");
    cameraFields(flight);
    auto bike = r.add<BikeCamera>("BikeCamera");
    cameraFields(bike);
    auto car = r.add<CarCamera>("CarCamera");
    // The shared helper hands back the CarCamera builder, which is what allows these car-only
    // fields to follow it.
    cameraFields(car)
        .field("obstacleMask", &CarCamera::obstacleMask)
        .field("minDistance", &CarCamera::minDistance)
        .field("wallMargin", &CarCamera::wallMargin);
}

void registerMinimapAndTraffic(Registry& r) {
    // radius both selects and scales: at 100, a target 50 m east of the centre gets u = 0.5 on an
    // unturned map, and one 101 m away is dropped. If no active object carries followTag, the map
    // has no blips at all.
    r.add<Minimap>("Minimap")
        .field("followTag", &Minimap::followTag)
        .field("radius", &Minimap::radius)
        .field("rotateWithTarget", &Minimap::rotateWithTarget);
    // A marker needs its target by the first refresh, since one seen without a target is removed
    // for good.
    r.add<MinimapMarker>("MinimapMarker")
        .field("target", &MinimapMarker::target)
        .field("icon", &MinimapMarker::icon);

    // lanes and laneObjects are merged once in onStart, where lanes of fewer than two points are
    // discarded, so later edits to either have no effect. Keep spawnRadius below despawnRadius:
    // with 90 and 80, a car placed 85 m away would be due for removal on the next frame.
    // spawnInterval counts from a successful placement; a failed try is repeated the next frame.
    r.add<TrafficSpawner>("TrafficSpawner")
        .field("carPrefabs", &TrafficSpawner::carPrefabs)
        .field("lanes", &TrafficSpawner::lanes)
        .field("laneObjects", &TrafficSpawner::laneObjects)
        .field("spawnRadius", &TrafficSpawner::spawnRadius)
        .field("despawnRadius", &TrafficSpawner::despawnRadius)
        .field("minSpawnDistance", &TrafficSpawner::minSpawnDistance)
        .field("maxCars", &TrafficSpawner::maxCars)
        .field("spawnInterval", &TrafficSpawner::spawnInterval)
        .field("carSpeed", &TrafficSpawner::carSpeed)
        .field("carSpacing", &TrafficSpawner::carSpacing)
        .field("junctionReach", &TrafficSpawner::junctionReach);
    // For cars the spawner places, lane and speed are overwritten after instantiation, while the
    // other fields keep the prefab's values. A prefab without this component gets one with
    // defaults, whose obstacleMask of 0 means it never brakes. segment and order are left out
    // because they are running state. width spreads the three rays: 2 puts them at -0.9, 0 and 0.9
    // m.
    r.add<TrafficCar>("TrafficCar")
        .field("lane", &TrafficCar::lane)
        .field("speed", &TrafficCar::speed)
        .field("obstacleMask", &TrafficCar::obstacleMask)
        .field("lookAhead", &TrafficCar::lookAhead)
        .field("width", &TrafficCar::width)
        .field("eyeHeight", &TrafficCar::eyeHeight);
    r.add<ObjectRotator>("ObjectRotator").field("rate", &ObjectRotator::rate);
}

} // namespace

// The sole entry point with external linkage; a new group of components must be called from here
// to reach the registry.
void registerPackageComponents(Registry& registry) {
    registerCharacter(registry);
    registerVehicles(registry);
    registerMinimapAndTraffic(registry);
}

} // namespace rc
