"""Building blocks of the scene and template JSON: objects, components, references, UI pieces,
sounds, particles and animators."""

from content.tables import ZONE_COMPONENTS


# Visual shapes are drawn by MeshRenderer; set to False for an engine without it.
WITH_MESHES = True


# A rigid body's constraint flags: FreezeRotationX | FreezeRotationY | FreezeRotationZ.
FREEZE_ROTATION = (1 << 4) | (1 << 5) | (1 << 6)


def vec(v):
    return [float(x) for x in v]


def ref(oid, component=None):
    r = {"ref": oid}
    if component:
        r["component"] = component
    return r


def tpl(name):
    return {"template": name}


def bind(target, component, handler, arg=None):
    b = {"target": target, "component": component, "handler": handler}
    if arg is not None:
        b["arg"] = arg
    return b


def comp(ctype, enabled=None, **fields):
    c = {"type": ctype}
    if fields:
        c["fields"] = fields
    if enabled is not None:
        c["enabled"] = enabled
    return c


def obj(oid, name=None, tag=None, layer=None, active=None, pos=None, rot=None, scale=None,
        comps=None, children=None):
    o = {"id": oid}
    if name is not None and name != oid:
        o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if layer is None:
        types = {c["type"] for c in (comps or [])}
        if types & ZONE_COMPONENTS or tag == "Bonus":
            layer = "Zone"
        elif tag == "Missile":
            layer = "Missile"
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None:
        t["position"] = vec(pos)
    if rot is not None:
        t["rotation"] = vec(rot)
    if scale is not None:
        t["scale"] = vec(scale)
    if t:
        o["transform"] = t
    if comps:
        o["components"] = [c for c in comps if c is not None]
    if children:
        o["children"] = children
    return o


def instance(oid, template, name=None, tag=None, active=None, pos=None, rot=None,
             overrides=None):
    o = {"id": oid, "template": template}
    if name is not None:
        o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None:
        t["position"] = vec(pos)
    if rot is not None:
        t["rotation"] = vec(rot)
    if t:
        o["transform"] = t
    if overrides:
        o["overrides"] = overrides
    return o


def color(c, a=1.0):
    return {"r": float(c[0]), "g": float(c[1]), "b": float(c[2]), "a": float(a)}


def mesh(shape, c, size=(1, 1, 1), offset=None):
    if not WITH_MESHES:
        return None
    fields = {"shape": shape, "color": color(c), "size": vec(size)}
    if offset is not None:
        fields["offset"] = vec(offset)
    return comp("MeshRenderer", **fields)


def xy(x, y):
    return {"x": float(x), "y": float(y)}


def rect(x, y, w, h, anchor=(0.5, 0.5)):
    """A rect of w x h whose centre sits (x, y) from the anchor point (canvas units, +y down)."""
    return comp("RectLayout", anchorMin=xy(*anchor), anchorMax=xy(*anchor), pivot=xy(0.5, 0.5),
                size=xy(w, h), offset=xy(x, y))


def fill():
    return comp("RectLayout", anchorMin=xy(0, 0), anchorMax=xy(1, 1), pivot=xy(0.5, 0.5),
                size=xy(0, 0), offset=xy(0, 0))


def canvas(oid, children, sort=0, active=None, name=None):
    return obj(oid, name=name, layer="UI", active=active,
               comps=[comp("Canvas", referenceWidth=1280.0, referenceHeight=720.0, sortOrder=sort)],
               children=children)


def panel(oid, children=None, c=(0.05, 0.07, 0.12), alpha=0.85, layout=None, active=None,
          name=None, extra=None):
    comps = [layout or fill(), comp("Image", color=color(c, alpha))]
    comps += extra or []
    return obj(oid, name=name, layer="UI", active=active, comps=comps, children=children)


def text(oid, value, layout, size=28, active=None, name=None, align="MiddleCenter", c=(1, 1, 1)):
    return obj(oid, name=name, layer="UI", active=active,
               comps=[layout, comp("Text", text=value, fontSize=size, color=color(c),
                                   alignment=align)])


def image(oid, layout, c=(1, 1, 1), sprite=None, fillAmount=None, method=None, active=None,
          name=None, extra=None):
    f = {"color": color(c)}
    if sprite is not None:
        f["sprite"] = sprite
    if fillAmount is not None:
        f["fillAmount"] = float(fillAmount)
    if method is not None:
        f["fillMethod"] = method
    comps = [layout, comp("Image", **f)] + (extra or [])
    return obj(oid, name=name, layer="UI", active=active, comps=comps)


def button(oid, label, layout, clicks, c=(0.15, 0.45, 0.85), active=None, name=None, tag=None,
           extra=None, children=None, image_fields=None):
    """A button with its label as a child text (so the button's own path stays simple)."""
    comps = [layout, comp("Image", color=color(c), **(image_fields or {})),
             comp("Button", onClick=clicks)] + (extra or [])
    kids = [text(oid + "_label", label, fill(), size=24, name="Label")] + (children or [])
    return obj(oid, name=name, tag=tag, layer="UI", active=active, comps=comps, children=kids)


def bar(oid, layout, c=(0.95, 0.75, 0.1), name=None, start=0.0):
    """A horizontal bar on a dark background; the fill image's id is oid."""
    return image(oid, layout, c=c, fillAmount=start, method="Horizontal", name=name)


def audio(oid, clip, volume=1.0, loop=False, awake=False, name=None, tag=None, pos=None):
    return obj(oid, name=name, tag=tag, pos=pos,
               comps=[comp("AudioSource", clip=clip, volume=float(volume), loop=loop,
                           playOnAwake=awake)])


def particles(oid, rate=30.0, looping=False, awake=False, active=None, pos=None, name=None,
              collides=False):
    return obj(oid, name=name, active=active, pos=pos,
               comps=[comp("ParticleSystem", playOnAwake=awake, looping=looping, duration=1.0,
                           emissionRate=float(rate), startSpeed=3.0, startLifetime=1.0,
                           spreadAngle=25.0, gravityModifier=0.0, collides=collides,
                           maxParticles=100)])


def animator(states, default=None, enabled=None):
    sts = [{"name": s, "length": float(length), "loop": loop} for s, length, loop in states]
    f = {"states": sts}
    if default:
        f["defaultState"] = default
    return comp("Animator", enabled=enabled, **f)


ROBOT_STATES = [("Idle", 1.0, True), ("Run", 0.8, True), ("Combo_02", 1.5, False),
                ("Combo_03", 2.0, False), ("Roll2", 1.0, False), ("FlipKick", 1.2, False),
                ("Fight540RoundHouse", 1.8, False), ("Attack", 0.6, False),
                ("ChargePunch", 0.8, False), ("Hit Small Front", 0.4, False),
                ("Giant2HandGrab", 2.25, False)]
ENEMY_STATES = [("Idle", 1.0, True), ("Walk", 1.0, True), ("Run", 0.8, True),
                ("Attack", 0.8, False), ("Die", 1.5, False)]
