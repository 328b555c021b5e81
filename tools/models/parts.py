"""What a model is made of: parts on joints, materials and clips.

A part is a node of the model: a joint position relative to its parent part, a rest rotation
and scale, the shapes it is drawn with (each in one material, placed in the part's frame) and
its child parts. Its name is the node's name in the file, which the game's renderer and an
artist's export share. A clip is keyframes per part: rotations (Euler degrees), offsets from
the rest position and scales, at times in seconds."""

from models.geometry import add


class Material:
    """A surface colour. `paint` materials take the tint the content gives the model (their
    colour is the unpainted one, white for a body painted all over); `glow` ones shine in the
    dark with their own colour (lamps, visors, screens)."""

    def __init__(self, name, color, glow=False, metal=0.0, rough=0.6, paint=False):
        self.name = ("Paint" + name) if paint else name
        self.color = tuple(float(c) for c in color)
        self.glow = glow
        self.metal = metal
        self.rough = rough


class Part:
    def __init__(self, name, at=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), children=None):
        self.name = name
        self.at = tuple(float(c) for c in at)
        self.rot = tuple(float(c) for c in rot)
        self.scale = tuple(float(c) for c in scale)
        self.shapes = []  # (Mesh, Material)
        self.children = list(children or [])

    def add(self, mesh, material, at=(0, 0, 0), rot=(0, 0, 0), size=(1, 1, 1)):
        self.shapes.append((mesh.transformed(at, rot, size), material))
        return self

    def child(self, part):
        self.children.append(part)
        return part

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()

    def find(self, name):
        for p in self.walk():
            if p.name == name:
                return p
        raise KeyError(name)


class Clip:
    """Keyframes per part. `key(t, part, rot=..., move=..., scale=...)` sets a part's pose at
    time t: rot turns it from its rest rotation (Euler degrees), move shifts it from its rest
    position, scale replaces its rest scale. Between keys a channel runs in a straight line (a
    shortest arc for rotations); glb.py gives every channel a key at 0 and at the clip's
    length, holding the nearest key's value, so a looping clip joins up and every clip lasts
    exactly its length."""

    def __init__(self, name, length):
        self.name = name
        self.length = float(length)
        self.channels = {}  # (part name, "rotation" | "translation" | "scale") -> {t: value}

    def key(self, t, part, rot=None, move=None, scale=None):
        t = round(float(t), 4)
        if rot is not None:
            self.channels.setdefault((part, "rotation"), {})[t] = tuple(float(c) for c in rot)
        if move is not None:
            self.channels.setdefault((part, "translation"), {})[t] = tuple(float(c) for c in move)
        if scale is not None:
            s = (scale,) * 3 if isinstance(scale, (int, float)) else scale
            self.channels.setdefault((part, "scale"), {})[t] = tuple(float(c) for c in s)
        return self

    def pose(self, t, poses):
        """Several parts at once: poses maps a part name to a dict of key()'s arguments."""
        for part, values in poses.items():
            self.key(t, part, **values)
        return self


class Model:
    def __init__(self, name, root, source, clips=None):
        self.name = name
        self.root = root
        self.source = source  # the table module the model comes from, for the file's metadata
        self.clips = list(clips or [])

    def rest_offset(self, part_name):
        """Where a part's joint sits in the model's frame at rest (rotations ignored)."""
        def search(part, base):
            here = add(base, part.at)
            if part.name == part_name:
                return here
            for c in part.children:
                found = search(c, here)
                if found is not None:
                    return found
            return None
        return search(self.root, (0, 0, 0))
