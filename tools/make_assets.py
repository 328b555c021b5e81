#!/usr/bin/env python3
"""Writes the game's content: assets/scenes/*.json, assets/scenes/build.json and
assets/templates/*.json, from the tables and builders of tools/content/: tables.py holds
what a designer edits most (robots, levels, the city grid), templates/ one module per kind of
template, scenes/ one module per scene (the gameplay scene split by part under scenes/main/).

    python3 tools/make_assets.py            # writes into the repository's assets/
    python3 tools/make_assets.py OUT_DIR    # writes into OUT_DIR/scenes and OUT_DIR/templates

The output is deterministic (sorted keys, 2-space indent, stable ids), so a change to a table
shows up as a small diff of the JSON the game loads. Component and field names are the ones the
code registers; the loader reports any mismatch with the file and the JSON path.

This script writes the JSON only. The navigation meshes are baked from the scenes by the game:
after regenerating the content, run `robot-city --bake-navmesh` (it rewrites assets/nav/*.navmesh)
and ship those files with the JSON. A stale bake still works (the scene builds its mesh on load
and logs one line), but loads slowly, and the content tests fail until it is baked again.
"""

import json
import os
import sys

from content.tables import LAYERS, SCENES, SEPARATE_LAYERS
from content.templates.actors import templates_actors
from content.templates.cars import templates_cars
from content.templates.effects import templates_effects
from content.templates.missiles import templates_missiles
from content.templates.pickups import templates_pickups
from content.templates.props import templates_props
from content.scenes.menus import (scene_inapp, scene_launch, scene_level_selection, scene_loading,
                                  scene_main_menu)
from content.scenes.tutorial import scene_tutorial
from content.scenes.main.scene import scene_main


def all_templates():
    t = {}
    for family in (templates_missiles, templates_effects, templates_actors, templates_pickups,
                   templates_cars, templates_props):
        for name, body in family().items():
            assert name not in t, name
            t[name] = body
    return t


def all_scenes():
    return {
        "Launch.json": scene_launch(),
        "MainMenu.json": scene_main_menu(),
        "InappScene.json": scene_inapp(),
        "LevelSelection.json": scene_level_selection(),
        "Loading.json": scene_loading(),
        "TutorialScene.json": scene_tutorial(),
        "MainScene.json": scene_main(),
    }


def write(path, data):
    text_out = json.dumps(data, indent=2, sort_keys=True, ensure_ascii=False) + "\n"
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text_out:
                return False
    except FileNotFoundError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text_out)
    return True


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                      "..", "assets")
    scenes, templates = all_scenes(), all_templates()
    build = {"scenes": [{"name": n, "file": f} for n, f in SCENES], "layers": LAYERS,
             "separateLayers": SEPARATE_LAYERS}
    changed = 0
    changed += write(os.path.join(root, "scenes", "build.json"), build)
    for name, body in scenes.items():
        changed += write(os.path.join(root, "scenes", name), body)
    for name, body in templates.items():
        changed += write(os.path.join(root, "templates", name + ".json"), body)
    # Files of ours that the tables no longer produce would still be loaded: remove them.
    for sub, keep in (("scenes", set(scenes) | {"build.json"}),
                      ("templates", {n + ".json" for n in templates})):
        for f in sorted(os.listdir(os.path.join(root, sub))):
            if f.endswith(".json") and f not in keep:
                os.remove(os.path.join(root, sub, f))
                changed += 1
    print("%d files written or removed under %s" % (changed, os.path.normpath(root)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
