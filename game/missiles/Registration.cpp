/*
 * Describes the missiles subsystem to a registry: component types are added under string names,
 * with pointers to their configured members and to the methods that can be called by name. The
 * missile kinds go through addMissile, which lists the shared fields first and hands back the
 * builder, so a kind's own entries are chained after them. The other components are added directly
 * and list only their own entries. The compiler does not tie the strings to the members, so
 * renaming a member leaves its registered name as it was.
 */
#include "game/missiles/Registration.h"

#include "game/missiles/AirToAir.h"
#include "game/missiles/Carrier.h"
#include "game/missiles/DestroyByTime.h"
#include "game/missiles/FaceCamera.h"
#include "game/missiles/GameController.h"
#include "game/missiles/HitPoint.h"
#include "game/missiles/ImpactBurst.h"
#include "game/missiles/JavelinMissile.h"
#include "game/missiles/LowFlyMissile.h"
#include "game/missiles/MissileScript.h"
#include "game/missiles/MissileSpawner.h"
#include "game/missiles/RacemeMissile.h"
#include "game/missiles/Ricochet.h"
#include "game/missiles/SimpleLauncher.h"
#include "game/missiles/SpawnMissile.h"
#include "game/missiles/TankEnemy.h"
#include "game/missiles/Torret.h"
#include "game/missiles/TurretAim.h"

namespace {

using namespace Missiles;

// The configured fields every missile kind shares, in their declared order, with the ranges
// the editor allows for them.
template <class T> rc::TypeBuilder<T> addMissile(rc::Registry& registry, std::string name) {
    auto b = registry.add<T>(std::move(name));
    using B = BaseMissile;
    // The pointers are taken through BaseMissile, so one list serves each kind derived from it,
    // and a field added here appears on all of them. A range belongs to the field named just
    // before it: lifeTime gets 1 to 30, while minDistance and maxDistance get none.
    b.field("tagTargetName", &B::tagTargetName)
        .field("damageAmount", &B::damageAmount)
        .field("damageOnTrigger", &B::damageOnTrigger)
        .field("damageOnCollision", &B::damageOnCollision)
        .field("useGravity", &B::useGravity)
        .field("distanceToExplode", &B::distanceToExplode)
        .field("typeOfTarget", &B::typeOfTarget)
        .field("minDistance", &B::minDistance)
        .field("maxDistance", &B::maxDistance)
        .field("lifeTime", &B::lifeTime).range(1, 30)
        .field("timeToSetTarget", &B::timeToSetTarget).range(0, 15)
        .field("startSpeed", &B::startSpeed).range(0, 400)
        .field("MaxSpeed", &B::MaxSpeed).range(0, 400)
        .field("accelerationSpeed", &B::accelerationSpeed)
        .field("turnSpeed", &B::turnSpeed).range(10, 300)
        .field("currentSpeed", &B::currentSpeed)
        .field("missileStability", &B::missileStability).range(0, 10)
        .field("explosionPrefab", &B::explosionPrefab)
        .field("missileEngineSound", &B::missileEngineSound)
        .field("SelectedTarget", &B::SelectedTarget);
    // The builder goes back to the caller, which lets a kind append its own entries.
    return b;
}

} // namespace

