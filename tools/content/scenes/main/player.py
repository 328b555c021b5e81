"""The robots in play with their bike and UFO forms, and the player's shooters and powers."""

from content.tables import FLIGHT_OBSTACLES, FORM_OBSTACLES, ROBOTS, STREET_TURN_SPEED
from content.blocks import audio, comp, model, obj, ref, tpl
from content.templates.pickups import WEAPONS
from content.templates.cars import THROWN_CAR_COLORS
from content.scenes.common import bike_model, robot_model, ufo_model
from content.scenes.main.hud import LAUNCHER_MISSILES


def robots_for_play():
    """The four robots with their bike and UFO forms, their minimap trackers and their muzzles."""
    out, bikes, ufos = [], [], []
    for i, r in enumerate(ROBOTS):
        out.append(robot_model(
            "PlayerRobot%d" % i, r, pos=(0, 0, -40), rot=(0, 0, 0), name=r["key"], tag="Player",
            extra=[comp("HealthController", currentHealth=float(r["health"]), maxHealth=r["health"],
                        fillHealthOnStart=True),
                   comp("ThirdPersonController", moveSpeed=5.0, sprintSpeed=9.0,
                        groundMask=["Default", "Ground"], obstacleMask=FORM_OBSTACLES,
                        cameraPivot=ref("RobotCamera")),
                   comp("MeleeManager", fistDamage=5, fistReach=2.0, attackState="Attack",
                        blowSound=ref("RoboPunch%d" % i)),
                   comp("CapsuleCollider", radius=0.5, height=2.2, center=[0.0, 1.1, 0.0]),
                   comp("Rigidbody", mass=300.0, useGravity=False, isKinematic=True),
                   # The capsule reports the weapon pickups it walks over.
                   comp("Weapon_handling",
                        DropButton=ref("WeaponDrop_Btn"), Pick=ref("WeaponPick_Btn"),
                        **{"Weapon%d" % n: ref("Weapon%d_%d" % (i, n)) for n in range(1, len(WEAPONS) + 1)},
                        **{"Instenatiate%d" % n: tpl("Weapon_" + w)
                           for n, w in enumerate(WEAPONS, start=1)})],
            children=[
                audio("RoboPunch%d" % i, "punch", 0.9, name="RobotPunch"),
                obj("RoboShoot%d" % i, name="RoboShoot1", tag="RoboShoot1", pos=(0, 1.6, 1.5),
                    comps=[comp("SimpleLauncher", proyectile=tpl("PlayerMissile"))]),
                # Where the ball shots head (its forward axis) and the missile launch points,
                # clear of the robot's own colliders.
                obj("RoboAim%d" % i, name="Aim", tag="tank_direction", pos=(0, 1.6, 1.0)),
                obj("RoboLaunchL%d" % i, name="LaunchLeft", tag="Shoot1", pos=(-0.8, 2.0, 1.3)),
                obj("RoboLaunchR%d" % i, name="LaunchRight", tag="Shoot2", pos=(0.8, 2.0, 1.3)),
                obj("RoboPower%d" % i, name="PowerPoint", tag="Location_Particle_1", pos=(0, 1.4, 1.2)),
                obj("RoboCarHold%d" % i, name="CarHold", tag="generate_car", pos=(0, 3.6, 1.5)),
                obj("RoboHand%d" % i, name="RightHand", pos=(0.6, 1.2, 0.4),
                    # Tagged "Weapon" with a trigger of their own: the car to beat counts the
                    # blows of the weapon in the robot's hand.
                    children=[obj("Weapon%d_%d" % (i, n), name=w, tag="Weapon", layer="Player",
                                  comps=[comp("MeleeWeapon", damage=10 + 4 * n, reach=2.0 + 0.2 * n),
                                         comp("BoxCollider", isTrigger=True, size=[0.2, 1.2, 0.2],
                                              center=[0.0, 0.5, 0.3]),
                                         # Drawn in the model's fist, pointing ahead of it.
                                         model("Weapon_" + w, attach="HandR", offset=(0, -0.09, -0.1),
                                               rotation=(90, 0, 0))])
                              for n, w in enumerate(WEAPONS, start=1)]),
                obj("Tracker%d" % i, name="MiniMapTracker", tag="follow_this",
                    comps=[comp("MinimapMarker", target=ref("PlayerRobot%d" % i), icon="player")]),
                # The body: solid, so that it rams what it runs into (it holds the capsule
                # above: it is the first to meet anything), with its pivot at its middle, where
                # the missiles that hunt it steer. It collects the coin bonuses it touches.
                obj("Body%d" % i, name="Body", tag="Player1", layer="Player", pos=(0, 1.1, 0),
                    comps=[comp("CapsuleCollider", radius=0.6, height=2.2),
                           comp("Pick_Bonus", BonusImage=ref("BonusImage"))]),
            ], layer="Player"))
        bikes.append(bike_model(
            "PlayerBike%d" % i, r, pos=(0, 0, 0), name=r["label"] + "_Bike", active=False,
            layer="Player",
            extra=[comp("BikeController", useInputAxes=True, maxLeanAngle=30.0, leanSpeed=3.0,
                        drive={"maxSpeed": 25.0, "reverseSpeed": 6.0, "acceleration": 8.0,
                               "brakeDeceleration": 15.0, "coastDeceleration": 2.0,
                               "steerRate": 90.0, "fullTurnSpeed": STREET_TURN_SPEED},
                        obstacleMask=FORM_OBSTACLES),
                   comp("CapsuleCollider", radius=0.5, height=2.0, direction="Z",
                        center=[0.0, 0.6, 0.0]),
                   comp("AudioSource", clip="bike_engine", volume=0.6, loop=True, playOnAwake=False),
                   comp("BikeHealthDecrease", bike_Got_Hit_Sound=ref("BikeHit%d" % i))],
            children=[audio("BikeHit%d" % i, "bike_hit", 0.8, name="HitSound"),
                      # Solid: the bike rams with its rider, who reaches past the bike's own
                      # capsule every way (so is the first to meet anything).
                      obj("BikeRider%d" % i, name="Rider", tag="Player1", layer="Player", pos=(0, 1, 0),
                          comps=[comp("CapsuleCollider", radius=0.6, height=2.2, direction="Z",
                                      center=[0.0, -0.35, 0.0]),
                                 comp("Pick_Bonus", BonusImage=ref("BonusImage"))]),
                      obj("BikeTracker%d" % i, name="MiniMapTracker", tag="follow_this"),
                      obj("BikeMuzzle%d" % i, name="Muzzle", tag="bike_Fire_Direction",
                          pos=(0, 0.8, 2.0),
                          comps=[comp("SimpleLauncher", proyectile=tpl("JavelinMissile"))]),
                      obj("BikeGunL%d" % i, name="GunLeft", tag="Shoot1", pos=(-0.5, 0.8, 1.8)),
                      obj("BikeGunR%d" % i, name="GunRight", tag="Shoot2", pos=(0.5, 0.8, 1.8))]))
        ufos.append(ufo_model(
            "PlayerUFO%d" % i, r, pos=(0, 1, 0), name=r["label"] + "_UFO", active=False,
            layer="Player",
            extra=[comp("FlightController", useCustomInput=True, forwardSpeed=14.0,
                        strafeSpeed=8.0, climbSpeed=6.0, turnSpeed=90.0,
                        obstacleMask=FLIGHT_OBSTACLES),
                   comp("CustomInput"),
                   comp("BoxCollider", size=[3.0, 0.8, 3.0]),
                   comp("AudioSource", clip="ufo_hum", volume=0.6, loop=True, playOnAwake=False)],
            # Solid: the UFO rams with its pilot, the disc round the saucer's own box.
            children=[obj("UFOPilot%d" % i, name="Pilot", tag="Player1", layer="Player",
                          comps=[comp("BoxCollider", size=[3.2, 1.0, 3.2]),
                                 comp("Pick_Bonus", BonusImage=ref("BonusImage"))]),
                      obj("UFOTracker%d" % i, name="MiniMapTracker", tag="follow_this"),
                      obj("UFOMuzzle%d" % i, name="Muzzle", tag="Shoot1", pos=(-1.0, -0.5, 2.2),
                          comps=[comp("SimpleLauncher", proyectile=tpl("AirToAirMissile"))]),
                      obj("UFOMuzzle2_%d" % i, name="Muzzle2", tag="Shoot2", pos=(1.0, -0.5, 2.2))]))
    return out, bikes, ufos


