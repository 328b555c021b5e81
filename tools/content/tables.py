"""The tables a designer edits: robots, levels, cut scenes, the city grid, layers and
the build list."""

# The showroom's robots, in showroom order. `key` is the model object's name in the showroom,
# which is also the robot's ownership preference key. The first robot is free.
ROBOTS = [
    {"key": "Robo_Titan", "label": "Titan", "price": 0, "punch": 0.4, "effect": 0.3,
     "damage": 0.35, "color": (0.2, 0.45, 0.95), "anim": "PlayerAnim1", "health": 100},
    {"key": "Robo_Blaze", "label": "Blaze", "price": 2000, "punch": 0.55, "effect": 0.5,
     "damage": 0.5, "color": (0.9, 0.3, 0.15), "anim": "PlayerAnim2", "health": 130},
    {"key": "Robo_Frost", "label": "Frost", "price": 5000, "punch": 0.7, "effect": 0.75,
     "damage": 0.65, "color": (0.55, 0.85, 0.95), "anim": "PlayerAnim1", "health": 160},
    {"key": "Robo_Onyx", "label": "Onyx", "price": 10000, "punch": 0.95, "effect": 0.9,
     "damage": 0.9, "color": (0.15, 0.15, 0.18), "anim": "PlayerAnim2", "health": 200},
]

# One entry per level, level 1 first. Positions are on the city map (metres, +Z north).
#   start       the player's start point
#   kills       the kill target; mission time and mission-points target beside it
#   first       soldiers standing at the start: (count, health, damage)
#   area        the group woken when the player walks into the area trigger
#   second      the group released when the level's objective leaves the minimap
#   story       kill count that starts the story panel, and the group it releases
#   tanks, turret, launchers: heavier enemies from level 4 on
# The enemies' numbers are tuned by measuring them: scripts/difficulty.sh plays every level with
# the autopilot and writes the curve into docs/difficulty.md (level 1 won nearly always, fewer
# wins level by level, level 10 won sometimes).
LEVELS = [
    {"start": (0, 0, -40), "kills": 3, "time": 300, "points": 600,
     "first": (3, 3, 2), "area": (2, 3, 2), "second": (2, 3, 2), "story": (2, 2),
     "tanks": 0, "turret": False, "launchers": 0, "objective": "teleport",
     "briefing": "Three soldiers guard the south gate. Blast them with your missiles!",
     "tale": "More soldiers are coming down the avenue. Stop them!"},
    {"start": (40, 0, -40), "kills": 4, "time": 300, "points": 800,
     "first": (5, 10, 16), "area": (2, 3, 3), "second": (2, 6, 3), "story": (2, 2),
     "tanks": 0, "turret": False, "launchers": 0, "objective": "key",
     "briefing": "The east market is overrun. Clear it and free the caged robot.",
     "tale": "The cage key is guarded. Fight your way through!"},
    {"start": (-40, 0, -40), "kills": 5, "time": 300, "points": 1000,
     "first": (6, 10, 30), "area": (3, 6, 4), "second": (2, 6, 4), "story": (3, 2),
     "tanks": 0, "turret": False, "launchers": 0, "objective": "portal",
     "briefing": "Soldiers hold the west park. Five must fall before they call help.",
     "tale": "Their captain entered the enemy world. Follow him!"},
    {"start": (0, 0, 0), "kills": 6, "time": 300, "points": 1200,
     "first": (8, 12, 21), "area": (3, 6, 5), "second": (3, 9, 5), "story": (3, 3),
     "tanks": 1, "turret": True, "launchers": 2, "objective": "teleport",
     "briefing": "Tanks roll into the city centre. Use the rooftop turret and your missiles.",
     "tale": "A tank column is coming. Hold the square!"},
    {"start": (40, 0, 0), "kills": 7, "time": 300, "points": 1400,
     "first": (8, 13, 19), "area": (3, 9, 6), "second": (3, 9, 6), "story": (4, 3),
     "tanks": 1, "turret": True, "launchers": 1, "objective": "key",
     "briefing": "The harbour road is blocked by armour. Break through.",
     "tale": "They locked a friend in a cage. Find the key!"},
    {"start": (-40, 0, 0), "kills": 8, "time": 300, "points": 1600,
     "first": (8, 14, 13), "area": (4, 9, 6), "second": (3, 9, 6), "story": (4, 3),
     "tanks": 2, "turret": True, "launchers": 2, "objective": "portal",
     "briefing": "Missile launchers fire from the west towers. Silence them all.",
     "tale": "Their reinforcements come through the portal. Go in after them!"},
    {"start": (0, 0, 40), "kills": 9, "time": 300, "points": 1800,
     "first": (10, 15, 16), "area": (4, 9, 7), "second": (4, 12, 7), "story": (5, 4),
     "tanks": 2, "turret": True, "launchers": 2, "objective": "teleport",
     "briefing": "The north bridge is their last supply line. Cut it.",
     "tale": "A second wave crosses the bridge!"},
    {"start": (40, 0, 40), "kills": 10, "time": 300, "points": 2000,
     "first": (10, 16, 13), "area": (4, 12, 8), "second": (4, 12, 8), "story": (5, 4),
     "tanks": 2, "turret": True, "launchers": 2, "objective": "key",
     "briefing": "Snow falls on the north-east quarter. Their elite squad waits there.",
     "tale": "The elite squad's captive holds the city plans. Free him!"},
    {"start": (-40, 0, 40), "kills": 11, "time": 300, "points": 2200,
     "first": (11, 18, 12), "area": (5, 12, 9), "second": (4, 12, 9), "story": (6, 4),
     "tanks": 3, "turret": True, "launchers": 2, "objective": "portal",
     "briefing": "Their commander hides in the north-west. Eleven must fall.",
     "tale": "The commander fled into the enemy world!"},
    {"start": (0, 0, 80), "kills": 12, "time": 300, "points": 2400,
     "first": (12, 19, 13), "area": (5, 15, 10), "second": (5, 15, 10), "story": (6, 5),
     "tanks": 4, "turret": True, "launchers": 4, "objective": "teleport",
     "briefing": "The final battle for Robot City. Destroy everything they have left.",
     "tale": "Everything they have is coming at once. Stand your ground!"},
]

