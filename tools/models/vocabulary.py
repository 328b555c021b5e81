"""The clip names, read from assets/models/clips.json: the one table that the generator, the
game's renderer and the content tests share."""

import json
import os

PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "models",
                    "clips.json")

with open(PATH, encoding="utf-8") as _f:
    _TABLE = json.load(_f)

NAMES = {c["name"] for c in _TABLE["clips"]}


def check(model):
    """Every clip of a model has its name in the table."""
    for clip in model.clips:
        assert clip.name in NAMES, "%s: clip %r is not in assets/models/clips.json" % (model.name, clip.name)
