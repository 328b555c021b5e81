"""Cars, the police car, the three drivable vehicles, the bus, the wreck, the helicopter and
the tank. Wheels are parts named Wheel...: the renderer turns them as the vehicle travels.
Bodies are paint: the content gives each car its colour."""

from models.parts import Clip, Material, Model, Part
from models.shapes import box, cylinder, slab, sphere

SOURCE = "tools/models/vehicles.py"

PAINT = Material("Body", (1, 1, 1), metal=0.5, rough=0.35, paint=True)
GLASS = Material("Glass", (0.12, 0.18, 0.24), metal=0.3, rough=0.1)
TRIM = Material("Trim", (0.1, 0.1, 0.11), rough=0.6)
CHROME = Material("Chrome", (0.75, 0.75, 0.78), metal=1.0, rough=0.2)
TYRE = Material("Tyre", (0.06, 0.06, 0.07), rough=0.95)
HEADLIGHT = Material("Headlight", (1.0, 0.96, 0.82), glow=True)
TAILLIGHT = Material("Taillight", (0.9, 0.08, 0.05), glow=True)
BURNT = Material("Burnt", (0.11, 0.09, 0.08), rough=0.95)
RUST = Material("Rust", (0.35, 0.17, 0.08), rough=0.9)
OLIVE = Material("Olive", (1, 1, 1), rough=0.7, paint=True)


def wheel(name, at, radius=0.33, width=0.24, hub=CHROME, segments=12):
    """A tyre on a hub with a bar across it, so that its turning shows."""
    w = Part(name, at=at)
    w.add(cylinder(radius, width, segments, "x"), TYRE)
    w.add(cylinder(radius * 0.6, width + 0.02, 8, "x"), hub)
    w.add(box((width + 0.03, radius * 1.1, 0.06)), TRIM)
    return w


def four_wheels(root, track, base, radius=0.33, width=0.24):
    for side, sx in (("L", -1), ("R", 1)):
        for end, z in (("Front", base), ("Rear", -base)):
            root.child(wheel("Wheel" + end + side, (sx * track, radius, z), radius, width))


def lights(body, half_width, front_z, rear_z, y):
    for sx in (-1, 1):
        body.add(box((0.34, 0.12, 0.05)), HEADLIGHT, at=(sx * (half_width - 0.25), y, front_z))
        body.add(box((0.3, 0.1, 0.05)), TAILLIGHT, at=(sx * (half_width - 0.25), y, rear_z))


def car(name, cabin="sedan"):
    """A car 2 m wide, 4.2 m long, 1.4 m tall, standing on its origin."""
    root = Part(name)
    body = root.child(Part("Body"))
    body.add(box((1.9, 0.55, 4.1), 0.12), PAINT, at=(0, 0.58, 0))
    body.add(box((1.95, 0.16, 0.16), 0.04), TRIM, at=(0, 0.38, 2.07))
    body.add(box((1.95, 0.16, 0.16), 0.04), TRIM, at=(0, 0.38, -2.07))
    body.add(box((1.92, 0.12, 4.0)), TRIM, at=(0, 0.32, 0))
    lights(body, 0.95, 2.05, -2.05, 0.66)
    if cabin == "hatch":
        body.add(box((1.7, 0.52, 2.3), 0.14), PAINT, at=(0, 1.1, -0.6))
        body.add(box((1.72, 0.36, 2.0)), GLASS, at=(0, 1.1, -0.55))
        body.add(box((1.5, 0.4, 0.1)), GLASS, at=(0, 1.08, 0.57), rot=(-35, 0, 0))
    else:
        body.add(box((1.7, 0.5, 2.1), 0.14), PAINT, at=(0, 1.1, -0.25))
        body.add(box((1.72, 0.34, 1.8)), GLASS, at=(0, 1.1, -0.25))
        body.add(box((1.5, 0.4, 0.1)), GLASS, at=(0, 1.07, 0.85), rot=(-40, 0, 0))
        body.add(box((1.5, 0.38, 0.1)), GLASS, at=(0, 1.07, -1.32), rot=(40, 0, 0))
    for sx in (-1, 1):
        body.add(box((0.12, 0.06, 0.1)), CHROME, at=(sx * 0.97, 1.0, 0.55))
    four_wheels(root, 0.84, 1.35)
    return root