def player_combat():
    """The player's shooters, powers and car thrower. They find the muzzles, aim objects and
    launch points of the form in play by tag, so one of each serves all four robots."""
    robots = [ref("PlayerRobot%d" % i) for i in range(len(ROBOTS))]
    return [
        obj("PlayerGuns", comps=[
            comp("RobotShoot_Handling", shoot_sound=ref("gunSound"), particle_Prefab_1=tpl("RobotBall")),
            comp("c_MissileLauncher", missileType=[tpl(m) for m in LAUNCHER_MISSILES],
                 muzzel_Prefb=tpl("LaunchFlash"))],
            children=[audio("gunSound", "robot_shot", 0.8, name="ShotSound")]),
        obj("Powers", comps=[
            comp("PowersController", FireButton=ref("FireFlame_Btn"), FireBallButton=ref("Power1_Btn"),
                 MegicSpellButton=ref("MegicSpell_Btn"), Sound_Fire=ref("flameSound"),
                 Sound_FireBall=ref("fireBallSound"), Sound_Spell=ref("spellSound")),
            comp("Power_Handler", Players_List=robots, FireBall_Btn1=ref("Power1_Btn"),
                 FB_particle_Prefab=tpl("FireBall"), FireBall_Sound1=ref("fireBallLaunch"))],
            children=[audio("flameSound", "flame_power", name="FlameSound"),
                      audio("fireBallSound", "fireball_power", name="FireBallSound"),
                      audio("spellSound", "spell_power", name="SpellSound"),
                      audio("fireBallLaunch", "fireball_launch", name="FireBallLaunch"),
                      obj("FlameCaster", comps=[comp("EffectSpawner", effect=tpl("FireFlame"))]),
                      obj("SpellCaster", comps=[comp("EffectSpawner", effect=tpl("MagicSpell"))])]),
        # The snow spray for the burning bus: a power handler of its own, whose "ball" is the spray.
        obj("BusPowers", comps=[
            comp("Bus_PowerHandler", Players_List=robots, FireBall_Btn1=ref("Power1_Btn"),
                 FB_particle_Prefab=tpl("SnowSpray"), FireBall_Sound1=ref("snowSound"))],
            children=[audio("snowSound", "snow_power", name="SnowSound")]),
        obj("CarThrower", comps=[
            comp("pick_script", pickButton=ref("CarPick_Btn"),
                 **{"car%d" % n: tpl("ThrownCar%d" % n) for n in range(1, len(THROWN_CAR_COLORS) + 1)})]),
    ]
