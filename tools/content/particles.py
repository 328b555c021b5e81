"""What the particle systems look like: one row per kind of effect.

A row gives the sprite (`look`: Glow, Spark and Star add light; Puff and Flake cover what is
behind them), the colour and size (metres across) a particle starts with and ends its life
with, and how it moves: speed in m/s (less up to `spread_speed` of it at random), the cone it
leaves in (degrees about the emitter's forward; 180 is every way), its life in seconds and
gravity (negative rises). Emission (rate, looping, playing on awake) belongs to the place that
puts the system in the world.
"""


def row(look, start, end, size, speed=None, spread_speed=None, cone=None, life=None, gravity=None):
    motion = {"startSpeed": speed, "speedSpread": spread_speed, "spreadAngle": cone,
              "startLifetime": life, "gravityModifier": gravity}
    return {"look": look, "start": start, "end": end, "size": size,
            "motion": {k: v for k, v in motion.items() if v is not None}}


ROWS = {
    # kind: look, start colour (r, g, b, a), end colour, size (start, end), then how they move
    "fire": row("Glow", (1, .7, .3, .6), (.9, .15, .02, 0), (.7, 1.5),
                speed=.8, spread_speed=.5, cone=180, life=.9, gravity=-.35),
    "smoke": row("Puff", (.25, .24, .23, .5), (.5, .5, .5, 0), (1, 3.5),
                 speed=1.5, spread_speed=.6, cone=180, life=2.2, gravity=-.15),
    "sparks": row("Spark", (1, .95, .6, 1), (1, .45, .1, 0), (.14, .06),
                  speed=10, spread_speed=.7, cone=180, life=.7, gravity=1),
    "blast": row("Glow", (1, .6, .2, .5), (.7, .12, .02, 0), (1.2, 3.2),
                 speed=5, spread_speed=.85, cone=180, life=.9, gravity=-.1),
    "flash": row("Glow", (1, .97, .8, 1), (1, .65, .25, 0), (1, .4),
                 speed=.6, spread_speed=.5, cone=180, life=.12, gravity=0),
    "dust": row("Puff", (.55, .5, .44, .7), (.62, .58, .52, 0), (.6, 2.4),
                speed=2.5, spread_speed=.8, cone=180, life=1.4, gravity=.05),
    "trail": row("Puff", (.85, .85, .85, .45), (.7, .7, .72, 0), (.6, 1.8),
                 speed=.4, spread_speed=.5, cone=180, life=.9, gravity=-.05),
    "exhaust": row("Glow", (1, .85, .45, .9), (1, .3, .1, 0), (.35, .1),
                   speed=3, spread_speed=.3, cone=10, life=.18, gravity=0),
    "tracer": row("Glow", (.6, .95, 1, .9), (.2, .5, 1, 0), (.35, .1),
                  speed=.3, spread_speed=.5, cone=180, life=.2, gravity=0),
    "hot_tracer": row("Glow", (1, .8, .4, .9), (1, .3, .05, 0), (.4, .1),
                      speed=.3, spread_speed=.5, cone=180, life=.2, gravity=0),
    "snowfall": row("Flake", (1, 1, 1, .95), (.9, .95, 1, 0), (.15, .15),
                    speed=2.5, spread_speed=.8, cone=180, life=3.5, gravity=.35),
    "power": row("Star", (.6, .85, 1, 1), (.3, .4, 1, 0), (.4, .15),
                 speed=1.5, spread_speed=.5, cone=180, life=1, gravity=-.2),
    "glow": row("Glow", (.5, 1, .9, .8), (.2, .6, 1, 0), (.6, .2),
                speed=1.5, spread_speed=.5, cone=20, life=.5, gravity=0),
    # The powers' sprays: their own templates say how far and fast they reach.
    "flame": row("Glow", (1, .8, .35, .85), (.85, .12, .02, 0), (.5, 1.8)),
    "fireball": row("Glow", (1, .9, .55, 1), (1, .25, .02, 0), (1.4, .5)),
    "magic": row("Star", (.9, .7, 1, 1), (.45, .2, 1, 0), (.6, .2)),
    "snow": row("Flake", (.95, .98, 1, .95), (.8, .9, 1, 0), (.12, .35)),
}


def color(c):
    return {"r": float(c[0]), "g": float(c[1]), "b": float(c[2]), "a": float(c[3])}


def particle_fields(kind, scale=1.0):
    """The ParticleSystem fields of this kind: its look, and as much of its motion as its row
    gives; sizes and speeds times scale."""
    r = ROWS[kind]
    fields = {"look": r["look"], "startColor": color(r["start"]), "endColor": color(r["end"]),
              "startSize": float(r["size"][0] * scale), "endSize": float(r["size"][1] * scale)}
    for name, value in r["motion"].items():
        fields[name] = float(value * scale if name == "startSpeed" else value)
    return fields
