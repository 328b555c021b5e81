#!/usr/bin/env python3
"""Writes the game's sounds: one OGG Vorbis file per clip name under assets/sounds/, and
assets/sounds/sounds.json, which says how the game hears each clip (placed in the world or
heard everywhere, and over what distances). Everything is synthesized from the tables and
functions of tools/sounds/: effects.py (explosions, shots, impacts, powers, pickups),
engines.py (looping engines and the siren), jingles.py (clicks, the tick, the win, fail and
coin tunes) and music.py (the three music loops, played by sequencer.py with the instruments
of instruments.py).

    python3 tools/make_sounds.py                 # every sound, into the repository's assets/
    python3 tools/make_sounds.py NAME...         # only these clips (sounds.json is rewritten)
    python3 tools/make_sounds.py --out DIR       # into DIR instead of assets/sounds

Needs numpy and scipy (Debian: python3-numpy, python3-scipy) and oggenc (vorbis-tools). The
output is deterministic: each sound draws from its own seeded random generator and oggenc gets
a fixed serial number. An artist may replace any file by hand with one of the same name
(.ogg or .wav); this script would then overwrite it, so regenerate by name.
"""

import argparse
import json
import os
import sys

from sounds import effects, engines, jingles, music
from sounds.synth import rng_for, write_ogg

CATALOG = effects.SOUNDS + engines.SOUNDS + jingles.SOUNDS + music.SOUNDS


def write_manifest(out_dir):
    manifest = {
        "about": "How the game hears each clip; written by tools/make_sounds.py. A placed clip "
                 "is heard where its object is: full volume within 'near' metres, fading "
                 "with distance, silent beyond 'far'. The others are heard everywhere alike.",
        "clips": {s.name: s.settings() for s in sorted(CATALOG, key=lambda s: s.name)},
    }
    with open(os.path.join(out_dir, "sounds.json"), "w") as f:
        json.dump(manifest, f, indent=2, sort_keys=True)
        f.write("\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Synthesizes the game's sounds.")
    parser.add_argument("names", nargs="*", help="clip names to write (default: all)")
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "sounds"))
    args = parser.parse_args()

    by_name = {s.name: s for s in CATALOG}
    unknown = [n for n in args.names if n not in by_name]
    if unknown:
        sys.exit(f"make_sounds: no sound is called {', '.join(unknown)}")
    os.makedirs(args.out, exist_ok=True)
    for sound in (by_name[n] for n in args.names) if args.names else CATALOG:
        path = os.path.join(args.out, sound.name + ".ogg")
        write_ogg(sound.make(rng_for(sound.name)), path, sound.quality)
        print(path)
    write_manifest(args.out)


if __name__ == "__main__":
    main()
