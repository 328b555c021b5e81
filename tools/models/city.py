"""The city: five kinds of building (shops, flats, offices, high offices, a tower), the streets
with their lane marks, pavements, crossings and street lamps, the ground, and the showroom's
turning stand. Walls are paint: the content gives each block its colour."""

from models.parts import Material, Model, Part
from models.shapes import box, cylinder, panel, quad, sphere, torus

SOURCE = "tools/models/city.py"

# Every building stands on a 14 x 14 m plot; (model name, height in metres). The content's
# colliders take these heights.
FOOTPRINT = 14.0
BUILDINGS = [("Shops", 10.0), ("Flats", 16.0), ("Offices", 22.0), ("HighOffices", 28.0), ("Tower", 34.0)]

WALL = Material("Wall", (1, 1, 1), rough=0.85, paint=True)
WINDOW = Material("Window", (0.16, 0.22, 0.3), metal=0.4, rough=0.15)
FRAME = Material("Frame", (0.85, 0.85, 0.82), rough=0.6)
ROOF = Material("Roof", (0.3, 0.3, 0.32), rough=0.9)
DOOR = Material("Door", (0.32, 0.2, 0.12), rough=0.7)
SHOPFRONT = Material("Shopfront", (1.0, 0.86, 0.6), glow=True)
CONCRETE = Material("Concrete", (0.62, 0.62, 0.6), rough=0.9)
METAL = Material("Metal", (0.4, 0.42, 0.45), metal=0.8, rough=0.4)
BEACON = Material("Beacon", (1.0, 0.12, 0.08), glow=True)

ASPHALT = Material("Asphalt", (0.23, 0.23, 0.25), rough=0.95)
PAVEMENT = Material("Pavement", (0.55, 0.54, 0.52), rough=0.95)
KERB = Material("Kerb", (0.7, 0.7, 0.68), rough=0.9)
MARKING = Material("Marking", (0.92, 0.92, 0.88), rough=0.8)
LAMP = Material("Lamp", (1.0, 0.93, 0.7), glow=True)
POLE = Material("Pole", (0.2, 0.22, 0.24), metal=0.7, rough=0.5)


def _faces(width, depth):
    """The four walls of a block: (centre offset, outward direction, along-wall axis, length)."""
    hw, hd = width / 2, depth / 2
    return [((0, 0, hd), (0, 0, 1), "x", width), ((0, 0, -hd), (0, 0, -1), "x", width),
            ((hw, 0, 0), (1, 0, 0), "z", depth), ((-hw, 0, 0), (-1, 0, 0), "z", depth)]


def windows(part, width, depth, bottom, top, floor, per_metre, glass=WINDOW, size=(1.4, 1.6), frames=True):
    """Rows of windows on every wall of a block, one row per floor from bottom to top: panes
    on the wall, each over a sill."""
    y = bottom + floor / 2
    while y + size[1] / 2 <= top - 0.3:
        for (cx, _, cz), (nx, _, nz), axis, length in _faces(width, depth):
            count = max(1, int(length * per_metre))
            step = length / count
            facing = {(0, 1): 0, (0, -1): 180, (1, 0): 90, (-1, 0): -90}[(nx, nz)]
            for k in range(count):
                along = -length / 2 + step * (k + 0.5)
                at = (cx + nx * 0.02 + (along if axis == "x" else 0), y, cz + nz * 0.02 + (along if axis == "z" else 0))
                part.add(panel(*size), glass, at=at, rot=(0, facing, 0))
                if frames:
                    sill = (at[0] + nx * 0.1, y - size[1] / 2 - 0.04, at[2] + nz * 0.1)
                    part.add(panel(size[0] + 0.2, 0.08), FRAME, at=sill, rot=(0, facing, 0))
                    part.add(quad(size[0] + 0.2, 0.2), FRAME, at=(sill[0], sill[1] + 0.04, sill[2]),
                             rot=(0, facing, 0))
        y += floor


def roof(part, width, depth, height, parapet=0.6):
    part.add(box((width, 0.1, depth)), ROOF, at=(0, height + 0.05, 0))
    for (cx, _, cz), _, axis, length in _faces(width, depth):
        dims = (length, parapet, 0.3) if axis == "x" else (0.3, parapet, length)
        part.add(box(dims), WALL, at=(cx, height + parapet / 2, cz))


def door(part, width, height=2.6):
    part.add(box((width, height, 0.12)), DOOR, at=(0, height / 2, FOOTPRINT / 2 + 0.02))
    part.add(box((width + 0.6, 0.2, 1.2)), CONCRETE, at=(0, height + 0.3, FOOTPRINT / 2 + 0.5))


