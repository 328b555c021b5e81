"""Every sprite the game ships: its name (the name the scenes use), its size in pixels, how it
is painted and, for frames that stretch, the border in pixels that keeps its shape (left, top,
right, bottom; the middle stretches)."""

import os
import sys

import art
from glyphs import GLYPHS

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from content.tables import LEVELS, ROBOTS  # noqa: E402

# The cross-promotion: the developer's other games, as the title menu shows them.
PROMOTED = [("ROBO RACE", (0.9, 0.35, 0.1), "bike"), ("SKY PATROL", (0.15, 0.5, 0.9), "ufo"),
            ("TANK ARENA", (0.35, 0.55, 0.2), "tanks")]
OFFERS = [("MECH DUEL", (0.6, 0.2, 0.7), "punch"), ("CITY RESCUE", (0.85, 0.2, 0.2), "home"),
          ("STREET KART", (0.95, 0.6, 0.1), "drive"), ("STAR MINER", (0.2, 0.3, 0.7), "spell"),
          ("SNOW FORT", (0.45, 0.75, 0.95), "snow"), ("ROCKET LAB", (0.5, 0.5, 0.55), "missile"),
          ("FIRE SQUAD", (0.9, 0.4, 0.05), "flame"), ("TOWER CLIMB", (0.2, 0.6, 0.55), "jump")]
# A colour per district on the level icons, level 1 first, cycling.
DISTRICTS = [(0.2, 0.5, 0.9), (0.85, 0.45, 0.15), (0.25, 0.65, 0.3), (0.6, 0.3, 0.75),
             (0.8, 0.25, 0.3)]


def sprite(name, size, paint, *args, slices=None):
    return {"name": name, "size": size, "paint": paint, "args": args, "slices": slices}


def catalog():
    s = [
        sprite("button", (96, 96), art.button_frame, slices=(30, 30, 30, 30)),
        sprite("panel", (128, 128), art.panel_frame, slices=(40, 40, 40, 40)),
        sprite("bar", (64, 32), art.bar_frame, slices=(16, 16, 16, 16)),
        sprite("stick_base", (256, 256), art.stick_base),
        sprite("stick_knob", (128, 128), art.stick_knob),
        sprite("sound_on", (128, 128), art.sound_badge, True),
        sprite("sound_off", (128, 128), art.sound_badge, False),
        sprite("coin", (128, 128), art.coin),
        sprite("skull", (128, 128), art.skull),
        sprite("lock", (160, 160), art.lock),
        sprite("time_up", (512, 200), art.time_up),
        sprite("banner_complete", (640, 112), art.ribbon, (0.15, 0.65, 0.25), slices=(130, 0, 130, 0)),
        sprite("banner_failed", (640, 112), art.ribbon, (0.8, 0.18, 0.15), slices=(130, 0, 130, 0)),
        sprite("title_logo", (1024, 320), art.title_logo),
        sprite("loading_art", (960, 540), art.loading_art),
    ]
    s += [sprite("icon_" + g, (128, 128), art.icon, g) for g in sorted(GLYPHS)]
    s += [sprite(name, (48, 48), art.minimap_icon, name) for name in ("player", "teleport", "key", "portal")]
    s += [sprite(r["key"] + "_face", (128, 128), art.face, r, i) for i, r in enumerate(ROBOTS)]
    # The desktop's icon for the game: the first robot's face, large.
    s += [sprite("app_icon", (256, 256), art.face, ROBOTS[0], 0)]
    s += [sprite("level_%d" % n, (192, 192), art.level_icon, n, DISTRICTS[(n - 1) % len(DISTRICTS)])
          for n in range(1, len(LEVELS) + 1)]
    s += [sprite("promo_%d" % (i + 1), (256, 256), art.promo_icon, *p) for i, p in enumerate(PROMOTED)]
    s += [sprite("offer_%d" % (i + 1), (400, 240), art.offer_banner, *o) for i, o in enumerate(OFFERS)]
    return s
