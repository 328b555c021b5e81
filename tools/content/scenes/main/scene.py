"""The gameplay scene: controllers, cameras, robots, levels, city and HUD together."""

from content.tables import LEVELS, ROBOTS
from content.blocks import audio, comp, image, obj, rect, ref
from content.scenes.common import ad_objects, ground
from content.scenes.main.hud import anchor_to_edges, hud
from content.scenes.main.player import player_combat, robots_for_play
from content.scenes.main.city import city
from content.scenes.main.levels import level_root


def map_edges(size=400.0, height=1000.0, thickness=2.0):
    """Invisible walls round the ground's edge, higher than the UFO flies: whatever the player
    walks, drives or flies stays on the map."""
    half = size / 2 + thickness / 2
    sides = [("North", (0, height / 2, half), (size, height, thickness)),
             ("South", (0, height / 2, -half), (size, height, thickness)),
             ("East", (half, height / 2, 0), (thickness, height, size)),
             ("West", (-half, height / 2, 0), (thickness, height, size))]
    return [obj("edge" + side, name="Edge" + side, pos=pos, comps=[comp("BoxCollider", size=list(box))])
            for side, pos, box in sides]


def scene_main():
    robots, bikes, ufos = robots_for_play()
    levels = [level_root(n, lv) for n, lv in enumerate(LEVELS, start=1)]
    n_robots = range(len(ROBOTS))
    controller = obj("GameManager", comps=[comp(
        "vGameController",
        GamePlayers=[ref("PlayerRobot%d" % i) for i in n_robots],
        Levels=[ref("level%d" % n) for n in range(1, len(LEVELS) + 1)],
        MFailed_canvas=ref("Failed"), MComplete_canvas=ref("Complete"), MPause_canvas=ref("PauseMenu"),
        TimeUp_image=ref("TimeUp"), MComplete_Score=ref("Reward"), MFailed_Score=ref("FailedScore"),
        BikeCanvas=ref("BikeCanvas"), JetCanvas=ref("JetCanvas"), Instruction_Pannel=ref("Instructions"),
        Mobile_Buttons=ref("Mobile_Buttons"), Score=ref("Score"), Pause_Btn=ref("Pause_Btn"),
        Sprint_Btn=ref("Sprint_Btn"), Power1_Btn=ref("Power1_Btn"), MegicSpell_Btn=ref("MegicSpell_Btn"),
        destroyOrKillReward_txt=ref("KillReward"), point_pnl=ref("PointPanel"),
        dontKillCivillian_txt=ref("DontKillCivilian"), missionPoint_txt=ref("MissionPoints"),
        enemyDeathIcon_img=ref("EnemyDeathIcon"), Sound_Win=ref("winSound"), Sound_Fail=ref("failSound"),
        Sound_Bonus=ref("bonusSound"), GamplySound=ref("gameplayMusic"), Health_Bar_Front=ref("HealthFront"),
        Health_Bar_Back=ref("HealthBack"), roboHealthIcon_img=ref("RoboIcon"),
        roboIcon_sprt=[r["key"] + "_face" for r in ROBOTS], Mini_Map=ref("MiniMap"),
        bikePainScreen_img=ref("BikePain"), Story_Canvas=ref("StoryPanel"))],
        children=[audio("winSound", "win", name="WinSound"), audio("failSound", "fail", name="FailSound"),
                  audio("bonusSound", "bonus", name="BonusSound"),
                  audio("gameplayMusic", "gameplay_music", 0.2, loop=True, awake=True, name="GameplayMusic",
                        music=True),
                  audio("hitSoundGlobal", "enemy_hit", 0.8, name="EnemyGotHitSound", tag="EnemyGotHit_Sound"),
                  audio("gateSound", "portal", name="GateSound"),
                  # The traffic cars' explosion sound, found by its tag.
                  audio("trafficExplosion", "car_explosion", 0.8, name="TrafficExplosionSound",
                        tag="Its_Explosion")])
    transformation = obj("FormController", comps=[comp(
        "Transformation",
        RobotList=[ref("PlayerRobot%d" % i) for i in n_robots],
        BikeList=[ref("PlayerBike%d" % i) for i in n_robots],
        UFOList=[ref("PlayerUFO%d" % i) for i in n_robots],
        MiniMapUnTagList=[ref("Tracker%d" % i) for i in n_robots],
        RobotCamera=ref("RobotCamera"), RobotInput=ref("Mobile_Buttons"), BikeCamera=ref("BikeCamera"),
        BikeInput=ref("BikeCanvas"), BikeButton=ref("Bike_Btn"), BikeControl=ref("BikeControl"),
        BikePausePanel=ref("BikePausePanel"), BikeFireButton=ref("BikeFire_Btn"),
        mini_map_bike=ref("BikeMiniMap"), UFOCamera=ref("UFOCamera"), UFOInput=ref("JetCanvas"),
        Robot_To_UFO_Btn=ref("UFO_Btn"), sound_of_transform=ref("transformSound"))],
        children=[audio("transformSound", "transform", name="TransformSound")])
    hud_canvas = hud()
    anchor_to_edges(hud_canvas)
    # The bonus picture flashes on the HUD when a coin is picked up.
    hud_canvas["children"].append(image("BonusImage", rect(0, -260, 120, 120), sprite="coin", active=False))
    cameras = [
        obj("RobotCamera", tag="MainCamera", pos=(0, 4, -48), rot=(15, 0, 0),
            comps=[comp("Camera", fieldOfView=60.0, nearClipPlane=0.3, farClipPlane=1000.0),
                   comp("FollowCamera", followTag="Player", distance=7.0, height=3.0)]),
        obj("BikeCamera", tag="MainCamera", active=False,
            comps=[comp("Camera", fieldOfView=65.0), comp("BikeCamera", distance=6.0, height=2.5)]),
        obj("UFOCamera", tag="MainCamera", active=False,
            comps=[comp("Camera", fieldOfView=65.0), comp("FlightCamera", distance=10.0, height=4.0)]),
    ]
    return {"objects": [ground()] + map_edges() + [controller, transformation] + cameras + ufos + bikes + robots +
            player_combat() + levels + city() + [hud_canvas] + ad_objects()}