def shops(h):
    root = Part("Shops")
    b = root.child(Part("Block"))
    b.add(box((FOOTPRINT, h, FOOTPRINT)), WALL, at=(0, h / 2, 0))
    for (cx, _, cz), (nx, _, nz), axis, length in _faces(FOOTPRINT, FOOTPRINT):
        dims = (length - 2, 2.4, 0.1) if axis == "x" else (0.1, 2.4, length - 2)
        b.add(box(dims), SHOPFRONT, at=(cx + nx * 0.04, 1.8, cz + nz * 0.04))
        awning = (length - 1.6, 0.15, 1.4) if axis == "x" else (1.4, 0.15, length - 1.6)
        b.add(box(awning), Material("Awning", (0.75, 0.18, 0.12), rough=0.8),
              at=(cx + nx * 0.7, 3.3, cz + nz * 0.7), rot=(-8 * nz, 0, 8 * nx))
    windows(b, FOOTPRINT, FOOTPRINT, 4.0, h, 3.0, 0.35)
    roof(b, FOOTPRINT, FOOTPRINT, h)
    for x, z in ((-3, 2), (3, -3)):
        b.add(box((2.0, 1.2, 1.6), 0.1), METAL, at=(x, h + 0.7, z))
    return root


def flats(h):
    root = Part("Flats")
    b = root.child(Part("Block"))
    b.add(box((FOOTPRINT, h, FOOTPRINT)), WALL, at=(0, h / 2, 0))
    b.add(box((FOOTPRINT + 0.2, 1.0, FOOTPRINT + 0.2)), CONCRETE, at=(0, 0.5, 0))
    windows(b, FOOTPRINT, FOOTPRINT, 0.0, h, 3.0, 0.3, size=(1.2, 1.5))
    for y in range(6, int(h) - 2, 3):
        b.add(box((3.0, 0.15, 1.2)), CONCRETE, at=(0, y - 0.4, FOOTPRINT / 2 + 0.6))
        b.add(box((3.0, 0.9, 0.08)), METAL, at=(0, y + 0.05, FOOTPRINT / 2 + 1.15))
    door(b, 1.6)
    roof(b, FOOTPRINT, FOOTPRINT, h, parapet=0.4)
    b.add(cylinder(1.0, 2.2, 12), METAL, at=(3, h + 1.6, 3))
    return root


def offices(h):
    root = Part("Offices")
    b = root.child(Part("Block"))
    b.add(box((FOOTPRINT, h, FOOTPRINT)), WALL, at=(0, h / 2, 0))
    y = 3.5
    while y < h - 1:
        b.add(box((FOOTPRINT + 0.12, 2.2, FOOTPRINT + 0.12)), WINDOW, at=(0, y + 1.1, 0))
        y += 3.5
    b.add(box((5, 3, 0.1)), SHOPFRONT, at=(0, 1.5, FOOTPRINT / 2 + 0.04))
    b.add(box((6, 0.3, 2.5)), CONCRETE, at=(0, 3.3, FOOTPRINT / 2 + 1.2))
    roof(b, FOOTPRINT, FOOTPRINT, h, parapet=1.0)
    b.add(box((4, 2.0, 4)), CONCRETE, at=(-2, h + 1.0, -2))
    return root


def high_offices(h):
    root = Part("HighOffices")
    b = root.child(Part("Block"))
    low = h * 0.7
    b.add(box((FOOTPRINT, low, FOOTPRINT)), WALL, at=(0, low / 2, 0))
    b.add(box((10, h - low, 10)), WALL, at=(0, low + (h - low) / 2, 0))
    windows(b, FOOTPRINT, FOOTPRINT, 3.0, low, 3.2, 0.45, size=(1.6, 2.0), frames=False)
    windows(b, 10, 10, low, h, 3.2, 0.45, size=(1.6, 2.0), frames=False)
    b.add(box((4, 3, 0.1)), SHOPFRONT, at=(0, 1.5, FOOTPRINT / 2 + 0.04))
    roof(b, FOOTPRINT, FOOTPRINT, low, parapet=0.5)
    roof(b, 10, 10, h, parapet=0.8)
    return root


def tower(h):
    root = Part("Tower")
    b = root.child(Part("Block"))
    b.add(box((12, h, 12)), WINDOW, at=(0, h / 2, 0))
    for k in range(5):
        x = -6 + 3 * k
        for (fx, fz, rot) in ((x, 6.1, 0), (x, -6.1, 0), (6.1, x, 90), (-6.1, x, 90)):
            b.add(box((0.35, h, 0.5)), WALL, at=(fx, h / 2, fz), rot=(0, rot, 0))
    b.add(box((FOOTPRINT, 3.5, FOOTPRINT)), WALL, at=(0, 1.75, 0))
    b.add(box((5, 2.8, 0.1)), SHOPFRONT, at=(0, 1.4, FOOTPRINT / 2 + 0.04))
    b.add(box((12.6, 1.5, 12.6)), WALL, at=(0, h + 0.75, 0))
    b.add(box((6, 3, 6)), CONCRETE, at=(0, h + 3, 0))
    b.add(cylinder(0.15, 8, 8), METAL, at=(0, h + 8.5, 0))
    b.add(sphere(0.35, 8, 6), BEACON, at=(0, h + 12.6, 0))
    return root


