"""The gameplay HUD."""

from content.tables import LEVELS, ROBOTS
from content.blocks import (
    audio, bind, button, canvas, color, comp, fill, image, obj, panel, rect, ref, text, xy)
from content.scenes.main.vehicles import DRIVE_TAGS, VEHICLES
from content.scenes.settings import settings_button, settings_screen


def hud_button(oid, label, x, y, clicks, w=120, h=70, active=None, tag=None, c=(0.15, 0.45, 0.85),
               extra=None, icon=None):
    return button(oid, label, rect(x, y, w, h), clicks, name=oid, active=active, tag=tag, c=c,
                  extra=extra, icon=icon)


def game(handler):
    return [bind("GameManager", "vGameController", handler)]


def forms(handler):
    return [bind("FormController", "Transformation", handler)]


def on_robots(component, handler):
    """A button of the robot form: only the robot in play is active, the rest ignore it."""
    return [bind("PlayerRobot%d" % i, component, handler) for i in range(len(ROBOTS))]


# The groups of on-screen controls: sized and faded as the player set them.
CONTROLS = comp("OnScreenControls")

# A drive stick also feeds the standard axes the bike and car controllers read.
DRIVE_AXES = {"horizontalAxis": "Horizontal", "verticalAxis": "Vertical"}


def joystick(oid, tag, x, y, size=180, axes=None):
    return obj(oid, name=oid, tag=tag, layer="UI",
               comps=[rect(x, y, size, size),
                      comp("Image", color=color((1, 1, 1), 0.8), sprite="stick_base"),
                      comp("Joystick", radius=float(size / 2), deadZone=0.1,
                           handle=ref(oid + "_handle"), **(axes or {}))],
               children=[obj(oid + "_handle", name="Handle", layer="UI",
                             comps=[rect(0, 0, size / 2.6, size / 2.6),
                                    comp("Image", color=color((1, 1, 1), 0.9),
                                         sprite="stick_knob")])])


# The player's launcher: its missile kinds, by the slot a button passes.
LAUNCHER_MISSILES = ["PlayerMissile", "JavelinMissile", "AirToAirMissile", "ClusterMissile", "BikeBall"]
SLOT_MISSILE, SLOT_JAVELIN, SLOT_AIR, SLOT_CLUSTER, SLOT_BIKE_BALL = range(5)


def launcher(slot):
    return [bind("PlayerGuns", "c_MissileLauncher", "ShootTorret", slot)]


def power_button(oid, label, x, y, clicks, icon):
    return button(oid, label, rect(x, y, 120, 70), clicks, name=oid, active=False,
                  c=(0.85, 0.35, 0.1), image_fields={"fillAmount": 1.0, "fillMethod": "Radial360"},
                  icon=icon)


def anchor_to_edges(node, in_fill=True):
    """Pins the HUD's side and corner controls to the screen's edges, so that on a screen
    wider or taller than 16:9 they stay under the thumbs instead of in a centred 16:9 band.
    Only elements laid out in a full-screen container move; at 1280 x 720 nothing does."""
    for child in node.get("children", []):
        layout = next((c for c in child.get("components", []) if c["type"] == "RectLayout"), None)
        fills = layout is not None and layout["fields"]["anchorMin"] == xy(0, 0) and \
            layout["fields"]["anchorMax"] == xy(1, 1)
        f = layout["fields"] if layout else None
        if in_fill and f and not fills and f["anchorMin"] == xy(0.5, 0.5) and f["anchorMax"] == xy(0.5, 0.5):
            x, y = f["offset"]["x"], f["offset"]["y"]
            ax = 0.0 if x <= -300 else 1.0 if x >= 300 else 0.5
            ay = 0.0 if y <= -200 else 1.0 if y >= 150 else 0.5
            f["anchorMin"] = f["anchorMax"] = xy(ax, ay)
            f["offset"] = xy(x - (ax - 0.5) * 1280, y - (ay - 0.5) * 720)
        anchor_to_edges(child, in_fill=layout is None or fills)


