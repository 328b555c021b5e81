"""Breakable props, debris and buildings."""

from content.blocks import audio, comp, mesh, obj, ref, tpl, vec


def templates_props():
    t = {}
    for name, shape, c, size in [("Bin", "Cylinder", (0.2, 0.4, 0.2), (0.7, 1.0, 0.7)),
                                 ("Crate", "Box", (0.6, 0.45, 0.25), (1.0, 1.0, 1.0)),
                                 ("Barrier", "Box", (0.95, 0.5, 0.1), (2.0, 1.0, 0.4))]:
        t[name] = {"root": obj(
            "prop", name=name,
            comps=[comp("DestroyProps", particles=tpl("DebrisPuff"), audioS=ref("propSound")),
                   comp("Rigidbody", mass=20.0, isKinematic=True),
                   comp("BoxCollider", size=vec(size), center=[0.0, size[1] / 2, 0.0]),
                   mesh(shape, c, size, (0, size[1] / 2, 0))],
            children=[audio("propSound", "crash", name="CrashSound")])}
    # Debris that a blast leaves in place of a blown-up object.
    t["Debris"] = {"root": obj(
        "debris", name="Debris",
        comps=[comp("DestroyByTime", time=5.0), mesh("Box", (0.3, 0.28, 0.25), (1.5, 0.4, 1.5))])}
    t["Building"] = {"root": obj(
        "building", name="Building",
        comps=[comp("BoxCollider", size=[14.0, 1.0, 14.0], navArea="Obstacle"),
               mesh("Box", (0.55, 0.55, 0.6), (14, 1, 14))])}
    return t