# The police officers of levels 2 on stand on a corner north-east of the start, turned
# towards it (degrees of yaw).
POLICE_YAW = 200

# Levels whose intro cut scene uses each of the four set dressings: (levelNo - 1) mod 4.
CUT_SCENES = [
    {"name": "Harbour", "heli": (-40, 25, -30), "drop": (0, 8, 0), "color": (0.2, 0.4, 0.6)},
    {"name": "Market", "heli": (40, 25, -30), "drop": (0, 8, 0), "color": (0.7, 0.5, 0.3)},
    {"name": "Park", "heli": (-40, 25, 30), "drop": (0, 8, 0), "color": (0.3, 0.6, 0.3)},
    {"name": "Towers", "heli": (40, 25, 30), "drop": (0, 8, 0), "color": (0.5, 0.5, 0.55)},
]

# City blocks: a 5 x 4 grid of blocks between streets, 40 m apart. Each block: building
# height and colour; streets run between them along x = -60, -20, 20, 60 and z = -60..100.
CITY_COLUMNS = [-60, -20, 20, 60]
CITY_ROWS = [-60, -20, 20, 60, 100]
BUILDING_COLORS = [(0.55, 0.55, 0.6), (0.7, 0.62, 0.5), (0.45, 0.5, 0.58), (0.62, 0.5, 0.48)]

LAYERS = {"Player": 8, "Enemy": 9, "Ground": 10, "Vehicle": 11, "Civilian": 12, "Missile": 13, "Zone": 14,
          "EnemyMissile": 15}
# Missiles and shots never touch the volumes that only the player sets off, so they do not
# explode on an invisible trigger, nor the player's own forms, which outrun the missiles they
# fire (a bike at full speed, a UFO flying over its dropping air-to-air missile). The enemies'
# missiles and shots (layer "EnemyMissile") pass the player's volumes, their own side and each other
# (a salvo's missiles close in on one target) on their way to the player.
# An enemy's trigger and its solid body do not meet each other, nor those of the others.
SEPARATE_LAYERS = [["Missile", "Zone"], ["Missile", "Player"], ["EnemyMissile", "Zone"],
                   ["EnemyMissile", "Enemy"], ["EnemyMissile", "EnemyMissile"], ["Enemy", "Enemy"]]
# What stops the player's forms: the city's solid colliders (buildings, the bus, the parked and
# pickable cars' bodies, props, the car to beat, the edge of the map). The robot and the bike
# run through the enemies (the bike is hurt by every one it meets) and over the civilians; a
# driven car is stopped by the enemies' bodies too. The UFO flies over what it clears, never
# through the ground.
FORM_OBSTACLES = ["Default", "Vehicle"]
CAR_OBSTACLES = FORM_OBSTACLES + ["Enemy"]
FLIGHT_OBSTACLES = FORM_OBSTACLES + ["Ground"]
# The speed (m/s) from which the bike and the cars steer at their full rate; slower, they turn
# as tightly as at this speed: within 3 m, so that they can turn into a 6 m street at a
# crossing.
STREET_TURN_SPEED = 3.0
# Components whose trigger volume is for the player alone: their objects go on the "Zone" layer.
ZONE_COMPONENTS = {"map_On", "BigEnemyActivation", "EnetrIntoEnemyWorld", "Key_Active", "ObjectTrigger",
                   "IsTriggerActive", "Teleportation", "Blast_Trigger", "Car_Trigger", "detection",
                   "Snow_Power", "vHealthItem", "Recover_Health", "FireBallPower", "FireFlamePower",
                   "Weapon_Number"}

SCENES = [
    ("Launch", "Launch.json"),
    ("MainMenu", "MainMenu.json"),
    ("InappScene", "InappScene.json"),
    ("LevelSelection", "LevelSelection.json"),
    ("Loading", "Loading.json"),
    ("TutorialScene", "TutorialScene.json"),
    ("MainScene", "MainScene.json"),
]
