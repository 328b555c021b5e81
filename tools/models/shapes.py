"""The shapes parts are made of, each centred on its origin unless it says otherwise: boxes with
bevelled edges, cylinders and cones along any axis, spheres, capsules, discs, tori, wedges
and flat outlines pushed out into slabs. Every triangle runs so that (b - a) x (c - a) points
out of the shape."""

import math

from models.geometry import Mesh, add, cross, mul, normalized, sub

# Which way a round shape runs: its axis and two directions across it, chosen so that the
# triangles below face outwards.
AXES = {
    "x": ((1, 0, 0), (0, 1, 0), (0, 0, 1)),
    "y": ((0, 1, 0), (0, 0, 1), (1, 0, 0)),
    "z": ((0, 0, 1), (1, 0, 0), (0, 1, 0)),
}


def box(size, bevel=0.0):
    """A box size (x, y, z); with bevel, its edges and corners cut off that far."""
    hx, hy, hz = (s / 2 for s in size)
    b = min(bevel, hx * 0.9, hy * 0.9, hz * 0.9)
    m = Mesh()
    # Each face inset by the bevel, then a strip along every edge, then a corner triangle.
    signs = (-1, 1)
    for axis in range(3):
        for s in signs:
            u, v = [a for a in range(3) if a != axis]
            corners = []
            for cu, cv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [0.0, 0.0, 0.0]
                p[axis] = s * (hx, hy, hz)[axis]
                p[u] = cu * ((hx, hy, hz)[u] - b)
                p[v] = cv * ((hx, hy, hz)[v] - b)
                corners.append(tuple(p))
            n = [0.0, 0.0, 0.0]
            n[axis] = s
            _facing_polygon(m, corners, n)
    if b <= 0:
        return m
    h = (hx, hy, hz)

    def point(sx, sy, sz, inset_axis):
        p = [sx * h[0], sy * h[1], sz * h[2]]
        for a in range(3):
            if a != inset_axis:
                p[a] -= (sx, sy, sz)[a] * b
        return tuple(p)

    for axis in range(3):  # edges running along this axis
        u, v = [a for a in range(3) if a != axis]
        for su in signs:
            for sv in signs:
                quad = []
                for along in (-1, 1):
                    for which in (u, v):
                        s = [0, 0, 0]
                        s[axis], s[u], s[v] = along, su, sv
                        quad.append(point(s[0], s[1], s[2], which))
                # Corners: along -1 on u's face, along -1 on v's face, along +1 on v's, +1 on u's.
                ring = [quad[0], quad[1], quad[3], quad[2]]
                n = [0.0, 0.0, 0.0]
                n[u], n[v] = su, sv
                _facing_polygon(m, ring, n)
    for sx in signs:
        for sy in signs:
            for sz in signs:
                tri = [point(sx, sy, sz, a) for a in range(3)]
                _facing_polygon(m, tri, (sx, sy, sz))
    return m


def _facing_polygon(m, corners, outward):
    """A flat polygon whose triangles face outward, whatever order the corners came in."""
    n = cross(sub(corners[1], corners[0]), sub(corners[2], corners[0]))
    if n[0] * outward[0] + n[1] * outward[1] + n[2] * outward[2] < 0:
        corners = list(reversed(corners))
    m.flat(corners)


def _revolve(profile, segments, axis):
    """A surface of revolution: profile points (radius, height), from one end to the other."""
    a, u, v = AXES[axis]
    m = Mesh()
    rings = []
    for i, (r, h) in enumerate(profile):
        # The profile's slope at this point gives the normal's tilt towards the axis.
        r0, h0 = profile[max(i - 1, 0)]
        r1, h1 = profile[min(i + 1, len(profile) - 1)]
        dr, dh = r1 - r0, h1 - h0
        ring = []
        for s in range(segments + 1):
            t = 2 * math.pi * s / segments
            across = add(mul(u, math.cos(t)), mul(v, math.sin(t)))
            p = add(mul(across, r), mul(a, h))
            n = normalized(add(mul(across, dh), mul(a, -dr)))
            ring.append(m.vertex(p, n))
        rings.append(ring)
    for i in range(len(rings) - 1):
        for s in range(segments):
            p00, p01 = rings[i][s], rings[i][s + 1]
            p10, p11 = rings[i + 1][s], rings[i + 1][s + 1]
            m.quad(p00, p01, p11, p10)
    _orient(m)
    return m


def _orient(m):
    """Turns every triangle round so that it faces the way its corners' normals point."""
    for i in range(0, len(m.indices), 3):
        ia, ib, ic = m.indices[i:i + 3]
        pa, pb, pc = m.positions[ia], m.positions[ib], m.positions[ic]
        n = cross(sub(pb, pa), sub(pc, pa))
        want = add(add(m.normals[ia], m.normals[ib]), m.normals[ic])
        if n[0] * want[0] + n[1] * want[1] + n[2] * want[2] < 0:
            m.indices[i + 1], m.indices[i + 2] = ic, ib


def _cap(m, radius, height, segments, axis, outward):
    a, u, v = AXES[axis]
    corners = []
    for s in range(segments):
        t = 2 * math.pi * s / segments
        corners.append(add(add(mul(u, radius * math.cos(t)), mul(v, radius * math.sin(t))),
                           mul(a, height)))
    _facing_polygon(m, corners, mul(a, outward))