BUILDERS = {"Shops": shops, "Flats": flats, "Offices": offices, "HighOffices": high_offices, "Tower": tower}

# Streets: 8 m wide (6 m of road, a metre of pavement each side), in 32 m segments between
# 8 x 8 m junctions; a segment runs along +Z.
ROAD_WIDTH, STREET_WIDTH, SEGMENT = 6.0, 8.0, 32.0


def street():
    root = Part("Street")
    s = root.child(Part("Surface"))
    s.add(quad(ROAD_WIDTH, SEGMENT), ASPHALT, at=(0, 0.01, 0))
    for sx in (-1, 1):
        x = sx * (ROAD_WIDTH + 1) / 2
        s.add(box((1.0, 0.06, SEGMENT)), PAVEMENT, at=(x, 0.03, 0))
        s.add(box((0.15, 0.08, SEGMENT)), KERB, at=(sx * ROAD_WIDTH / 2, 0.04, 0))
        s.add(quad(0.12, SEGMENT - 7), MARKING, at=(sx * (ROAD_WIDTH / 2 - 0.3), 0.015, 0))
    # A dashed centre line, and zebra crossings at both ends.
    z = -SEGMENT / 2 + 5
    while z < SEGMENT / 2 - 5:
        s.add(quad(0.15, 2.0), MARKING, at=(0, 0.015, z + 1.0))
        z += 4.0
    for end in (-1, 1):
        for k in range(7):
            s.add(quad(0.5, 2.6), MARKING, at=(-2.55 + 0.85 * k, 0.015, end * (SEGMENT / 2 - 1.6)))
    # Street lamps on the pavements, one each side, staggered.
    for sx, z in ((-1, -8), (1, 8)):
        x = sx * (STREET_WIDTH / 2 - 0.4)
        s.add(cylinder(0.09, 5.0, 8), POLE, at=(x, 2.5, z))
        s.add(box((1.2, 0.08, 0.08)), POLE, at=(x - sx * 0.6, 4.95, z))
        s.add(box((0.45, 0.12, 0.25)), LAMP, at=(x - sx * 1.1, 4.88, z))
    return root


def junction():
    root = Part("Crossing")
    s = root.child(Part("Surface"))
    s.add(quad(STREET_WIDTH, STREET_WIDTH), ASPHALT, at=(0, 0.012, 0))
    for sx, sz in ((-1, -1), (1, 1)):
        x, z = sx * 3.6, sz * 3.6
        s.add(cylinder(0.08, 3.2, 8), POLE, at=(x, 1.6, z))
        s.add(box((0.35, 0.9, 0.3), 0.05), POLE, at=(x, 3.5, z))
        for k, colour in enumerate(((1.0, 0.1, 0.05), (1.0, 0.7, 0.05), (0.1, 0.95, 0.3))):
            s.add(sphere(0.09, 8, 5), Material("Signal%d" % k, colour, glow=(k == 2)), at=(x, 3.8 - 0.27 * k, z - sz * 0.16))
    return root


def ground():
    """Open ground, 400 m square, its top at +0.5 (it stands in for a box 1 m thick)."""
    root = Part("Ground")
    g = root.child(Part("Surface"))
    g.add(box((400, 1, 400)), Material("Earth", (1, 1, 1), rough=1.0, paint=True))
    return root


def stand():
    """The showroom's and title menu's turning stand a robot stands on."""
    root = Part("Stand")
    s = root.child(Part("Plinth"))
    s.add(cylinder(1.3, 0.04, 32), METAL, at=(0, 0.0, 0))
    s.add(torus(1.33, 0.03, 32, 6), Material("StandLight", (0.35, 0.75, 1.0), glow=True), at=(0, 0.01, 0))
    s.add(cylinder(0.9, 0.02, 24), CONCRETE, at=(0, 0.02, 0))
    return root


def models():
    out = [Model(name, BUILDERS[name](h), SOURCE) for name, h in BUILDINGS]
    out += [Model("Street", street(), SOURCE), Model("Crossing", junction(), SOURCE),
            Model("Ground", ground(), SOURCE), Model("Stand", stand(), SOURCE)]
    return out