def banner(oid, title, sprite, active=None):
    """A result's title in the display font on its ribbon."""
    node = text(oid, title, rect(0, -220, 900, 100), size=64, active=active, display=True)
    node["components"].insert(1, comp("Image", color=color((1, 1, 1)), sprite=sprite, raycastTarget=False))
    return node


def hud():
    """The gameplay HUD: every object the mission controller and the form controller name."""
    robot_controls = obj("Mobile_Buttons", layer="UI", comps=[fill(), CONTROLS], children=[
        joystick("JoyStick1", "JoyStick1", -500, 200),
        joystick("JoyStick2", "JoyStick2", 500, 200),
        hud_button("Fire_Btn", "FIRE", 380, 60, [bind("PlayerGuns", "RobotShoot_Handling", "Shoot")],
                   tag="FireButton", c=(0.8, 0.2, 0.1), icon="fire"),
        hud_button("Missile_Btn", "MISSILE", 380, -20, launcher(SLOT_MISSILE), c=(0.8, 0.4, 0.1), icon="missile"),
        hud_button("Cluster_Btn", "CLUSTER", 380, -100, launcher(SLOT_CLUSTER), c=(0.8, 0.4, 0.1), icon="cluster"),
        # Shown by the weapon handling while a pickup is touched / a weapon is held.
        hud_button("WeaponPick_Btn", "PICK", 200, 60, on_robots("Weapon_handling", "pick"), active=False, icon="pick"),
        hud_button("WeaponDrop_Btn", "DROP", 200, -20, on_robots("Weapon_handling", "Drop"), active=False, icon="drop"),
        # Shown while the robot stands by a pickable car.
        hud_button("CarPick_Btn", "GRAB", 200, -100, [bind("CarThrower", "pick_script", "pick_Car")],
                   active=False, icon="grab"),
        # Takes the punch button's place inside the snow zone: sprays the burning bus.
        hud_button("Snow_Btn", "SNOW", 380, -180, [bind("BusPowers", "Bus_PowerHandler", "FireBall_Power")],
                   active=False, c=(0.6, 0.85, 1), icon="snow"),
        hud_button("Jump_Btn", "JUMP", 560, 20, on_robots("ThirdPersonController", "jump"), icon="jump"),
        # The robot's own: they go with its controls while it is parked for the bike or the UFO
        # (a power would be cast from the parked robot, far off the map).
        # Above the punch: the lower right corner is the turn stick's.
        hud_button("Sprint_Btn", "RUN", 560, -140,
                   on_robots("ThirdPersonController", "toggleSprint"), icon="sprint"),
        # The power buttons: a radial fill shows the recharge. The fire ball shows on even
        # levels and after its pickup, the flame after its pickup, the spell on some levels.
        # A row between the sticks, just under the fire button.
        power_button("Power1_Btn", "FIREBALL", 300, 130,
                     [bind("Powers", "PowersController", "FireBall_Power"),
                      bind("Powers", "Power_Handler", "FireBall_Power")], "fireball"),
        power_button("MegicSpell_Btn", "SPELL", 160, 130,
                     [bind("Powers", "PowersController", "MegicSpell_Power"),
                      bind("SpellCaster", "EffectSpawner", "Spawn")], "spell"),
        power_button("FireFlame_Btn", "FLAME", 20, 130,
                     [bind("Powers", "PowersController", "Fire_Power"),
                      bind("FlameCaster", "EffectSpawner", "Spawn")], "flame"),
        hud_button("Punch_Btn", "PUNCH", 560, -60, on_robots("MeleeManager", "attack"), icon="punch"),
        hud_button("Bike_Btn", "BIKE", -560, -60, forms("RobotToBike"), icon="bike"),
        hud_button("UFO_Btn", "UFO", -420, -60, forms("Robot_To_UFO"), icon="ufo"),
        # The rooftop turret's kinds: homing, ricochet, carrier, payload and the low flier that
        # follows the street.
        panel("TurretButtons", name="TurretButtons", layout=rect(0, 300, 640, 80), alpha=0.2,
              children=[
                  hud_button("Missile1_Btn", "M1", -240, 0, [bind("turret", "Torret", "ShootTorret", 0)], w=110, icon="turret"),
                  hud_button("Missile2_Btn", "M2", -120, 0, [bind("turret", "Torret", "ShootSideTorret", 2)], w=110, icon="turret"),
                  hud_button("Missile3_Btn", "M3", 0, 0, [bind("turret", "Torret", "ShootUpTorret", 4)], w=110, icon="turret"),
                  hud_button("Missile4_Btn", "M4", 120, 0,
                             [bind("turret", "Torret", "ShootSideTorretNormalBullet", 3)], w=110, icon="rapid"),
                  hud_button("Missile5_Btn", "M5", 240, 0, [bind("turret", "Torret", "ShootTorret", 5)], w=110, icon="turret")]),
        hud_button("Tanks_Btn", "TANKS", -560, 20, [bind("tankSpawner", "GameController", "SpawnEnemyTank")],
                   active=False, icon="tanks"),
    ])
    bike_controls = obj("BikeCanvas", layer="UI", active=False, comps=[fill()], children=[
        obj("BikeControl", layer="UI", comps=[fill(), CONTROLS], children=[
            joystick("BikeStick", "BikeStick", -500, 200, axes=DRIVE_AXES),
            hud_button("Robot_Btn", "ROBOT", -560, -60, forms("BikeToRobot"), icon="robot"),
            # Clear of the sprint button and the mission's pause, which stay up on the bike.
            hud_button("BikeFire_Btn", "FIRE", 380, 60, launcher(SLOT_BIKE_BALL),
                       active=False, c=(0.8, 0.2, 0.1), icon="fire"),
            hud_button("BikePause_Btn", "II", 520, -250, forms("BikePause"), w=70, h=70, icon="pause"),
            # The bike's place for the minimap, hidden while the bike is paused: the HUD's
            # minimap stays up on the bike and draws there, so this one adds no picture.
            obj("BikeMiniMap", layer="UI", comps=[rect(-540, -190, 180, 180)]),
        ]),
        panel("BikePausePanel", active=False, card=rect(0, -20, 600, 320), children=[
            text("BikePausedText", "PAUSED", rect(0, -100, 400, 80), size=72, display=True),
            hud_button("BikeResume_Btn", "RESUME", 0, 40, forms("BikeResume"), w=240, icon="resume")]),
    ])
    jet_controls = obj("JetCanvas", layer="UI", active=False, comps=[fill(), CONTROLS], children=[
        joystick("FlyStick", "Joystick_Fly", -500, 200),
        joystick("UpDownStick", "Joystick_UpDown", 500, 200),
        hud_button("UFORobot_Btn", "ROBOT", -560, -60, forms("UFO_To_Robot"), icon="robot"),
        hud_button("UFOFire_Btn", "FIRE", 380, 60, launcher(SLOT_AIR), c=(0.8, 0.2, 0.1), icon="fire"),
    ])
    # The drive buttons, found by their tags in the first frame and hidden after it; each
    # vehicle's trigger shows its own while the robot stands by it.
    drive_buttons = obj("DriveButtons", layer="UI", comps=[fill(), CONTROLS], children=[
        hud_button("Drive%d_Btn" % n, "DRIVE", -200, 60 - 80 * (n - 1),
                   [bind("Vehicle%d" % n, "Vehicle_Activation", "DriveButton")],
                   tag=DRIVE_TAGS[n - 1], c=(0.1, 0.6, 0.6), extra=[comp("HideAfterFirstFrame")], icon="drive")
        for n in range(1, len(VEHICLES) + 1)])
    # Each drivable vehicle's controls: its four guns and its twin rapid fire.
    vehicle_controls = [
        obj("CarCanvas%d" % n, layer="UI", active=False, comps=[fill(), CONTROLS], children=[
            joystick("DriveStick%d" % n, None, -500, 200, axes=DRIVE_AXES),
            hud_button("CarGuns%d_Btn" % n, "GUNS", 380, 60,
                       [bind("DrivingVehicle%d" % n, "CarOn", "tank_shooting")], c=(0.8, 0.2, 0.1), icon="guns"),
            hud_button("CarRapid%d_Btn" % n, "RAPID", 520, 60,
                       [bind("DrivingVehicle%d" % n, "shoot_handling", "Shoot")], c=(0.8, 0.4, 0.1), icon="rapid"),
            text("CarHint%d" % n, "Drive with the stick or W A S D", rect(0, 300, 400, 40), size=24)])
        for n in range(1, len(VEHICLES) + 1)]
    briefing = [r["briefing"] for r in LEVELS]
    return canvas("HUD", [
        image("ScoreCoin", rect(490, -320, 40, 40), sprite="coin", raycast=False),
        text("Score", "0", rect(580, -320, 130, 50), size=38, align="MiddleLeft", display=True),
        hud_button("Pause_Btn", "II", 600, -250, game("pause"), w=70, h=70, icon="pause"),
        # A held button rather than a clicked one: the teleports read it as a virtual button.
        obj("Teleport_Btn", layer="UI", active=False,
            comps=[rect(0, 215, 160, 70), comp("Image", color=color((0.5, 0.2, 0.8)), sprite="button"),
                   comp("VirtualButton", buttonName="Teleport")],
            children=[text("Teleport_label", "TELEPORT", rect(26, 0, 100, 70), size=30, name="Label",
                           display=True),
                      image("Teleport_icon", rect(-48, 0, 44, 44), sprite="icon_teleport", name="Icon",
                            raycast=False)]),
        panel("PointPanel", layout=rect(0, -320, 300, 50), c=(1, 1, 1), alpha=1.0, sprite="panel",
              children=[text("MissionPoints", "0 / 0", fill(), size=34, display=True)]),
        text("KillReward", "+200", rect(0, -200, 300, 60), size=56, active=False,
             c=(1, 0.85, 0.1), display=True),
        text("DontKillCivilian", "Don't kill civilians!", rect(0, -140, 600, 60), size=48,
             active=False, c=(1, 0.3, 0.3), display=True),
        image("EnemyDeathIcon", rect(-200, -320, 50, 50), sprite="skull", active=False),
        image("HealthBack", rect(-440, -320, 300, 26), c=(0.2, 0.05, 0.05), sprite="bar"),
        image("HealthFront", rect(-440, -320, 300, 26), c=(0.1, 0.85, 0.2), sprite="bar",
              fillAmount=1.0, method="Horizontal"),
        image("RoboIcon", rect(-620, -320, 60, 60), sprite=ROBOTS[0]["key"] + "_face"),
        # Clear of the form buttons under it; its image is the backdrop the map draws in.
        obj("MiniMap", layer="UI",
            comps=[rect(-540, -190, 180, 180), comp("Image", color=color((0, 0, 0), 0.5)),
                   comp("Minimap", followTag="follow_this", radius=60.0, rotateWithTarget=True)]),
        image("BikePain", fill(), c=(0.8, 0, 0), active=False),
        robot_controls, bike_controls, jet_controls, drive_buttons] + vehicle_controls + [
        panel("Instructions", card=rect(0, 10, 1000, 420), children=[
            text("Briefing", "", rect(0, -60, 900, 200), size=32),
            hud_button("Continue_Btn", "CONTINUE", 0, 160, game("Continue"), w=260, h=80,
                       c=(0.1, 0.6, 0.2), icon="next"),
        ], extra=[comp("MissonStatements", missionStatements=briefing, letterPause=0.03,
                       tik=ref("tick"))]),
        panel("StoryPanel", active=False, card=rect(0, 10, 1000, 420), children=[
            text("StoryText", "", rect(0, -60, 900, 200), size=32),
            hud_button("Story_Btn", "CONTINUE", 0, 160, game("story_continue"), w=260, h=80,
                       c=(0.1, 0.6, 0.2), icon="next"),
        ]),
        panel("CagePanel", active=False, card=rect(0, 20, 1000, 340), children=[
            text("CageText", "The captive robot is free!", rect(0, -60, 900, 120), size=56,
                 display=True),
            hud_button("Cage_Btn", "OK", 0, 120, [bind("CagePanel", "story_can_enem_contr", "story_continue")], icon="ok"),
        ], extra=[comp("story_can_enem_contr", story_canvas=ref("CagePanel"))]),
        panel("PauseMenu", active=False, card=rect(0, 20, 720, 580), children=[
            text("PausedText", "PAUSED", rect(0, -210, 400, 80), size=72, display=True),
            hud_button("Resume_Btn", "RESUME", 0, -110, game("resume"), w=260, icon="resume"),
            hud_button("Restart_Btn", "RESTART", 0, -30, game("Restart"), w=260, icon="restart"),
            hud_button("Home_Btn", "HOME", 0, 50, game("home"), w=260, icon="home"),
            settings_button("PauseSettings_Btn", rect(0, 130, 260, 70)),
            hud_button("Rate_Btn", "RATE", -200, 220, game("Rate_now"), w=160, icon="rate"),
            hud_button("More_Btn", "MORE", 0, 220, game("moreapps"), w=160, icon="more"),
            hud_button("Exit_Btn", "EXIT", 200, 220, game("exit"), w=160, c=(0.7, 0.15, 0.15), icon="exit"),
        ]),
        panel("Complete", active=False, card=rect(0, -40, 960, 520), children=[
            banner("CompleteTitle", "MISSION COMPLETE", "banner_complete", active=False),
            obj("CompleteScore", layer="UI", active=False, comps=[rect(0, -110, 500, 80)],
                children=[image("RewardCoin", rect(-110, 0, 56, 56), sprite="coin", raycast=False),
                          text("Reward", "0", rect(40, 0, 220, 80), size=64, c=(1, 0.85, 0.1),
                               display=True)]),
            hud_button("Next_Btn", "NEXT", 0, 20, game("Next_Level"), w=260, active=False,
                       c=(0.1, 0.6, 0.2), icon="next_level"),
            hud_button("CompleteHome_Btn", "HOME", -300, 140, game("home"), w=200, active=False, icon="home"),
            hud_button("Video_Btn", "FREE COINS", 300, 140, game("WatchVideoYes"), w=200,
                       active=False, c=(0.8, 0.6, 0.1), icon="video"),
        ], extra=[comp("canvas_setting", Result=ref("CompleteTitle"), score=ref("CompleteScore"),
                       B1=ref("Next_Btn"), B2=ref("CompleteHome_Btn"), B3=ref("Video_Btn"))]),
        panel("Failed", active=False, card=rect(0, -80, 900, 440), children=[
            banner("FailedTitle", "MISSION FAILED", "banner_failed"),
            text("FailedScore", "0", rect(0, -110, 500, 80), size=64, display=True),
            hud_button("FailedRestart_Btn", "RESTART", -160, 40, game("Restart"), w=260, icon="restart"),
            hud_button("FailedHome_Btn", "HOME", 160, 40, game("home"), w=260, icon="home"),
        ]),
        image("TimeUp", rect(0, -40, 500, 200), sprite="time_up", active=False),
        audio("tick", "tick", 0.5, name="Tick"),
    ] + settings_screen(), name="HUD")