void registerMissileComponents(rc::Registry& registry) {
    // The standard kind adds nothing to the shared fields, so its builder is dropped.
    addMissile<MissileScript>(registry, "MissileScript");
    addMissile<AirToAir>(registry, "AirToAir")
        .field("activateMissile", &AirToAir::activateMissile)
        .field("fallSpeed", &AirToAir::fallSpeed);
    addMissile<JavelinMissile>(registry, "JavelinMissile")
        .field("timeInactive", &JavelinMissile::timeInactive).range(1, 5);
    addMissile<LowFlyMissile>(registry, "LowFlyMissile")
        .field("fallSpeed", &LowFlyMissile::fallSpeed)
        .field("whatIsGround", &LowFlyMissile::whatIsGround)
        .field("distanceToGround", &LowFlyMissile::distanceToGround);
    // Only the delay has a range, with its default of 1 at the lower end. A numberToSpaw of 0 or
    // less makes SpawnOthers release nothing and go straight to MissileContact. Calling
    // SpawnOthers by name splits the missile at once, whatever is left on the timer.
    addMissile<RacemeMissile>(registry, "RacemeMissile")
        .field("missile", &RacemeMissile::missile)
        .field("numberToSpaw", &RacemeMissile::numberToSpaw)
        .field("activateOthersTime", &RacemeMissile::activateOthersTime).range(1, 10)
        .handler("SpawnOthers", &RacemeMissile::SpawnOthers);
    // InstOther called by name skips the contact test, the damage and the numberOfJump check that
    // bounce makes first.
    addMissile<Ricochet>(registry, "Ricochet")
        .field("numberOfJump", &Ricochet::numberOfJump)
        .field("missileSpawner", &Ricochet::missileSpawner)
        .handler("InstOther", &Ricochet::InstOther);
    // Spawn called by name releases the payload without destroying the missile, since the destroy
    // call is in MissileContact.
    addMissile<SpawnMissile>(registry, "SpawnMissile")
        .field("spawn", &SpawnMissile::spawn)
        .field("rotation", &SpawnMissile::rotation)
        .handler("Spawn", &SpawnMissile::Spawn);
    addMissile<Carrier>(registry, "Carrier")
        .field("startSpawn", &Carrier::startSpawn)
        .field("spawnTimeTic", &Carrier::spawnTimeTic)
        .field("spawnCarrierTime", &Carrier::spawnCarrierTime)
        .field("mirror", &Carrier::mirror)
        .field("carrierSpawn", &Carrier::carrierSpawn)
        .field("spawAngle", &Carrier::spawAngle)
        .handler("CarrierSpawn", &Carrier::CarrierSpawn);

    // The spawner is no missile, so it is added without the shared fields. The names for way come
    // from the EnumNames table beside the class, which must keep the order of the enum values,
    // AroundX at 0 up to noRotate at 3.
    registry.add<MissileSpawner>("MissileSpawner")
        .field("missile", &MissileSpawner::missile)
        .field("number", &MissileSpawner::number)
        .field("spawnTicTime", &MissileSpawner::spawnTicTime)
        .field("rotationSpeed", &MissileSpawner::rotationSpeed)
        .field("way", &MissileSpawner::way)
        .field("launchExplotion", &MissileSpawner::launchExplotion)
        .field("ricochetNumber", &MissileSpawner::ricochetNumber)
        .handler("SpawnMisile", &MissileSpawner::SpawnMisile);

    registry.add<HitPoint>("HitPoint")
        .field("MaxHitPoint", &HitPoint::MaxHitPoint)
        .field("CurrentPoint", &HitPoint::CurrentPoint)
        .field("PopUpPrefab", &HitPoint::PopUpPrefab)
        .field("PointBars", &HitPoint::PointBars)
        .field("CurrentHitPoint", &HitPoint::CurrentHitPoint)
        .field("_hitRatio", &HitPoint::_hitRatio)
        .handler("UpdatePointsBars", &HitPoint::UpdatePointsBars)
        .handler("Dead", &HitPoint::Dead);
    registry.add<DestroyByTime>("DestroyByTime")
        .field("time", &DestroyByTime::time)
        .handler("DestroyObject", &DestroyByTime::DestroyObject);
    // Registered by name alone, with no fields or handlers.
    registry.add<FaceCamera>("FaceCamera");
    // The public settings are listed, while nextShot_ stays out because it is computed from the
    // world time and reload.
    registry.add<TurretAim>("TurretAim")
        .field("targetTag", &TurretAim::targetTag)
        .field("turnSpeed", &TurretAim::turnSpeed)
        .field("range", &TurretAim::range)
        .field("shell", &TurretAim::shell)
        .field("muzzle", &TurretAim::muzzle)
        .field("flash", &TurretAim::flash)
        .field("reload", &TurretAim::reload)
        .field("aimedWithin", &TurretAim::aimedWithin)
        .field("fireState", &TurretAim::fireState);
    registry.add<ImpactBurst>("ImpactBurst").field("impactPrefab", &ImpactBurst::impactPrefab);

    registry.add<SimpleLauncher>("SimpleLauncher").field("proyectile", &SimpleLauncher::proyectile);
    // Each handler takes a slot of missileType as its argument. The shared cursor is run-time
    // state and is not listed.
    registry.add<Torret>("Torret")
        .field("rotateSpeed", &Torret::rotateSpeed)
        .field("missileType", &Torret::missileType)
        .field("launchPositionTorret", &Torret::launchPositionTorret)
        .field("launchPositionSide", &Torret::launchPositionSide)
        .field("launchPositionUp", &Torret::launchPositionUp)
        .field("launchPositionSideNormal", &Torret::launchPositionSideNormal)
        .field("explotionLaunchPrefab", &Torret::explotionLaunchPrefab)
        .handler("ShootTorret", &Torret::ShootTorret)
        .handler("ShootSideTorret", &Torret::ShootSideTorret)
        .handler("ShootSideTorretNormalBullet", &Torret::ShootSideTorretNormalBullet)
        .handler("ShootUpTorret", &Torret::ShootUpTorret);
    // Entries configured in pathPoints do not last, because onStart replaces them with the objects
    // tagged PathPoint.
    registry.add<TankEnemy>("TankEnemy")
        .field("speed", &TankEnemy::speed).range(0, 30)
        .field("dead", &TankEnemy::dead)
        .field("pathPoints", &TankEnemy::pathPoints)
        .field("explotionPrefabs", &TankEnemy::explotionPrefabs)
        .handler("Move", &TankEnemy::Move)
        .handler("Dead", &TankEnemy::Dead);
    registry.add<GameController>("GameController")
        .field("enemyTankPrefab", &GameController::enemyTankPrefab)
        .field("spawnPoint", &GameController::spawnPoint)
        .handler("SpawnEnemyTank", &GameController::SpawnEnemyTank);
}