def taxi():
    root = car("TrafficCar")
    body = root.find("Body")
    body.add(box((0.6, 0.16, 0.3), 0.03), Material("TaxiSign", (1.0, 0.92, 0.4), glow=True), at=(0, 1.43, -0.2))
    for z in (-1.0, -0.6, -0.2, 0.2):
        body.add(box((1.92, 0.08, 0.18)), TRIM, at=(0, 0.72, z * 2))
    return root


def police_car():
    root = car("PoliceCar")
    body = root.find("Body")
    body.add(box((1.92, 0.22, 1.6)), Material("Livery", (0.95, 0.95, 0.97), rough=0.4), at=(0, 0.66, 0.2))
    bar = body.child(Part("LightBar", at=(0, 1.42, -0.15)))
    bar.add(box((1.3, 0.08, 0.3), 0.03), TRIM)
    red = bar.child(Part("LightRed", at=(-0.35, 0.08, 0)))
    red.add(box((0.5, 0.12, 0.24), 0.03), Material("Red", (1.0, 0.1, 0.08), glow=True))
    blue = bar.child(Part("LightBlue", at=(0.35, 0.08, 0)))
    blue.add(box((0.5, 0.12, 0.24), 0.03), Material("Blue", (0.15, 0.35, 1.0), glow=True))
    flash = Clip("Idle", 0.6)
    for t, r, b in ((0, 1.0, 0.35), (0.15, 1.0, 0.35), (0.3, 0.35, 1.0), (0.45, 0.35, 1.0), (0.6, 1.0, 0.35)):
        flash.key(t, "LightRed", scale=(1.0, r, 1.0)).key(t, "LightBlue", scale=(1.0, b, 1.0))
    return root, [flash]


def jeep():
    root = Part("Jeep")
    body = root.child(Part("Body"))
    body.add(box((1.95, 0.7, 4.3), 0.1), PAINT, at=(0, 0.75, 0))
    body.add(box((1.85, 0.12, 1.2)), PAINT, at=(0, 1.16, 1.4))
    body.add(box((1.8, 0.5, 0.08)), GLASS, at=(0, 1.4, 0.75), rot=(-10, 0, 0))
    for sx in (-1, 1):
        body.add(cylinder(0.05, 0.75, 8), TRIM, at=(sx * 0.85, 1.5, -0.3))
    body.add(cylinder(0.05, 1.75, 8, "x"), TRIM, at=(0, 1.88, -0.3))
    body.add(box((1.4, 0.4, 0.7)), TRIM, at=(0, 1.25, -0.9))
    body.add(cylinder(0.36, 0.25, 14, "z"), TYRE, at=(0, 0.95, -2.3))
    body.add(box((2.0, 0.2, 0.2), 0.04), TRIM, at=(0, 0.45, 2.18))
    lights(body, 0.97, 2.16, -2.16, 0.85)
    four_wheels(root, 0.86, 1.45, radius=0.4, width=0.3)
    return root


def pickup():
    root = Part("Pickup")
    body = root.child(Part("Body"))
    body.add(box((1.95, 0.6, 4.3), 0.1), PAINT, at=(0, 0.7, 0))
    body.add(box((1.85, 0.62, 1.7), 0.12), PAINT, at=(0, 1.3, 0.45))
    body.add(box((1.87, 0.4, 1.4)), GLASS, at=(0, 1.35, 0.45))
    body.add(box((1.6, 0.42, 0.1)), GLASS, at=(0, 1.32, 1.32), rot=(-30, 0, 0))
    body.add(box((1.8, 0.1, 1.8)), TRIM, at=(0, 1.0, -1.15))
    for sx in (-1, 1):
        body.add(box((0.08, 0.3, 1.9)), PAINT, at=(sx * 0.94, 1.15, -1.15))
    body.add(box((1.95, 0.3, 0.08)), PAINT, at=(0, 1.15, -2.14))
    lights(body, 0.97, 2.16, -2.16, 0.8)
    four_wheels(root, 0.86, 1.45, radius=0.38, width=0.28)
    return root


