"""Vectors, rotations and triangle meshes for the model tables, in the game's own frame: +X
right, +Y up, +Z forward, angles in degrees. A rotation from Euler angles (x, y, z) turns z
about Z, then x about X, then y about Y, as the game does; glb.py turns all of it into glTF's
frame on the way out."""

import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def scale3(a, s):
    return (a[0] * s[0], a[1] * s[1], a[2] * s[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalized(a):
    m = math.sqrt(dot(a, a))
    return (0.0, 1.0, 0.0) if m < 1e-12 else (a[0] / m, a[1] / m, a[2] / m)


def around(radius, degrees, y=0.0):
    """A point on a circle round the vertical axis: at 0 degrees straight ahead (+Z), at 90 to
    the right (+X)."""
    a = math.radians(degrees)
    return (radius * math.sin(a), y, radius * math.cos(a))


# Quaternions are (x, y, z, w).
IDENTITY = (0.0, 0.0, 0.0, 1.0)


def angle_axis(degrees, axis):
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw,
            aw * bw - ax * bx - ay * by - az * bz)


def euler(rot):
    """The game's Euler rotation: yaw(y) * pitch(x) * roll(z)."""
    x, y, z = rot
    return qmul(qmul(angle_axis(y, (0, 1, 0)), angle_axis(x, (1, 0, 0))), angle_axis(z, (0, 0, 1)))


def rotate(q, v):
    u = q[:3]
    t = mul(cross(u, v), 2.0)
    return add(add(v, mul(t, q[3])), cross(u, t))


class Mesh:
    """Triangles with a normal per corner (shared corners where a surface is smooth)."""

    def __init__(self):
        self.positions = []
        self.normals = []
        self.indices = []

    def vertex(self, p, n):
        self.positions.append(tuple(float(c) for c in p))
        self.normals.append(normalized(n))
        return len(self.positions) - 1

    def triangle(self, a, b, c):
        self.indices.extend((a, b, c))

    def quad(self, a, b, c, d):
        self.indices.extend((a, b, c, a, c, d))

    def flat(self, corners):
        """A flat polygon (convex, corners in order); its normal faces the side from which the
        corners run anticlockwise seen in a right-handed picture, i.e. (b - a) x (c - a)."""
        n = normalized(cross(sub(corners[1], corners[0]), sub(corners[2], corners[0])))
        ids = [self.vertex(p, n) for p in corners]
        for i in range(1, len(ids) - 1):
            self.triangle(ids[0], ids[i], ids[i + 1])

    def extend(self, other):
        base = len(self.positions)
        self.positions.extend(other.positions)
        self.normals.extend(other.normals)
        self.indices.extend(i + base for i in other.indices)

    def transformed(self, at=(0, 0, 0), rot=(0, 0, 0), size=(1, 1, 1)):
        """A copy scaled by size, then turned by rot, then moved to at."""
        q = euler(rot)
        inv = (1.0 / size[0], 1.0 / size[1], 1.0 / size[2])
        out = Mesh()
        out.positions = [add(rotate(q, scale3(p, size)), at) for p in self.positions]
        out.normals = [normalized(rotate(q, scale3(n, inv))) for n in self.normals]
        out.indices = list(self.indices)
        if size[0] * size[1] * size[2] < 0:
            # A mirror turns the triangles inside out: put them the right way round again.
            for i in range(0, len(out.indices), 3):
                out.indices[i + 1], out.indices[i + 2] = out.indices[i + 2], out.indices[i + 1]
        return out

    def bounds(self):
        lo = tuple(min(p[i] for p in self.positions) for i in range(3))
        hi = tuple(max(p[i] for p in self.positions) for i in range(3))
        return lo, hi
