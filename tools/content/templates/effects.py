"""Explosions, flashes, the powers' effects and the damage popup."""

from content.blocks import color, comp, mesh, obj, vec


def effect(name, rate, seconds, sound=None, c=(1, 0.5, 0.1), size=1.0):
    comps = [comp("ParticleSystem", playOnAwake=True, looping=False, duration=0.5,
                  emissionRate=float(rate), startSpeed=4.0, startLifetime=0.8,
                  spreadAngle=180.0, gravityModifier=0.0, maxParticles=200),
             comp("DestroyByTime", time=float(seconds)), mesh("Sphere", c, (size, size, size))]
    if sound:
        comps.append(comp("AudioSource", clip=sound, volume=1.0, playOnAwake=True))
    return {"root": obj("fx", name=name, comps=comps)}


def power_effect(name, clip, c, damage, interval, life, size, ahead=None, collides=False):
    """A lingering power effect in front of the robot: a trigger volume that hurts, a particle
    spray along its forward axis and a sound. `life` 0: removed by whoever created it."""
    sx, sy, sz = size
    centre = [0.0, 0.0, float(sz / 2 if ahead is None else ahead)]
    return {"root": obj(
        "fx", name=name, tag="Missile",
        comps=[comp("DamageZone", damage=float(damage), interval=float(interval), lifetime=float(life)),
               comp("BoxCollider", isTrigger=True, size=vec(size), center=centre),
               comp("ParticleSystem", playOnAwake=True, looping=True, duration=1.0,
                    emissionRate=120.0, startSpeed=float(sz * 1.6), startLifetime=0.6,
                    spreadAngle=20.0 if ahead is None else 180.0, gravityModifier=0.0,
                    collides=collides, maxParticles=200),
               comp("AudioSource", clip=clip, volume=1.0, playOnAwake=True),
               mesh("Box", c, (sx * 0.6, sy * 0.6, sz), centre)])}


def templates_effects():
    return {
        "Explosion": effect("Explosion", 80, 2, "explosion"),
        "BigExplosion": effect("BigExplosion", 200, 3, "big_explosion", size=3.0),
        "LaunchFlash": effect("LaunchFlash", 40, 0.5, "launch", c=(1, 1, 0.6), size=0.6),
        "MuzzleFlash": effect("MuzzleFlash", 30, 0.3, "gunshot", c=(1, 0.9, 0.5), size=0.4),
        "EnemyRemains": effect("EnemyRemains", 50, 2, None, c=(0.3, 0.3, 0.3), size=0.8),
        "DebrisPuff": effect("DebrisPuff", 60, 2, "crash", c=(0.5, 0.45, 0.4), size=1.5),
        # The powers. Each hurts what it touches through its DamageZone; the "Missile" tag
        # lets enemies and props react to it as to a shot.
        "FireBall": {"root": obj(
            "fireball", name="FireBall", tag="Missile",
            comps=[comp("move_FireBall"),
                   comp("Rigidbody", mass=1.0, useGravity=False),
                   comp("SphereCollider", isTrigger=True, radius=0.6),
                   comp("DamageZone", damage=20.0, interval=0.5, lifetime=0.0),
                   comp("ParticleSystem", playOnAwake=True, looping=True, duration=1.0,
                        emissionRate=60.0, startSpeed=1.0, startLifetime=0.4, spreadAngle=180.0,
                        gravityModifier=0.0, maxParticles=100),
                   mesh("Sphere", (1, 0.4, 0), (1.2, 1.2, 1.2))])},
        "FireFlame": power_effect("FireFlame", "flame", (1, 0.45, 0.05), damage=10.0,
                                  interval=0.4, life=2.0, size=(2.0, 2.0, 5.0)),
        "MagicSpell": power_effect("MagicSpell", "spell", (0.7, 0.3, 1), damage=15.0,
                                   interval=0.5, life=1.5, size=(8.0, 3.0, 8.0), ahead=0.0),
        # The snow spray puts out the burning bus: its particles hit what they reach.
        "SnowSpray": power_effect("SnowSpray", "snow_spray", (0.85, 0.95, 1), damage=5.0,
                                  interval=0.5, life=0.0, size=(2.0, 2.0, 6.0), collides=True),
        # A damage number over whatever a missile hit; it faces the camera. The hit points
        # write the number into the popup's first child.
        "DamagePopup": {"root": obj(
            "popup", name="DamagePopup",
            comps=[comp("FaceCamera"), comp("DestroyByTime", time=1.0)],
            children=[obj("popupText", name="Text",
                          comps=[comp("TextMesh", text="-10", characterSize=0.2, fontSize=48,
                                      color=color((1, 0.2, 0.2)), anchor="MiddleCenter")])])},
    }
