/*
 * Binds the world's component types to the string names by which they are created, configured and
 * called. An entry starts with a type and its name, then chains fields (data members) and handlers
 * (methods that can be called by name, as invoke does). The strings are written out by hand, so
 * renaming a C++ member leaves the registered name as it was. State that a component fills in for
 * itself is mostly left out of its entry. The entries are split into four file-local groups, which
 * registerWorldComponents runs after installing the kill rule.
 */
#include "game/GameRegistry.h"
#include "game/world/ActiveSprintParticle.h"
#include "game/world/AreaDamage.h"
#include "game/world/BigEnemyActivation.h"
#include "game/world/BikeHealthDecrease.h"
#include "game/world/Blast_Trigger.h"
#include "game/world/Bonus_for_Player.h"
#include "game/world/Bus_Health.h"
#include "game/world/CarHealth_dec.h"
#include "game/world/CivillianController.h"
#include "game/world/DeactiveObject.h"
#include "game/world/DestroyProps.h"
#include "game/world/DestroyTraficCars.h"
#include "game/world/EnemySpwanManager.h"
#include "game/world/Key_Active.h"
#include "game/world/KillRule.h"
#include "game/world/MoveObject.h"
#include "game/world/ObjectTrigger.h"
#include "game/world/Patrolligpoints.h"
#include "game/world/Pick_Bonus.h"
#include "game/world/PoliceShooting.h"
#include "game/world/SurvivalPeople.h"
#include "game/world/Teleportation.h"
#include "game/world/TrafficSpawnerFollower.h"
#include "game/world/dec_health.h"
#include "game/world/destroy_enemy.h"
#include "game/world/story_can_enem_contr.h"
#include "game/world/vHealthItem.h"