def van():
    root = Part("Van")
    body = root.child(Part("Body"))
    body.add(box((1.95, 1.35, 4.3), 0.14), PAINT, at=(0, 1.0, -0.1))
    body.add(box((1.9, 0.6, 0.9), 0.12), PAINT, at=(0, 0.7, 1.65))
    body.add(box((1.7, 0.55, 0.1)), GLASS, at=(0, 1.3, 1.25), rot=(-25, 0, 0))
    for sx in (-1, 1):
        body.add(box((0.05, 0.45, 0.8)), GLASS, at=(sx * 0.98, 1.3, 0.7))
        body.add(box((0.04, 0.04, 3.0)), TRIM, at=(sx * 0.99, 0.9, -0.6))
    lights(body, 0.97, 2.1, -2.26, 0.75)
    four_wheels(root, 0.86, 1.45, radius=0.36, width=0.26)
    return root


def bus():
    """The burning bus: 3 m wide, 3 m tall, 10 m long."""
    root = Part("Bus")
    body = root.child(Part("Body"))
    body.add(box((2.9, 2.5, 9.8), 0.2), PAINT, at=(0, 1.6, 0))
    body.add(box((2.92, 0.9, 8.4)), GLASS, at=(0, 2.05, -0.4))
    body.add(box((2.6, 1.3, 0.1)), GLASS, at=(0, 1.9, 4.9))
    body.add(box((2.94, 0.2, 9.6)), TRIM, at=(0, 0.42, 0))
    body.add(box((0.06, 1.9, 1.1)), TRIM, at=(1.46, 1.35, 3.6))
    body.add(box((0.06, 1.9, 1.1)), TRIM, at=(1.46, 1.35, -0.5))
    body.add(box((1.6, 0.3, 0.08)), Material("RouteSign", (1.0, 0.7, 0.1), glow=True), at=(0, 2.7, 4.92))
    lights(body, 1.45, 4.91, -4.91, 0.75)
    for side, sx in (("L", -1), ("R", 1)):
        for end, z in (("Front", 3.3), ("Rear", -3.0)):
            root.child(wheel("Wheel" + end + side, (sx * 1.2, 0.5, z), 0.5, 0.35))
    return root


def wreck():
    """What a missile leaves of a car: a burnt, crushed shell on its rims."""
    root = Part("CarWreck")
    body = root.child(Part("Body"))
    body.add(box((1.9, 0.5, 4.0), 0.1), BURNT, at=(0, 0.45, 0), rot=(2, 0, -3))
    body.add(box((1.6, 0.35, 1.8), 0.1), BURNT, at=(0, 0.85, -0.3), rot=(-4, 3, 6))
    body.add(box((0.6, 0.04, 1.2)), RUST, at=(-0.4, 0.72, 1.2), rot=(3, 10, 0))
    body.add(box((0.8, 0.05, 0.6)), RUST, at=(0.3, 1.03, -0.5))
    for sx in (-1, 1):
        for z in (1.3, -1.3):
            body.add(cylinder(0.24, 0.2, 10, "x"), RUST, at=(sx * 0.85, 0.24, z))
    return root


def helicopter():
    root = Part("Helicopter")
    body = root.child(Part("Body"))
    olive = Material("Hull", (0.28, 0.33, 0.26), metal=0.4, rough=0.5)
    body.add(sphere(1.3, 16, 10, (1.0, 0.95, 1.8)), olive, at=(0, 0, 0.6))
    body.add(sphere(1.0, 14, 8, (0.95, 0.8, 1.0)), GLASS, at=(0, 0.25, 1.9))
    body.add(cylinder(0.35, 4.0, 10, "z", top=0.15), olive, at=(0, 0.3, -2.4))
    body.add(slab([(0, 0), (0.8, 0), (0.3, 1.2)], 0.08), olive, at=(0, 0.3, -4.1))
    body.add(cylinder(0.5, 0.08, 12, "x"), TRIM, at=(0.12, 0.9, -4.1))
    for sx in (-1, 1):
        body.add(cylinder(0.06, 3.2, 8, "z"), TRIM, at=(sx * 0.9, -1.25, 0.5))
        for z in (-0.3, 1.3):
            body.add(cylinder(0.05, 0.5, 6), TRIM, at=(sx * 0.8, -1.0, z), rot=(0, 0, sx * 20))
    body.add(cylinder(0.2, 0.5, 10), TRIM, at=(0, 1.3, 0.3))
    return root


