/*
 * Enters the player components in the registry, tying each type, its settable fields and its
 * callable handlers to text names. The public function at the end runs one helper per group, and
 * templates cover types that offer the same members. The strings are the keys, odd spellings
 * included, and are independent of the C++ names: renaming a member leaves its key alone, while
 * changing a string changes what the component is known by.
 */
#include "game/GameRegistry.h"
#include "game/player/BallShot.h"
#include "game/player/CarOn.h"
#include "game/player/Car_Trigger.h"
#include "game/player/CustomInput.h"
#include "game/player/DamageZone.h"
#include "game/player/EffectSpawner.h"
#include "game/player/PowerPickups.h"
#include "game/player/Power_Handler.h"
#include "game/player/PowersController.h"
#include "game/player/RobotShoot_Handling.h"
#include "game/player/Transformation.h"
#include "game/player/Vehicle_Activation.h"
#include "game/player/Weapon_handling.h"
#include "game/player/c_MissileLauncher.h"
#include "game/player/detection.h"
#include "game/player/move_FireBall.h"
#include "game/player/pick_script.h"
#include "game/player/shoot_handling.h"

namespace {

void registerTransformation(rc::Registry& registry) {
    using T = Transformation;
    // The robot, bike, UFO and mini-map lists are parallel: the item in play selects the same
    // position in each. With three robots but two bikes, item 2 has no bike, and BikeToRobot then
    // only resets the form number. The chosen Robot, Bike, UFO and animator have no field here
    // because onStart derives them from the lists.
    registry.add<T>("Transformation")
        .field("RobotList", &T::RobotList)
        .field("BikeList", &T::BikeList)
        .field("UFOList", &T::UFOList)
        .field("MiniMapUnTagList", &T::MiniMapUnTagList)
        .field("RobotCamera", &T::RobotCamera)
        .field("RobotInput", &T::RobotInput)
        .field("BikeCamera", &T::BikeCamera)
        .field("BikeInput", &T::BikeInput)
        .field("BikeButton", &T::BikeButton)
        .field("BikeControl", &T::BikeControl)
        .field("BikePausePanel", &T::BikePausePanel)
        .field("BikeFireButton", &T::BikeFireButton)
        .field("mini_map_bike", &T::mini_map_bike)
        .field("UFOCamera", &T::UFOCamera)
        .field("UFOInput", &T::UFOInput)
        .field("Robot_To_UFO_Btn", &T::Robot_To_UFO_Btn)
        .field("sound_of_transform", &T::sound_of_transform)
        .handler("RobotToBike", &T::RobotToBike)
        .handler("BikeToRobot", &T::BikeToRobot)
        .handler("Robot_To_UFO", &T::Robot_To_UFO)
        .handler("UFO_To_Robot", &T::UFO_To_Robot)
        .handler("BikePause", &T::BikePause)
        .handler("BikeResume", &T::BikeResume)
        .handler("CharacterSoundON", &T::CharacterSoundON)
        .handler("CharacterSoundOff", &T::CharacterSoundOff);
}

// T must offer all the members named here, inherited or its own. RobotShoot_Handling, for one,
// declares only Shoot itself and gets the four fields from its base.
template <class T> void registerShooter(rc::Registry& registry, const char* name) {
    registry.add<T>(name)
        .field("shoot_1", &T::shoot_1)
        .field("shoot_2", &T::shoot_2)
        .field("shoot_sound", &T::shoot_sound)
        .field("particle_Prefab_1", &T::particle_Prefab_1)
        .handler("Shoot", &T::Shoot);
}

template <class T> void registerBallShot(rc::Registry& registry, const char* name) {
    registry.add<T>(name)
        .field("tank_location", &T::tank_location)
        .field("fireHitEffect", &T::fireHitEffect);
}

// player_Selected and Player_animation are left out, since onStart fills them from Players_List.
// For Bus_PowerHandler, which adds no members, each pointer has the type of a Power_Handler
// member, so the registry has to accept pointers to base-class members.
template <class T> void registerPowerHandler(rc::Registry& registry, const char* name) {
    registry.add<T>(name)
        .field("Players_List", &T::Players_List)
        .field("Location_FB_Particle", &T::Location_FB_Particle)
        .field("FireBall_Btn1", &T::FireBall_Btn1)
        .field("FB_particle_Prefab", &T::FB_particle_Prefab)
        .field("FireBall_Sound1", &T::FireBall_Sound1)
        .handler("FireBall_Power", &T::FireBall_Power);
}

void registerShooting(rc::Registry& registry) {
    registerShooter<shoot_handling>(registry, "shoot_handling");
    registerShooter<RobotShoot_Handling>(registry, "RobotShoot_Handling");
    {
        using T = c_MissileLauncher;
        registry.add<T>("c_MissileLauncher")
            .field("missileType", &T::missileType)
            .field("muzzel_Prefb", &T::muzzel_Prefb)
            .handler("ShootTorret", &T::ShootTorret);
    }
    // Both ball types go through one template, so a field added there must exist in both.
    registerBallShot<Robot_Fire_Objcet>(registry, "Robot_Fire_Objcet");
    registerBallShot<Tank_Move_Ball>(registry, "Tank_Move_Ball");
}

void registerPowers(rc::Registry& registry) {
    {
        using T = PowersController;
        // The three recharge flags are not offered as fields: onStart clears them, so a preset
        // value would be lost. The handlers ending in _Active finish a recharge and are also
        // called by the frame step; the other three start one.
        registry.add<T>("PowersController")
            .field("FireButton", &T::FireButton)
            .field("FireBallButton", &T::FireBallButton)
            .field("MegicSpellButton", &T::MegicSpellButton)
            .field("Sound_Fire", &T::Sound_Fire)
            .field("Sound_FireBall", &T::Sound_FireBall)
            .field("Sound_Spell", &T::Sound_Spell)
            .handler("FireBall_Power", &T::FireBall_Power)
            .handler("Fire_Power", &T::Fire_Power)
            .handler("MegicSpell_Power", &T::MegicSpell_Power)
            .handler("FireBall_Power_Active", &T::FireBall_Power_Active)
            .handler("Fire_Power_Active", &T::Fire_Power_Active)
            .handler("MegicSpell_Power_Active", &T::MegicSpell_Power_Active);
    }
    // FireBall_Power is a handler name here and in PowersController. This one launches the ball,
    // the other starts the button's recharge, and neither calls the other, so a press that should
    // do both has to reach both components.
    registerPowerHandler<Power_Handler>(registry, "Power_Handler");
    registerPowerHandler<Bus_PowerHandler>(registry, "Bus_PowerHandler");
    registry.add<move_FireBall>("move_FireBall")
        .field("paticle_location", &move_FireBall::paticle_location);
    // Only the concrete pickups are registered. PowerPickup supplies the shared take step and has
    // no field of its own, while each derived type adds the button it reveals.
    registry.add<FireBallPower>("FireBallPower")
        .field("FireBallButton", &FireBallPower::FireBallButton);
    registry.add<FireFlamePower>("FireFlamePower")
        .field("Btn_FireAttack", &FireFlamePower::Btn_FireAttack);
    registry.add<LightPower>("LightPower").field("MegicSpellButton", &LightPower::MegicSpellButton);
    // Both references are optional: an unset one is skipped while the other is still switched.
    registry.add<Snow_Power>("Snow_Power")
        .field("Snow_Button", &Snow_Power::Snow_Button)
        .field("Weapon", &Snow_Power::Weapon);
    // The class defaults are 10 damage, 0.5 s between hits and a lifetime of 0, for which onStart
    // schedules no removal.
    registry.add<DamageZone>("DamageZone")
        .field("damage", &DamageZone::damage)
        .field("interval", &DamageZone::interval)
        .field("lifetime", &DamageZone::lifetime);
}

void registerWeapons(rc::Registry& registry) {
    registry.add<Weapon_Number>("Weapon_Number").field("Number", &Weapon_Number::Number);
    using T = Weapon_handling;
    // The field "Pick" and the handler "pick" differ only in the case of the first letter and name
    // two separate members, so the case has to be kept wherever either is used.
    registry.add<T>("Weapon_handling")
        .field("Weapon1", &T::Weapon1)
        .field("Weapon2", &T::Weapon2)
        .field("Weapon3", &T::Weapon3)
        .field("Weapon4", &T::Weapon4)
        .field("Weapon5", &T::Weapon5)
        .field("DropButton", &T::DropButton)
        .field("Pick", &T::Pick)
        .field("Instenatiate1", &T::Instenatiate1)
        .field("Instenatiate2", &T::Instenatiate2)
        .field("Instenatiate3", &T::Instenatiate3)
        .field("Instenatiate4", &T::Instenatiate4)
        .field("Instenatiate5", &T::Instenatiate5)
        .handler("pick", &T::pick)
        .handler("Drop", &T::Drop);
}

void registerVehicles(rc::Registry& registry) {
    // Registered by name alone: its flight controller and stick references are public members but
    // cannot be set through a field.
    registry.add<CustomInput>("CustomInput");
    registry.add<Car_Trigger>("Car_Trigger").field("VehicleNumber", &Car_Trigger::VehicleNumber);
    {
        using T = Vehicle_Activation;
        // The braces limit the alias T to this block. The next block gives T another type, which
        // would not compile in the same scope.
        registry.add<T>("Vehicle_Activation")
            .field("StaticVehicel", &T::StaticVehicel)
            .field("DrivingVehicle", &T::DrivingVehicle)
            .field("PlayerControl", &T::PlayerControl)
            .field("VehicleControl", &T::VehicleControl)
            .field("CarCamera", &T::CarCamera)
            .field("MainCamera", &T::MainCamera)
            .field("Destination", &T::Destination)
            .handler("DriveButton", &T::DriveButton);
    }
    registry.add<detection>("detection")
        .field("car_No", &detection::car_No)
        .field("Pick_Button", &detection::Pick_Button);
    {
        using T = pick_script;
        // The seven cars are separate members, not a list, so an eighth needs both a new member
        // and a new line here.
        registry.add<T>("pick_script")
            .field("car1", &T::car1)
            .field("car2", &T::car2)
            .field("car3", &T::car3)
            .field("car4", &T::car4)
            .field("car5", &T::car5)
            .field("car6", &T::car6)
            .field("car7", &T::car7)
            .field("pickButton", &T::pickButton)
            .handler("pick_Car", &T::pick_Car);
    }
    registry.add<CarOn>("CarOn")
        .field("Jet", &CarOn::Jet)
        .field("Shoot_prefab", &CarOn::Shoot_prefab)
        .field("fire_sound", &CarOn::fire_sound)
        .handler("tank_shooting", &CarOn::tank_shooting);
}

} // namespace

// The groups do not refer to one another, and each component name is added in just one of them. A
// new component belongs in the group it fits, or needs a helper of its own that is called here.
void registerPlayerComponents(rc::Registry& registry) {
    registerTransformation(registry);
    registerShooting(registry);
    registerPowers(registry);
    registerWeapons(registry);
    registerVehicles(registry);
    // This group checks the registry itself and returns early if its types are already there, so a
    // direct call made beforehand does no harm.
    registerContentPlayerComponents(registry);
}
