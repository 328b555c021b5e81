"""Breakable props, debris and buildings."""

from content.blocks import audio, comp, model, obj, ref, tpl, vec


def templates_props():
    t = {}
    # Each drawn by the model of its name.
    for name, size in [("Bin", (0.7, 1.0, 0.7)), ("Crate", (1.0, 1.0, 1.0)), ("Barrier", (2.0, 1.0, 0.4))]:
        t[name] = {"root": obj(
            "prop", name=name,
            comps=[comp("DestroyProps", particles=tpl("DebrisPuff"), audioS=ref("propSound")),
                   comp("Rigidbody", mass=20.0, isKinematic=True),
                   comp("BoxCollider", size=vec(size), center=[0.0, size[1] / 2, 0.0]),
                   model(name)],
            children=[audio("propSound", "crash", name="CrashSound")])}
    # Debris that a blast leaves in place of a blown-up object.
    t["Debris"] = {"root": obj(
        "debris", name="Debris",
        comps=[comp("DestroyByTime", time=5.0), model("Debris")])}
    # A building on its plot: the city sets its kind (the model) and its height (the collider's).
    t["Building"] = {"root": obj(
        "building", name="Building",
        comps=[comp("BoxCollider", size=[14.0, 1.0, 14.0], center=[0.0, 0.5, 0.0], navArea="Obstacle"),
               model("Shops")])}
    return t
