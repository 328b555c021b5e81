"""Explosions, flashes, the powers' effects and the damage popup."""

from content.blocks import color, comp, obj, particle_system, vec
from content.particles import ROWS


def burst(kind, count, scale, longest):
    """About count particles of a kind at once (two physics steps of emission), none living
    longer than `longest` seconds."""
    life = min(ROWS[kind]["motion"]["startLifetime"], longest)
    return particle_system(kind, rate=count * 25.0, looping=False, awake=True, duration=0.04,
                           most=count + 10, scale=scale, startLifetime=float(life))


def effect(name, seconds, bursts, sound=None, hurts=None):
    """A one-off effect that removes itself after `seconds`: the first burst on the root, the
    others on children; bursts are (kind, count, scale). An explosion `hurts` one side as it
    appears: (side, damage at its centre, radius in metres)."""
    systems = [burst(kind, count, scale, seconds) for kind, count, scale in bursts]
    comps = [systems[0], comp("DestroyByTime", time=float(seconds))]
    if sound:
        comps.append(comp("AudioSource", clip=sound, volume=1.0, playOnAwake=True))
    if hurts:
        side, damage, radius = hurts
        comps.append(comp("AreaDamage", damage=float(damage), radius=float(radius), hurts=side))
    children = [obj("fx%d" % i, name=kind.capitalize(), comps=[system])
                for i, ((kind, _, _), system) in enumerate(zip(bursts[1:], systems[1:]), start=1)]
    return {"root": obj("fx", name=name, comps=comps, children=children)}


def power_effect(name, clip, kind, damage, interval, life, size, ahead=None, collides=False):
    """A lingering power effect in front of the robot: a trigger volume that hurts, a particle
    spray of a kind along its forward axis and a sound. `life` 0: removed by whoever created it."""
    sz = size[2]
    centre = [0.0, 0.0, float(sz / 2 if ahead is None else ahead)]
    return {"root": obj(
        "fx", name=name, tag="Missile",
        comps=[comp("DamageZone", damage=float(damage), interval=float(interval), lifetime=float(life)),
               comp("BoxCollider", isTrigger=True, size=vec(size), center=centre),
               particle_system(kind, rate=120.0, looping=True, awake=True, most=200,
                               startSpeed=float(sz * 1.6), startLifetime=0.6,
                               spreadAngle=20.0 if ahead is None else 180.0, gravityModifier=0.0,
                               collides=collides),
               comp("AudioSource", clip=clip, volume=1.0, playOnAwake=True)])}


# What the explosions hurt: (side, damage at the centre, radius in metres). The player's own
# missiles, shots and wrecks hurt the enemies around; the enemies' missiles, the tanks' shells
# and the police's bullets hurt the player's form in play.
PLAYER_BLAST = ("Enemies", 2.0, 3.0)
PLAYER_BIG_BLAST = ("Enemies", 3.0, 5.0)
ENEMY_MISSILE_BLAST = ("Player", 8.0, 4.0)
TANK_SHELL_BLAST = ("Player", 14.0, 5.0)
POLICE_BULLET_HIT = ("Player", 10.0, 2.5)

EXPLOSION = [("blast", 24, 1.0), ("flash", 4, 1.5), ("smoke", 16, 1.0), ("sparks", 30, 1.0)]


def templates_effects():
    return {
        # A fireball, its smoke and sparks; the big one is a tank's or a car's end. The enemies'
        # missiles burst alike, and a tank's shell a little smaller.
        "Explosion": effect("Explosion", 2, EXPLOSION, "explosion", PLAYER_BLAST),
        "BigExplosion": effect("BigExplosion", 3, [("blast", 40, 2.0), ("flash", 6, 3.0),
                                                   ("smoke", 30, 1.8), ("sparks", 50, 1.5)],
                               "big_explosion", PLAYER_BIG_BLAST),
        "EnemyExplosion": effect("EnemyExplosion", 2, EXPLOSION, "explosion", ENEMY_MISSILE_BLAST),
        "ShellBlast": effect("ShellBlast", 2, [("blast", 18, 0.8), ("flash", 3, 1.2),
                                               ("smoke", 12, 0.8), ("sparks", 24, 0.8)],
                             "explosion", TANK_SHELL_BLAST),
        # Where a police bullet strikes: a spray of sparks.
        "BulletHit": effect("BulletHit", 0.5, [("sparks", 12, 0.4)], None, POLICE_BULLET_HIT),
        # Flashes where a missile leaves its launcher and where a gun fires.
        "LaunchFlash": effect("LaunchFlash", 0.5, [("flash", 6, 1.0), ("smoke", 6, 0.5)], "launch"),
        "MuzzleFlash": effect("MuzzleFlash", 0.3, [("flash", 4, 0.6)], "gunshot"),
        "EnemyRemains": effect("EnemyRemains", 2, [("smoke", 14, 0.6), ("sparks", 12, 0.6)]),
        "DebrisPuff": effect("DebrisPuff", 2, [("dust", 20, 1.0)], "crash"),
        # The powers. Each hurts what it touches through its DamageZone; the "Missile" tag
        # lets enemies and props react to it as to a shot.
        "FireBall": {"root": obj(
            "fireball", name="FireBall", tag="Missile",
            comps=[comp("move_FireBall"),
                   comp("Rigidbody", mass=1.0, useGravity=False),
                   comp("SphereCollider", isTrigger=True, radius=0.6),
                   comp("DamageZone", damage=20.0, interval=0.5, lifetime=0.0),
                   # Flying, it leaves a trail of fire behind its bright core.
                   particle_system("fireball", rate=60.0, looping=True, awake=True, startSpeed=1.0,
                                   startLifetime=0.4, spreadAngle=180.0, gravityModifier=0.0)])},
        "FireFlame": power_effect("FireFlame", "flame", "flame", damage=10.0,
                                  interval=0.4, life=2.0, size=(2.0, 2.0, 5.0)),
        "MagicSpell": power_effect("MagicSpell", "spell", "magic", damage=15.0,
                                   interval=0.5, life=1.5, size=(8.0, 3.0, 8.0), ahead=0.0),
        # The snow spray puts out the burning bus: its particles hit what they reach.
        "SnowSpray": power_effect("SnowSpray", "snow_spray", "snow", damage=5.0,
                                  interval=0.5, life=0.0, size=(2.0, 2.0, 8.0), collides=True),
        # A damage number over whatever a missile hit; it faces the camera. The hit points
        # write the number into the popup's first child.
        "DamagePopup": {"root": obj(
            "popup", name="DamagePopup",
            comps=[comp("FaceCamera"), comp("DestroyByTime", time=1.0)],
            children=[obj("popupText", name="Text",
                          comps=[comp("TextMesh", text="-10", characterSize=0.2, fontSize=48,
                                      color=color((1, 0.2, 0.2)), anchor="MiddleCenter")])])},
    }
