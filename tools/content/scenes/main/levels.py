"""The ten level roots: their enemies, objectives and reveal triggers."""

from content.blocks import animator, comp, instance, model, obj, ref
from content.tables import POLICE_YAW


# Soldiers stand with their pivot at the middle of the body: missiles steer for the pivot, and
# one at the feet would make them hit the street first.
SOLDIER_HEIGHT = 1.0

# The robot in the cage: one of the robots, in its own colours.
CAPTIVE = "Frost"


def soldier_group(oid, name, count, health, damage, centre, active, heavy=False):
    x0, _, z0 = centre
    kids = []
    for j in range(count):
        # Three abreast: the street between two blocks is 6 m wide, and a soldier placed in a
        # block can neither walk out nor be reached.
        col, row = j % 3, j // 3
        pos = (x0 - 2.4 + 2.4 * col, SOLDIER_HEIGHT, z0 + 3 * row)
        kids.append(instance("%s_s%d" % (oid, j), "HeavySoldier" if heavy else "Soldier",
                             name="Soldier%d" % (j + 1), pos=pos, rot=(0, 180, 0),
                             overrides={"heavy" if heavy else "soldier": {"components": {"EnemyAI": {
                                 "currentHealth": float(health), "maxHealth": health,
                                 "attackDamage": damage}}}}))
    return obj(oid, name=name, active=active, children=kids)


