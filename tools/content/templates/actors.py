"""Soldiers, tanks, civilians, police, survivors and the health and coin pickups."""

from content.blocks import ENEMY_STATES, animator, audio, color, comp, instance, model, obj, ref, tpl

# Soldiers and police stand with their pivot a metre up (the middle of the body, where
# missiles aim); their models stand on their feet.
FEET = (0, -1.0, 0)
TANK_COLOUR = (0.36, 0.42, 0.24)


# Half a tank's hull: the height of its pivot over the street.
TANK_RIDE = 0.8
# How far a tank's gun reaches (metres) and the seconds between its shells.
TANK_RANGE = 40.0
TANK_RELOAD = 4.0


def enemy_body(radius=0.45, height=1.8):
    """An enemy's solid body inside its trigger: shots burst on it and the player's forms are
    stopped by it. A kinematic body of its own, so that the enemy's hit glue hears only its
    trigger (a missile passing through both costs its 3 health once)."""
    return obj("body", name="Body", layer="Enemy",
               comps=[comp("CapsuleCollider", radius=radius, height=height),
                      comp("Rigidbody", mass=70.0, useGravity=False, isKinematic=True)])


def templates_actors():
    """Soldiers, tanks, civilians, police and pickups."""
    t = {}
    # A soldier: the character package's enemy with the game's health glue. Its outline is a
    # trigger, so every missile (tag "Missile") that reaches it costs it 3 health; inside it
    # stands its solid body. Its blows are heard.
    t["Soldier"] = {"root": obj(
        "soldier", name="Soldier", tag="Enemy", layer="Enemy",
        comps=[comp("EnemyAI", currentHealth=3.0, maxHealth=3, fillHealthOnStart=True,
                    perceptionRadius=20.0, attackReach=1.6, attackDamage=2,
                    attackCooldown=1.5, chaseSpeed=2.5, patrolSpeed=1.2,
                    attackSound=ref("punch")),
               comp("CapsuleCollider", isTrigger=True, radius=0.6, height=1.9, center=[0.0, 0.0, 0.0]),
               comp("Rigidbody", mass=70.0, useGravity=False, isKinematic=True),
               comp("dec_health"),
               animator(ENEMY_STATES, "Idle"),
               comp("destroy_enemy", deadParticles=tpl("EnemyRemains")),
               comp("Bonus_for_Player", bonus_thing=tpl("CoinBonus")),
               model("Soldier", offset=FEET)],
        children=[audio("punch", "punch", 0.8, name="PunchSound"), enemy_body()],
    )}
    # A heavy soldier of the later levels: more health, harder blows.
    t["HeavySoldier"] = {"root": instance(
        "heavy", "Soldier", name="HeavySoldier",
        overrides={"soldier": {"components": {"EnemyAI": {"currentHealth": 9.0, "maxHealth": 9,
                                                           "attackDamage": 4},
                                              "ModelReference": {"model": "HeavySoldier"}}}})}
    # A tank: hunted by missiles through its hit points, drives between "PathPoint"s. Its pivot
    # is the middle of its hull, which its agent holds TANK_RIDE above the street: missiles
    # steer for the pivot, and one on the street would make them hit the street first. Its
    # engine is heard from well beyond the next block.
    t["Tank"] = {"root": obj(
        "tank", name="Tank", tag="Enemy", layer="Enemy",
        comps=[comp("TankEnemy", speed=3.0, explotionPrefabs=tpl("BigExplosion")),
               comp("HitPoint", MaxHitPoint=40.0, CurrentPoint=40.0, PopUpPrefab=tpl("DamagePopup"),
                    PointBars=ref("bars"), CurrentHitPoint=ref("barFill")),
               comp("NavMeshAgent", speed=3.0, acceleration=8.0, angularSpeed=120.0,
                    stoppingDistance=0.5, radius=1.5, avoidancePriority=40, baseOffset=TANK_RIDE),
               comp("BoxCollider", size=[3.0, 2 * TANK_RIDE, 4.5]),
               comp("AudioSource", clip="tank_engine", volume=0.7, loop=True, playOnAwake=True),
               model("TankHull", TANK_COLOUR, offset=(0, -TANK_RIDE, 0))],
        children=[
            # The turret turns towards the player within range and fires its shells at them
            # from the barrel's end; its model carries the barrel.
            obj("turret", name="TankTurret", pos=(0, 1.9 - TANK_RIDE, 0),
                comps=[model("TankTurret", TANK_COLOUR),
                       comp("TurretAim", targetTag="Player1", turnSpeed=45.0, range=TANK_RANGE,
                            shell=tpl("TankShell"), muzzle=ref("barrel"), flash=tpl("LaunchFlash"),
                            reload=TANK_RELOAD, aimedWithin=5.0),
                       # Each shot kicks the barrel back.
                       animator([("Idle", 1.0, True), ("Fire", 0.8, False)], "Idle")],
                children=[obj("barrel", name="Barrel", pos=(0, 0, 1.8))]),
            obj("bars", name="HitPointBar", pos=(0, 3.2 - TANK_RIDE, 0),
                children=[obj("barFill", name="BarFill",
                              comps=[comp("Image", color=color((0.9, 0.1, 0.1)), fillAmount=1.0,
                                          fillMethod="Horizontal"),
                                     comp("FaceCamera")])])])}
    # A civilian walking a line of waypoints; the spawner hands it the line.
    t["Civilian"] = {"root": obj(
        "civilian", name="Civilian", tag="Untagged", layer="Civilian",
        comps=[comp("CivillianController"),
               comp("NavMeshAgent", speed=1.4, acceleration=4.0, angularSpeed=180.0,
                    stoppingDistance=0.2, radius=0.4, avoidancePriority=60),
               # Solid: a ram is a collision, and a ram is what kills a civilian.
               comp("CapsuleCollider", radius=0.4, height=1.7, center=[0.0, 0.85, 0.0]),
               comp("Rigidbody", mass=60.0, useGravity=False, isKinematic=True),
               animator([("Walk", 1.0, True), ("idleDie2", 1.5, False), ("Idle", 1.0, True)],
                        "Walk"),
               model("Civilian")])}
    # A police officer who fires once, where the gun points: at the player when in its range;
    # police lower the mission points when hurt.
    t["PoliceOfficer"] = {"root": obj(
        "police", name="PoliceOfficer", tag="Enemy", layer="Enemy",
        comps=[comp("EnemyAI", currentHealth=3.0, maxHealth=3, fillHealthOnStart=True,
                    perceptionRadius=10.0, attackReach=1.5, attackDamage=1, attackCooldown=2.0,
                    attackSound=ref("policePunch")),
               comp("PoliceShooting", shootPoint=ref("gun"), bulletPrefab=tpl("PoliceBullet"),
                    muzzalFlash=tpl("MuzzleFlash"), isStand=True),
               comp("AudioSource", clip="gunshot", volume=0.8, playOnAwake=False),
               comp("CapsuleCollider", isTrigger=True, radius=0.6, height=1.9),
               comp("dec_health"),
               animator([("Idle", 1.0, True), ("Stand", 1.0, True), ("Crouch", 1.0, True),
                         ("Walk", 1.0, True), ("Run", 0.8, True), ("Attack", 0.8, False),
                         ("Shoot", 0.5, False), ("Die", 1.5, False)], "Stand"),
               comp("destroy_enemy", deadParticles=tpl("EnemyRemains")),
               model("PoliceOfficer", offset=FEET)],
        children=[obj("gun", name="Gun", pos=(0.3, 0.4, 0.5),
                      comps=[comp("TurretAim", targetTag="Player1", turnSpeed=180.0, range=40.0)]),
                  audio("policePunch", "punch", 0.8, name="PunchSound"), enemy_body()])}
    # An injured survivor who runs off once the player reaches them.
    t["Survivor"] = {"root": obj(
        "survivor", name="Survivor",
        # Where it runs to is the placing scene's: a point on the street.
        comps=[comp("SurvivalPeople", isStandInjured=True),
               comp("NavMeshAgent", speed=2.5, acceleration=6.0, angularSpeed=180.0,
                    stoppingDistance=0.5, radius=0.4, avoidancePriority=70),
               comp("SphereCollider", isTrigger=True, radius=2.0),
               animator([("StandInjured", 1.0, True), ("KneeInjured", 1.0, True),
                         ("Meditate", 1.0, True), ("Run", 0.8, True)], "StandInjured"),
               model("Survivor")],
        # A walker's body of its own (the trigger above is what the player reaches): the
        # traffic waits for a survivor running across the street.
        children=[obj("body", name="Body", layer="Civilian",
                      comps=[comp("CapsuleCollider", radius=0.4, height=1.7, center=[0.0, 0.85, 0.0]),
                             comp("Rigidbody", mass=60.0, useGravity=False, isKinematic=True)])])}
    # Pickups.
    t["CoinBonus"] = {"root": obj(
        "coin", name="CoinBonus", tag="Bonus",
        comps=[comp("SphereCollider", isTrigger=True, radius=0.8),
               comp("ObjectRotator", rate=[0.0, 90.0, 0.0]),
               model("Coin")])}
    # The pack removes itself when it heals: its sound is on the holder above it, which stays.
    t["HealthPack"] = {"root": obj(
        "health", name="HealthPack",
        comps=[comp("AudioSource", clip="heal", volume=1.0, playOnAwake=False)],
        children=[obj("pack", name="Pack",
                      comps=[comp("vHealthItem", value=40.0, tagFilter="Player"),
                             comp("BoxCollider", isTrigger=True, size=[1.0, 1.0, 1.0]),
                             model("HealthPack")])])}
    t["RecoverHealth"] = {"root": obj(
        "recover", name="RecoverHealth",
        comps=[comp("Recover_Health"), comp("SphereCollider", isTrigger=True, radius=0.7),
               model("HealthOrb", (0.3, 1, 0.5))])}
    return t
