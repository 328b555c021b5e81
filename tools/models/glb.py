"""Writes a Model as a glTF 2.0 binary (.glb): a JSON chunk and a binary chunk, with Python's
standard library only.

glTF's frame is right-handed (+Y up, +Z the model's front, +X its left); the game's is
left-handed with +X to the right. Everything is mirrored across X on the way out (positions,
normals, rotations, the triangles' order), so a model looks the same in a modelling program
as in the game, and the game's loader mirrors it back.

The file says in its metadata that it was generated, by which table; tools/make_models.py
never overwrites a .glb that does not say so."""

import json
import struct

from models.geometry import IDENTITY, Mesh, euler, qmul

GENERATOR = "robot-city tools/make_models.py"

FLOAT, USHORT, UINT = 5126, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963


def _r(x):
    # Rounded so that the same tables give the same bytes on every machine.
    return round(x, 5) + 0.0


def _mirror_point(p):
    return (_r(-p[0]), _r(p[1]), _r(p[2]))


def _mirror_quat(q):
    x, y, z, w = q
    if w < 0:  # one sign for the same rotation, so that files do not flip between runs
        x, y, z, w = -x, -y, -z, -w
    return (_r(x), _r(-y), _r(-z), _r(w))


class _Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []
        self.known = {}  # identical data (key times, most often) is stored once

    def add(self, fmt, values, component, kind, count, target=None, bounds=None):
        packed = struct.pack("<%d%s" % (len(values), fmt), *values)
        key = (packed, component, kind, target)
        if key in self.known:
            return self.known[key]
        while len(self.data) % 4:
            self.data.append(0)
        offset = len(self.data)
        self.data += packed
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(self.data) - offset}
        if target:
            view["target"] = target
        self.views.append(view)
        acc = {"bufferView": len(self.views) - 1, "componentType": component, "count": count,
               "type": kind}
        if bounds:
            acc["min"], acc["max"] = bounds
        self.accessors.append(acc)
        self.known[key] = len(self.accessors) - 1
        return self.known[key]

    def floats(self, rows, kind, target=None, bounds=False):
        flat = [c for row in rows for c in row] if kind != "SCALAR" else list(rows)
        b = None
        if bounds:
            n = len(rows[0])
            b = ([min(r[i] for r in rows) for i in range(n)], [max(r[i] for r in rows) for i in range(n)])
        return self.add("f", flat, FLOAT, kind, len(rows), target, b)


def _primitive(buf, mesh, material_index):
    positions = [_mirror_point(p) for p in mesh.positions]
    normals = [_mirror_point(n) for n in mesh.normals]
    indices = []
    for i in range(0, len(mesh.indices), 3):
        a, b, c = mesh.indices[i:i + 3]
        indices.extend((a, c, b))  # the mirror turns triangles round
    big = len(positions) > 65535
    return {
        "attributes": {
            "POSITION": buf.floats(positions, "VEC3", ARRAY_BUFFER, bounds=True),
            "NORMAL": buf.floats(normals, "VEC3", ARRAY_BUFFER),
        },
        "indices": buf.add("I" if big else "H", indices, UINT if big else USHORT, "SCALAR",
                           len(indices), ELEMENT_ARRAY_BUFFER),
        "material": material_index,
        "mode": 4,
    }


def _material_json(m):
    out = {"name": m.name, "pbrMetallicRoughness": {
        "baseColorFactor": [_r(c) for c in m.color] + [1.0],
        "metallicFactor": m.metal, "roughnessFactor": m.rough}}
    if m.glow:
        out["emissiveFactor"] = [_r(c) for c in m.color]
    return out