def level_root(n, lv):
    sx, sy, sz = lv["start"]
    fc, fh, fd = lv["first"]
    ac, ah, ad = lv["area"]
    scnt, sh, sd = lv["second"]
    storyKills, storyCount = lv["story"]
    p = "L%d_" % n
    heavy = n >= 7
    front = (sx, 0, sz + 14)
    kids = [
        obj(p + "start", name="StartPoint", pos=(sx, sy, sz)),
        soldier_group(p + "first", "Enemies", fc, fh, fd, front, True, heavy),
        # Woken when the player reaches the block ahead.
        obj(p + "area", name="AreaTrigger", pos=(sx, 0, sz + 30),
            comps=[comp("map_On", Enemies=ref(p + "areaGroup")),
                   comp("BoxCollider", isTrigger=True, size=[16.0, 4.0, 6.0], center=[0.0, 2.0, 0.0])]),
        soldier_group(p + "areaGroup", "AreaEnemies", ac, ah, ad, (sx, 0, sz + 40), False, heavy),
        soldier_group(p + "storyGroup", "StoryEnemies", storyCount, fh, fd, (sx + 8, 0, sz + 20),
                      False, heavy),
        obj(p + "story", name="Story",
            comps=[comp("Story", story_canvas=ref("StoryPanel"), mobile_control=ref("Mobile_Buttons"),
                        story_statement_text=ref("StoryText"), tik=ref("tick"),
                        missionStatements=[lv["tale"]], story_start_on_enemies=storyKills,
                        new_enemies_on=ref(p + "storyGroup"))]),
        soldier_group(p + "secondGroup", "SecondEnemies", scnt, sh, sd, (sx - 10, 0, sz + 50), False, heavy),
        # A health pack near the start of every level.
        instance(p + "health", "HealthPack", name="HealthPack", pos=(sx + 6, 0.5, sz - 4)),
        # A survivor on the street west of the start, who runs off south to its escape point.
        instance(p + "survivor", "Survivor", name="Survivor", pos=(sx - 14, 0, sz + 4),
                 overrides={"survivor": {"components": {"SurvivalPeople": {"escapePoint": {"ref": p + "escape"}}}}}),
        obj(p + "escape", name="EscapePoint", pos=(sx - 20, 0, sz - 10)),
    ]
    if heavy:
        # The later levels let the player call in three enemy tanks from the HUD.
        kids.append(obj(p + "tankCall", name="TankCall", comps=[comp("ShowOnStart", objects=[ref("Tanks_Btn")])]))
    # The objective whose marker leaves the minimap, releasing the second group.
    obj_pos = (sx + 12, 0, sz + 36)
    if lv["objective"] == "teleport":
        kids.append(obj(p + "objective", name="Objective",
                        children=[
                            obj(p + "tpA", name="TeleportA", pos=obj_pos,
                                comps=[comp("Second_On", Second_Enemy=ref(p + "secondGroup")),
                                       comp("Teleportation", otherTeleportPoint=ref(p + "tpB"),
                                            teleport_btn=ref("Teleport_Btn"), enemies=ref(p + "tpEnemies")),
                                       comp("MinimapMarker", target=ref(p + "tpA"), icon="teleport"),
                                       comp("BoxCollider", isTrigger=True, size=[3.0, 3.0, 3.0], center=[0.0, 1.5, 0.0]),
                                       model("TeleportPad")]),
                            # The destination: a marked point, no teleporter of its own (both
                            # would answer the same button press and send the player back).
                            obj(p + "tpB", name="TeleportB", pos=(sx - 30, 0, sz + 60),
                                comps=[comp("MinimapMarker", target=ref(p + "tpB"), icon="teleport"),
                                       model("TeleportPad")]),
                            soldier_group(p + "tpEnemies", "TeleportEnemies", 2, fh, fd,
                                          (sx - 30, 0, sz + 66), False, heavy)]))
    elif lv["objective"] == "key":
        kids.append(obj(p + "objective", name="Objective",
                        comps=[comp("Second_On", Second_Enemy=ref(p + "secondGroup")),
                               comp("MinimapMarker", target=ref(p + "key"), icon="key")],
                        children=[
                            obj(p + "key", name="CageKey", pos=obj_pos,
                                # Taking the key also tells the player the captive is free.
                                comps=[comp("Key_Active", cage=ref(p + "cage"), robotInCage=ref(p + "captive")),
                                       comp("ObjectTrigger", OffThing=ref(p + "key"), OnThings=ref("CagePanel")),
                                       comp("SphereCollider", isTrigger=True, radius=1.0),
                                       comp("ObjectRotator", rate=[0.0, 90.0, 0.0]),
                                       model("CageKey", offset=(0, 1.0, 0))]),
                            # The key enables the cage's controller (it opens) and the robot
                            # in it, in sight all along, cheers.
                            obj(p + "cage", name="Cage", pos=(sx - 20, 0, sz + 30),
                                comps=[model("Cage"),
                                       animator([("Open", 1.0, False)], "Open", enabled=False)]),
                            obj(p + "captive", name="CaptiveRobot", pos=(sx - 20, 0, sz + 30),
                                comps=[model(CAPTIVE),
                                       animator([("Idle", 1.0, True), ("UppercutRight", 1.2, False)],
                                                "Idle")])]))
    else:
        kids.append(obj(p + "objective", name="Objective",
                        comps=[comp("Second_On", Second_Enemy=ref(p + "secondGroup")),
                               comp("MinimapMarker", target=ref(p + "portal"), icon="portal")],
                        children=[
                            obj(p + "portal", name="EnemyWorldGate", pos=obj_pos,
                                comps=[comp("EnetrIntoEnemyWorld", enemyToActive=ref(p + "gateGroup"),
                                            ASource=ref("gateSound"), soundEffect="portal"),
                                       comp("BoxCollider", isTrigger=True, size=[4.0, 4.0, 2.0], center=[0.0, 2.0, 0.0]),
                                       model("EnemyGate")]),
                            soldier_group(p + "gateGroup", "GateEnemies", 2, fh, fd, (sx + 12, 0, sz + 40), False, heavy),
                            obj(p + "bigZone", name="BigEnemyZone", pos=(sx - 20, 0, sz + 40),
                                comps=[comp("BigEnemyActivation", BigEnemy=ref(p + "bigEnemy")),
                                       comp("BoxCollider", isTrigger=True, size=[8.0, 4.0, 8.0], center=[0.0, 2.0, 0.0])]),
                            instance(p + "bigEnemy", "HeavySoldier", name="BigEnemy", active=False,
                                     pos=(sx - 20, SOLDIER_HEIGHT, sz + 46))]))
    # Reveal triggers from the world glue, in the open corners of the blocks beside the start:
    # swap a barricade for enemies (south-east), and wake a guard (north-west).
    kids.append(obj(p + "swap", name="BarricadeTrigger", pos=(sx + 10, 0, sz - 10),
                    comps=[comp("ObjectTrigger", OffThing=ref(p + "barricade"), OnThings=ref(p + "swapGroup")),
                           comp("BoxCollider", isTrigger=True, size=[4.0, 3.0, 4.0], center=[0.0, 1.5, 0.0])],
                    children=[obj(p + "barricade", name="Barricade", pos=(0, 0, -4),
                                  comps=[model("Barricade")])]))
    kids.append(soldier_group(p + "swapGroup", "BarricadeEnemies", 1, fh, fd, (sx + 10, 0, sz - 18), False, heavy))
    kids.append(obj(p + "guardTrigger", name="GuardTrigger", pos=(sx - 10, 0, sz + 10),
                    comps=[comp("IsTriggerActive", TriggerEnemy=ref(p + "guard"), OnEnemy=1,
                                new_enemies=ref(p + "guard")),
                           comp("BoxCollider", isTrigger=True, size=[4.0, 3.0, 4.0], center=[0.0, 1.5, 0.0])]))
    kids.append(soldier_group(p + "guard", "Guards", 1, fh, fd, (sx - 10, 0, sz + 18), False, heavy))
    # Police on the corner from level 2 on.
    if n >= 2:
        kids.append(instance(p + "police", "PoliceOfficer", name="Police", pos=(sx + 14, SOLDIER_HEIGHT, sz + 24),
                             rot=(0, POLICE_YAW, 0)))
    # Heavier enemies: tanks, enemy launchers, the turret and a spawn point for more tanks.
    # The tanks start in the streets north of the start, two abreast.
    for t in range(lv["tanks"]):
        kids.append(instance(p + "tank%d" % t, "Tank", name="Tank%d" % (t + 1),
                             pos=(sx - 10 + 10 * (t % 2), 0, sz + 45 + 10 * (t // 2))))
    # The enemy launchers stand over the street north of the start, with a clear line down
    # it to the player.
    for t in range(lv["launchers"]):
        kids.append(obj(p + "launcher%d" % t, name="EnemyLauncher%d" % (t + 1),
                        pos=(sx - 1.5 + 3 * (t % 2), 8, sz + 55 + 10 * (t // 2)),
                        comps=[model("MissileLauncher")],
                        children=[instance(p + "salvo%d" % t, "EnemySalvo", name="Salvo", rot=(10, 180, 0))]))
    return obj("level%d" % n, name="Level%d" % n, active=False,
               comps=[comp("level_setting", enemies=lv["kills"], Position=ref(p + "start"),
                           missionPoints=lv["points"], mission_time=float(lv["time"]))],
               children=kids)