def cylinder(radius, length, segments=12, axis="y", top=None, caps=True):
    """A cylinder (or with top, a frustum narrowing to that radius) length long along axis."""
    top = radius if top is None else top
    h = length / 2
    m = _revolve([(radius, -h), (top, h)], segments, axis)
    if caps:
        if radius > 0:
            _cap(m, radius, -h, segments, axis, -1)
        if top > 0:
            _cap(m, top, h, segments, axis, 1)
    return m


def cone(radius, length, segments=12, axis="y"):
    return cylinder(radius, length, segments, axis, top=0.0)


def sphere(radius, segments=12, rings=8, squash=(1, 1, 1)):
    profile = []
    for i in range(rings + 1):
        t = -math.pi / 2 + math.pi * i / rings
        profile.append((radius * math.cos(t), radius * math.sin(t)))
    m = _revolve(profile, segments, "y")
    # A sphere's normals point straight out from the centre.
    m.normals = [normalized(p) for p in m.positions]
    if squash != (1, 1, 1):
        m = m.transformed(size=squash)
    return m


def dome(radius, segments=16, rings=6, height=None):
    """The upper half of a sphere (or a flatter cap, height tall), its base on the origin."""
    height = radius if height is None else height
    profile = []
    for i in range(rings + 1):
        t = math.pi / 2 * i / rings
        profile.append((radius * math.cos(t), height * math.sin(t)))
    m = _revolve(profile, segments, "y")
    _cap(m, radius, 0, segments, "y", -1)
    return m


def capsule(radius, length, segments=8, axis="y", rings=2):
    """Round at both ends, length long overall; rings bands round each end."""
    straight = max(length / 2 - radius, 0)
    profile = []
    for i in range(rings + 1):
        t = -math.pi / 2 + math.pi / 2 * i / rings
        profile.append((radius * math.cos(t), -straight + radius * math.sin(t)))
    for i in range(rings + 1):
        t = math.pi / 2 * i / rings
        profile.append((radius * math.cos(t), straight + radius * math.sin(t)))
    return _revolve(profile, segments, axis)


def torus(radius, thickness, segments=20, sides=8, axis="y"):
    a, u, v = AXES[axis]
    m = Mesh()
    rings = []
    for s in range(segments + 1):
        t = 2 * math.pi * s / segments
        out = add(mul(u, math.cos(t)), mul(v, math.sin(t)))
        ring = []
        for k in range(sides + 1):
            w = 2 * math.pi * k / sides
            n = add(mul(out, math.cos(w)), mul(a, math.sin(w)))
            ring.append(m.vertex(add(mul(out, radius), mul(n, thickness)), n))
        rings.append(ring)
    for s in range(segments):
        for k in range(sides):
            m.quad(rings[s][k], rings[s + 1][k], rings[s + 1][k + 1], rings[s][k + 1])
    _orient(m)
    return m


def slab(outline, depth, axis="x"):
    """A flat outline (points (p, q) in order round it) pushed out depth along axis: the
    outline lies in the other two axes (for axis "x": p along z, q along y)."""
    a, _, _ = AXES[axis]
    p_axis, q_axis = {"x": ((0, 0, 1), (0, 1, 0)), "y": ((1, 0, 0), (0, 0, 1)),
                      "z": ((1, 0, 0), (0, 1, 0))}[axis]

    def at(pt, side):
        return add(add(mul(p_axis, pt[0]), mul(q_axis, pt[1])), mul(a, side * depth / 2))

    m = Mesh()
    _facing_polygon(m, [at(pt, 1) for pt in outline], a)
    _facing_polygon(m, [at(pt, -1) for pt in outline], mul(a, -1))
    centre = (sum(p for p, _ in outline) / len(outline), sum(q for _, q in outline) / len(outline))
    for i in range(len(outline)):
        p0, p1 = outline[i], outline[(i + 1) % len(outline)]
        out_dir = add(mul(p_axis, (p0[0] + p1[0]) / 2 - centre[0]),
                      mul(q_axis, (p0[1] + p1[1]) / 2 - centre[1]))
        _facing_polygon(m, [at(p0, -1), at(p1, -1), at(p1, 1), at(p0, 1)], out_dir)
    return m


def wedge(size):
    """A ramp: full height at the back (-z), nothing at the front (+z); size (x, y, z)."""
    hz, h = size[2] / 2, size[1]
    return slab([(-hz, 0), (hz, 0), (-hz, h)], size[0], "x").transformed(at=(0, -h / 2, 0))


def disc(radius, segments=24, axis="y"):
    """A flat circle facing along +axis."""
    m = Mesh()
    _cap(m, radius, 0, segments, axis, 1)
    return m


def panel(width, height):
    """A flat upright rectangle facing +Z (a window, a sign)."""
    m = Mesh()
    hw, hh = width / 2, height / 2
    _facing_polygon(m, [(-hw, -hh, 0), (hw, -hh, 0), (hw, hh, 0), (-hw, hh, 0)], (0, 0, 1))
    return m


def quad(width, length):
    """A flat rectangle on the ground (x across, z along), facing up."""
    m = Mesh()
    hw, hl = width / 2, length / 2
    _facing_polygon(m, [(-hw, 0, -hl), (hw, 0, -hl), (hw, 0, hl), (-hw, 0, hl)], (0, 1, 0))
    return m