def _clip_json(clip, parts, node_index, buf):
    channels, samplers = [], []
    for (part_name, path), keys in sorted(clip.channels.items()):
        part = parts[part_name]
        times = sorted(keys)
        if times[0] > 0:
            keys[0.0] = keys[times[0]]
        if times[-1] < clip.length:
            keys[clip.length] = keys[times[-1]]
        times = sorted(t for t in keys if t <= clip.length + 1e-6)
        values = []
        for t in times:
            v = keys[t]
            if path == "rotation":
                values.append(_mirror_quat(qmul(euler(part.rot), euler(v))))
            elif path == "translation":
                values.append(_mirror_point((part.at[0] + v[0], part.at[1] + v[1], part.at[2] + v[2])))
            else:
                values.append(tuple(_r(c) for c in v))
        samplers.append({"input": buf.floats([_r(t) for t in times], "SCALAR"),
                         "output": buf.floats(values, "VEC4" if path == "rotation" else "VEC3"),
                         "interpolation": "LINEAR"})
        channels.append({"sampler": len(samplers) - 1,
                         "target": {"node": node_index[part_name], "path": path}})
    return {"name": clip.name, "channels": channels, "samplers": samplers}


def encode(model):
    """The .glb bytes of a model."""
    buf = _Buffer()
    materials, material_index = [], {}
    nodes, meshes, node_index, parts = [], [], {}, {}
    order = list(model.root.walk())
    for i, part in enumerate(order):
        assert part.name not in node_index, "%s: two parts named %s" % (model.name, part.name)
        node_index[part.name] = i
        parts[part.name] = part
    for part in order:
        node = {"name": part.name}
        if part.at != (0.0, 0.0, 0.0):
            node["translation"] = list(_mirror_point(part.at))
        q = euler(part.rot)
        if q != IDENTITY:
            node["rotation"] = list(_mirror_quat(q))
        if part.scale != (1.0, 1.0, 1.0):
            node["scale"] = [_r(c) for c in part.scale]
        if part.children:
            node["children"] = [node_index[c.name] for c in part.children]
        if part.shapes:
            by_material = {}
            for mesh, mat in part.shapes:
                if mat.name not in material_index:
                    material_index[mat.name] = len(materials)
                    materials.append(_material_json(mat))
                by_material.setdefault(mat.name, []).append(mesh)
            prims = []
            for name, group in by_material.items():
                merged = group[0]
                for extra in group[1:]:
                    merged = _merged(merged, extra)
                prims.append(_primitive(buf, merged, material_index[name]))
            meshes.append({"name": part.name, "primitives": prims})
            node["mesh"] = len(meshes) - 1
        nodes.append(node)
    animations = [_clip_json(c, parts, node_index, buf) for c in model.clips]
    doc = {
        "asset": {"version": "2.0", "generator": GENERATOR,
                  "extras": {"generated": True, "source": model.source,
                             "note": "Generated from the tables of %s; edits here are lost the next "
                                     "time the models are made. Hand work goes in "
                                     "assets/models/custom/." % model.source}},
        "scene": 0,
        "scenes": [{"name": model.name, "nodes": [0]}],
        "nodes": nodes,
        "meshes": meshes,
        "materials": materials,
        "accessors": buf.accessors,
        "bufferViews": buf.views,
        "buffers": [{"byteLength": len(buf.data)}],
    }
    if animations:
        doc["animations"] = animations
    return _container(doc, bytes(buf.data))


def _merged(a, b):
    m = Mesh()
    m.extend(a)
    m.extend(b)
    return m


def _container(doc, binary):
    text = json.dumps(doc, sort_keys=True, separators=(",", ":")).encode("utf-8")
    text += b" " * (-len(text) % 4)
    binary += b"\0" * (-len(binary) % 4)
    total = 12 + 8 + len(text) + 8 + len(binary)
    return (struct.pack("<III", 0x46546C67, 2, total) +
            struct.pack("<II", len(text), 0x4E4F534A) + text +
            struct.pack("<II", len(binary), 0x004E4942) + binary)


def read_metadata(path):
    """The asset metadata of a .glb on disk, or None when it is not one."""
    try:
        with open(path, "rb") as f:
            head = f.read(20)
            if len(head) < 20:
                return None
            magic, _, _ = struct.unpack("<III", head[:12])
            length, kind = struct.unpack("<II", head[12:20])
            if magic != 0x46546C67 or kind != 0x4E4F534A:
                return None
            return json.loads(f.read(length).decode("utf-8")).get("asset", {})
    except (OSError, ValueError):
        return None


def is_generated(path):
    meta = read_metadata(path)
    return bool(meta and meta.get("generator") == GENERATOR and meta.get("extras", {}).get("generated"))