def rotor():
    root = Part("HelicopterRotor")
    blades = root.child(Part("Blades"))
    blades.add(cylinder(0.25, 0.2, 10), TRIM)
    for a in (0, 90):
        blades.add(box((9.0, 0.06, 0.4)), TRIM, rot=(0, a, 0))
    return root


def tank_hull():
    """The hull: 3 m wide, 4.5 m long, its deck 1.2 m up; the turret stands on it at 1.9 m."""
    root = Part("TankHull")
    hull = root.child(Part("Hull"))
    hull.add(box((2.3, 0.7, 4.2), 0.12), OLIVE, at=(0, 0.95, 0))
    hull.add(box((2.2, 0.5, 0.9), 0.1), OLIVE, at=(0, 0.95, 2.2), rot=(-30, 0, 0))
    hull.add(box((1.2, 0.2, 1.2), 0.05), OLIVE, at=(0, 1.35, -0.2))
    for sx in (-1, 1):
        hull.add(box((0.55, 0.5, 4.6), 0.15), TRIM, at=(sx * 1.22, 0.45, 0))
        hull.add(box((0.6, 0.06, 4.4)), OLIVE, at=(sx * 1.22, 1.0, 0))
        hull.add(box((0.3, 0.16, 0.2)), HEADLIGHT, at=(sx * 0.8, 1.05, 2.52))
    for side, sx in (("L", -1), ("R", 1)):
        for k in range(5):
            z = -1.6 + 0.8 * k
            root.child(wheel("Wheel%d%s" % (k + 1, side), (sx * 1.22, 0.34, z), 0.3, 0.5, hub=OLIVE, segments=10))
    return root


def tank_turret():
    """The turret, its roof 0.15 m above its origin and its floor 0.45 m below; the barrel
    points +Z."""
    root = Part("TankTurret")
    turret = root.child(Part("Turret"))
    turret.add(box((1.9, 0.6, 2.3), 0.18), OLIVE, at=(0, -0.15, -0.1))
    turret.add(cylinder(0.32, 0.14, 12), TRIM, at=(0.4, 0.21, -0.4))
    turret.add(box((0.5, 0.3, 0.6), 0.05), OLIVE, at=(-0.75, 0.05, -0.9))
    turret.add(cylinder(0.03, 1.0, 6), TRIM, at=(-0.6, 0.65, -0.9))
    barrel = turret.child(Part("Barrel", at=(0, -0.1, 1.0)))
    barrel.add(cylinder(0.2, 0.4, 12, "z"), OLIVE, at=(0, 0, 0.1))
    barrel.add(cylinder(0.1, 2.2, 12, "z"), OLIVE, at=(0, 0, 1.3))
    barrel.add(cylinder(0.15, 0.3, 12, "z"), TRIM, at=(0, 0, 2.35))
    rest = Clip("Idle", 1.0).key(0, "Barrel", move=(0, 0, 0))
    recoil = Clip("Fire", 0.8)
    recoil.key(0, "Barrel", move=(0, 0, 0)).key(0.06, "Barrel", move=(0, 0, -0.45)).key(0.8, "Barrel", move=(0, 0, 0))
    return root, [rest, recoil]


def models():
    out = [Model("TrafficCar", taxi(), SOURCE), Model("Car", car("Car"), SOURCE),
           Model("Hatchback", car("Hatchback", "hatch"), SOURCE),
           Model("Jeep", jeep(), SOURCE), Model("Pickup", pickup(), SOURCE), Model("Van", van(), SOURCE),
           Model("Bus", bus(), SOURCE), Model("CarWreck", wreck(), SOURCE),
           Model("Helicopter", helicopter(), SOURCE), Model("HelicopterRotor", rotor(), SOURCE),
           Model("TankHull", tank_hull(), SOURCE)]
    police, flash = police_car()
    out.append(Model("PoliceCar", police, SOURCE, flash))
    turret, recoil = tank_turret()
    out.append(Model("TankTurret", turret, SOURCE, recoil))
    return out