namespace {

// Members are bound by pointer, so a wrong or private member fails to compile, while a misspelt
// string does not.
void registerEnemyGlue(rc::Registry& registry) {
    // DestroyProps and DestroyTraficCars use the same handler name, each bound to its own class's
    // method.
    registry.add<dec_health>("dec_health").handler("TXTDeactive", &dec_health::TXTDeactive);
    registry.add<destroy_enemy>("destroy_enemy")
        .field("deadParticles", &destroy_enemy::deadParticles);
    registry.add<Bonus_for_Player>("Bonus_for_Player")
        .field("bonus_thing", &Bonus_for_Player::bonus_thing)
        .handler("give_bonus", &Bonus_for_Player::give_bonus);
    // enemyHealth is written to the new enemy even when it is left at its default 0, while
    // vWaypointArea is passed on only when set. enemyController has no entry because onStart fills
    // it.
    registry.add<EnemySpwanManager>("EnemySpwanManager")
        .field("enemyPrefab", &EnemySpwanManager::enemyPrefab)
        .field("vWaypointArea", &EnemySpwanManager::vWaypointArea)
        .field("enemyHealth", &EnemySpwanManager::enemyHealth);
    registry.add<AreaDamage>("AreaDamage")
        .field("damage", &AreaDamage::damage)
        .field("radius", &AreaDamage::radius)
        .field("hurts", &AreaDamage::hurts);
    registry.add<BikeHealthDecrease>("BikeHealthDecrease")
        .field("bike_Got_Hit_Sound", &BikeHealthDecrease::bike_Got_Hit_Sound)
        .handler("Deactive_Damage_Pnl", &BikeHealthDecrease::Deactive_Damage_Pnl);
    registry.add<BigEnemyActivation>("BigEnemyActivation")
        .field("BigEnemy", &BigEnemyActivation::BigEnemy);
    registry.add<EnetrIntoEnemyWorld>("EnetrIntoEnemyWorld")
        .field("enemyToActive", &EnetrIntoEnemyWorld::enemyToActive)
        .field("ASource", &EnetrIntoEnemyWorld::ASource)
        .field("soundEffect", &EnetrIntoEnemyWorld::soundEffect);
    // The flag that makes the key count once is private and stays out of the entry.
    registry.add<Key_Active>("Key_Active")
        .field("cage", &Key_Active::cage)
        .field("robotInCage", &Key_Active::robotInCage);
    // isShoot and shootTimmer are left out because onStart resets them. shootSound_AS is left out
    // too; onStart looks for it on the officer's own object.
    registry.add<PoliceShooting>("PoliceShooting")
        .field("shootPoint", &PoliceShooting::shootPoint)
        .field("bulletPrefab", &PoliceShooting::bulletPrefab)
        .field("muzzalFlash", &PoliceShooting::muzzalFlash)
        .field("isCrouch", &PoliceShooting::isCrouch)
        .field("isStand", &PoliceShooting::isStand)
        .handler("Shoot", &PoliceShooting::Shoot);
    registry.add<story_can_enem_contr>("story_can_enem_contr")
        .field("story_canvas", &story_can_enem_contr::story_canvas)
        .handler("story_continue", &story_can_enem_contr::story_continue);
}

void registerWalkers(rc::Registry& registry) {
    // wayPoints and speed have no entry here, as the spawner writes them into the walker.
    // DestroyThis must stay registered under this name, because die() schedules it by that string.
    registry.add<CivillianController>("CivillianController")
        .handler("StartToWalk", &CivillianController::StartToWalk)
        .handler("DestroyThis", &CivillianController::DestroyThis);
    // Calling Civillian_Spwan by name creates a further civilian, and the member civillian then
    // refers to the newest one. The wayPoints list needs a valid first point, or nothing is
    // created.
    registry.add<CivillianWaypointController>("CivillianWaypointController")
        .field("civillian_prfb", &CivillianWaypointController::civillian_prfb)
        .field("speed", &CivillianWaypointController::speed)
        .field("wayPoints", &CivillianWaypointController::wayPoints)
        .handler("Civillian_Spwan", &CivillianWaypointController::Civillian_Spwan);
    // number matters as a setting for sequenced patrols; a random patrol overwrites it in onStart.
    // StoppingDistance is an int, so fractions of a unit cannot be set, and it has to be above 0
    // for the patrol to advance.
    registry.add<Patrolligpoints>("Patrolligpoints")
        .field("waypoints", &Patrolligpoints::waypoints)
        .field("number", &Patrolligpoints::number)
        .field("speed", &Patrolligpoints::speed)
        .field("Stop", &Patrolligpoints::Stop)
        .field("sequenced", &Patrolligpoints::sequenced)
        .field("StoppingDistance", &Patrolligpoints::StoppingDistance);
    registry.add<SurvivalPeople>("SurvivalPeople")
        .field("isStandInjured", &SurvivalPeople::isStandInjured)
        .field("isKneeInjured", &SurvivalPeople::isKneeInjured)
        .field("isMeditate", &SurvivalPeople::isMeditate)
        .field("escapePoint", &SurvivalPeople::escapePoint);
    registry.add<TrafficSpawnerFollower>("TrafficSpawnerFollower")
        .field("target", &TrafficSpawnerFollower::target);
}

void registerDestructibles(rc::Registry& registry) {
    // rb is missing because onStart fetches it from the object. breakLoose schedules
    // DestroyThisObject by this string, so the two have to match.
    registry.add<DestroyProps>("DestroyProps")
        .field("particles", &DestroyProps::particles)
        .field("audioS", &DestroyProps::audioS)
        .handler("DestroyThisObject", &DestroyProps::DestroyThisObject)
        .handler("TXTDeactive", &DestroyProps::TXTDeactive);
    // The two templates are the settings. The created objects, the parent and the sound source are
    // found or made while running, so they are not listed. DestroyThings is the name that the
    // trigger passes to invoke.
    registry.add<DestroyTraficCars>("DestroyTraficCars")
        .field("spwanCar", &DestroyTraficCars::spwanCar)
        .field("blastPrticles", &DestroyTraficCars::blastPrticles)
        .handler("DestroyThings", &DestroyTraficCars::DestroyThings)
        .handler("TXTDeactive", &DestroyTraficCars::TXTDeactive);
    // particleCount can be configured, while Current_Health has no entry.
    registry.add<Bus_Health>("Bus_Health")
        .field("particleCount", &Bus_Health::particleCount)
        .field("Smoke_Particle", &Bus_Health::Smoke_Particle)
        .field("Fire_Particle", &Bus_Health::Fire_Particle)
        .field("Fire_Particle1", &Bus_Health::Fire_Particle1)
        .field("Snow_Particles", &Bus_Health::Snow_Particles)
        .field("Position", &Bus_Health::Position)
        .field("Snow_Position", &Bus_Health::Snow_Position);
    // Current_Health is left out: onStart sets it to 100, so a configured value would be
    // overwritten.
    registry.add<CarHealth_dec>("CarHealth_dec")
        .field("On_Object", &CarHealth_dec::On_Object)
        .field("Off_Object", &CarHealth_dec::Off_Object)
        .field("Finish_Point", &CarHealth_dec::Finish_Point)
        .field("Smoke_Particle", &CarHealth_dec::Smoke_Particle)
        .field("Fire_Particle", &CarHealth_dec::Fire_Particle)
        .field("Blast_particles", &CarHealth_dec::Blast_particles);
    registry.add<Blast_Trigger>("Blast_Trigger")
        .field("ObjectToDestroy", &Blast_Trigger::ObjectToDestroy)
        .field("Blast_particles", &Blast_Trigger::Blast_particles)
        .field("blast_Sound", &Blast_Trigger::blast_Sound);
    registry.add<DestroyObjectScript>("DestroyObjectScript")
        .field("destroyedObject", &DestroyObjectScript::destroyedObject)
        .handler("DestroyObject", &DestroyObjectScript::DestroyObject);
    // Declared in Bus_Health.h. It has no data members, so the name is enough.
    registry.add<destroy_Cube>("destroy_Cube");
}

void registerPickupsAndTriggers(rc::Registry& registry) {
    // collect needs no handler, because it is started directly as a routine and not by name.
    registry.add<Pick_Bonus>("Pick_Bonus").field("BonusImage", &Pick_Bonus::BonusImage);
    registry.add<vHealthItem>("vHealthItem")
        .field("value", &vHealthItem::value)
        .field("tagFilter", &vHealthItem::tagFilter);
    registry.add<Recover_Health>("Recover_Health");
    // Both references may stay unset; the trigger then still turns off its box collider and
    // removes itself.
    registry.add<ObjectTrigger>("ObjectTrigger")
        .field("OffThing", &ObjectTrigger::OffThing)
        .field("OnThings", &ObjectTrigger::OnThings);
    // Declared in ObjectTrigger.h together with the trigger above.
    registry.add<IsTriggerActive>("IsTriggerActive")
        .field("TriggerEnemy", &IsTriggerActive::TriggerEnemy)
        .field("OnEnemy", &IsTriggerActive::OnEnemy)
        .field("new_enemies", &IsTriggerActive::new_enemies);
    // onEnable reads time when it schedules the call, so a later change takes effect at the next
    // enable. Deactive has to keep this name for that call to find it.
    registry.add<DeactiveObject>("DeactiveObject")
        .field("time", &DeactiveObject::time)
        .handler("Deactive", &DeactiveObject::Deactive);
    // The registered name leaves out the TopDownShooter namespace. The list has to be filled
    // before onCreate draws from its size; with an empty list the object stays where it is.
    registry.add<TopDownShooter::MoveObject>("MoveObject")
        .field("MovementDirection", &TopDownShooter::MoveObject::MovementDirection);
    registry.add<Teleportation>("Teleportation")
        .field("otherTeleportPoint", &Teleportation::otherTeleportPoint)
        .field("teleport_btn", &Teleportation::teleport_btn)
        .field("enemies", &Teleportation::enemies)
        .handler("TeleportPlayer", &Teleportation::TeleportPlayer)
        .handler("DeactiveThis", &Teleportation::DeactiveThis)
        .handler("TeleportPointDeactive", &Teleportation::TeleportPointDeactive);
    registry.add<ActiveSprintParticle>("ActiveSprintParticle");
}

} // namespace

// The way in for other files, since the group functions above have internal linkage. A new group
// has to be called from here, or its components stay unregistered.
void registerWorldComponents(rc::Registry& registry) {
    // Every enemy character counts its own death: part of the package's health step.
    game::installKillRule();
    // No component name appears in two groups, so no group replaces an entry of another.
    registerEnemyGlue(registry);
    registerWalkers(registry);
    registerDestructibles(registry);
    registerPickupsAndTriggers(registry);
}
