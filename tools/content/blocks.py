"""Building blocks of the scene and template JSON: objects, components, references, UI pieces,
sounds, particles and animators."""

from content.particles import particle_fields
from content.tables import ZONE_COMPONENTS


# What objects look like: models (ModelReference, the art under assets/models) and the simple
# shapes of MeshRenderer; set to False for an engine that draws neither.
WITH_MESHES = True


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
    t = placement(pos, rot, scale)
    if t:
        o["transform"] = t
    if comps:
        o["components"] = [c for c in comps if c is not None]
    if children:
        o["children"] = children
    return o


def placement(pos=None, rot=None, scale=None):
    """An object's transform: only the parts given."""
    t = {}
    if pos is not None:
        t["position"] = vec(pos)
    if rot is not None:
        t["rotation"] = vec(rot)
    if scale is not None:
        t["scale"] = vec(scale)
    return t


def instance(oid, template, name=None, tag=None, active=None, pos=None, rot=None,
             overrides=None):
    o = {"id": oid, "template": template}
    if name is not None:
        o["name"] = name
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = placement(pos, rot)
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


def model(name, tint=None, offset=None, rotation=None, attach=None, shadows=True):
    """The model an object shows (a file of assets/models by name), tinted where it is paint."""
    if not WITH_MESHES:
        return None
    given = {"tint": tint and color(tint), "offset": offset and vec(offset),
             "rotation": rotation and vec(rotation), "attachTo": attach,
             "castShadows": None if shadows else False}
    return comp("ModelReference", model=name, **{k: v for k, v in given.items() if v is not None})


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
          name=None, extra=None, sprite=None, card=None):
    """A panel: a flat backdrop (or a sprite) behind its children. With card, a framed card at
    that layout is its first child, behind the rest (a full-screen panel dims the game and
    catches its presses; the card holds the screen's content)."""
    f = {"color": color(c, alpha)}
    if sprite is not None:
        f["sprite"] = sprite
    comps = [layout or fill(), comp("Image", **f)] + (extra or [])
    frame = [image(oid + "Frame", card, sprite="panel", name="Frame", raycast=False)] if card else []
    return obj(oid, name=name, layer="UI", active=active, comps=comps,
               children=(frame + (children or [])) or None)


def text(oid, value, layout, size=28, active=None, name=None, align="MiddleCenter", c=(1, 1, 1),
         display=False):
    """A text; display=True sets it in the display font (titles, banners, labels)."""
    f = {"text": value, "fontSize": size, "color": color(c), "alignment": align}
    if display:
        f["font"] = "Display"
    return obj(oid, name=name, layer="UI", active=active, comps=[layout, comp("Text", **f)])


def image(oid, layout, c=(1, 1, 1), sprite=None, fillAmount=None, method=None, active=None,
          name=None, extra=None, raycast=None, alpha=1.0):
    f = {"color": color(c, alpha)}
    if sprite is not None:
        f["sprite"] = sprite
    if fillAmount is not None:
        f["fillAmount"] = float(fillAmount)
    if method is not None:
        f["fillMethod"] = method
    if raycast is not None:
        f["raycastTarget"] = raycast
    comps = [layout, comp("Image", **f)] + (extra or [])
    return obj(oid, name=name, layer="UI", active=active, comps=comps)


def size_of(layout):
    s = layout["fields"]["size"]
    return s["x"], s["y"]


def icon_slot(w, h):
    """Where a button of w x h shows its icon: alone in the middle of a square button, at the
    left end of a wide one, above the caption of the others."""
    if w <= h * 1.3:
        side = min(w, h) * 0.64
        return rect(0, 0, side, side)
    if w >= h * 2.1:
        side = h * 0.62
        return rect(-w / 2 + h * 0.5, 0, side, side)
    side = h * 0.52
    return rect(0, -h * 0.17, side, side)


def label_slot(w, h, with_icon):
    """Where a button's label goes, and its size: the whole face, right of a wide button's
    icon, or a caption under the icon."""
    if not with_icon:
        return fill(), min(30, round(h * 0.44))
    if w >= h * 2.1:
        return rect(h * 0.45, 0, w - h * 1.1, h), min(30, round(h * 0.44))
    return rect(0, h * 0.3, w - 6, h * 0.36), round(h * 0.27)


def button(oid, label, layout, clicks, c=(0.15, 0.45, 0.85), active=None, name=None, tag=None,
           extra=None, children=None, image_fields=None, icon=None, sprite="button"):
    """A button: a bevelled frame tinted by c (or a picture of its own, sprite=...), with an
    icon and its label as children (so the button's own path stays simple).

    icon is a glyph of the sprite tables ("fire" shows "icon_fire"), or a list of
    (id, sprite, name, active) for icons that the game switches itself. A square button with
    an icon shows the icon alone; label None shows no label."""
    w, h = size_of(layout)
    comps = [layout, comp("Image", color=color(c), sprite=sprite, **(image_fields or {})),
             comp("Button", onClick=clicks)] + (extra or [])
    icons = [(oid + "_icon", "icon_" + icon, "Icon", None)] if isinstance(icon, str) else icon or []
    kids = [image(i, icon_slot(w, h), sprite=sp, name=n, active=a, raycast=False)
            for i, sp, n, a in icons]
    if label is not None and not (icons and w <= h * 1.3):
        where, size = label_slot(w, h, bool(icons))
        kids.insert(0, text(oid + "_label", label, where, size=size, name="Label", display=True))
    kids += children or []
    return obj(oid, name=name, tag=tag, layer="UI", active=active, comps=comps,
               children=kids or None)


def bar(oid, layout, c=(0.95, 0.75, 0.1), name=None, start=0.0):
    """A horizontal bar (a rounded frame cut to its fill); the fill image's id is oid."""
    return image(oid, layout, c=c, sprite="bar", fillAmount=start, method="Horizontal", name=name)


def bar_back(oid, layout, name=None):
    """The empty groove under a bar."""
    return image(oid, layout, c=(0.12, 0.13, 0.16), sprite="bar", name=name, alpha=0.9)


def audio(oid, clip, volume=1.0, loop=False, awake=False, name=None, tag=None, pos=None,
          music=False):
    """A sound source; music=True puts it under the player's music volume (else the effects')."""
    group = {"group": "Music"} if music else {}
    return obj(oid, name=name, tag=tag, pos=pos,
               comps=[comp("AudioSource", clip=clip, volume=float(volume), loop=loop,
                           playOnAwake=awake, **group)])


def particle_system(kind, rate, looping=False, awake=False, duration=1.0, most=100, scale=1.0,
                    **fields):
    """A ParticleSystem of a kind of content.particles; fields override the kind's."""
    f = {"playOnAwake": awake, "looping": looping, "duration": float(duration),
         "emissionRate": float(rate), "startSpeed": 3.0, "startLifetime": 1.0, "spreadAngle": 25.0,
         "gravityModifier": 0.0, "maxParticles": most}
    f.update(particle_fields(kind, scale))
    f.update(fields)
    return comp("ParticleSystem", **f)


def particles(oid, kind, rate=30.0, looping=False, awake=False, active=None, pos=None, rot=None,
              name=None, most=100, duration=1.0, scale=1.0):
    return obj(oid, name=name, active=active, pos=pos, rot=rot,
               comps=[particle_system(kind, rate, looping, awake, duration, most, scale)])


def animator(states, default=None, enabled=None):
    sts = [{"name": s, "length": float(length), "loop": loop} for s, length, loop in states]
    f = {"states": sts}
    if default:
        f["defaultState"] = default
    return comp("Animator", enabled=enabled, **f)


ROBOT_STATES = [("Idle", 1.0, True), ("Run", 0.8, True), ("Jump", 0.8, False), ("Combo_02", 1.5, False),
                ("Combo_03", 2.0, False), ("Roll2", 1.0, False), ("FlipKick", 1.2, False),
                ("Fight540RoundHouse", 1.8, False), ("Attack", 0.6, False),
                ("ChargePunch", 0.8, False), ("Hit Small Front", 0.4, False),
                ("Giant2HandGrab", 2.25, False)]
# The robot at the wheel of a car.
ROBOT_DRIVER_STATES = [("Drive", 2.0, True)]
ENEMY_STATES = [("Idle", 1.0, True), ("Walk", 1.0, True), ("Run", 0.8, True),
                ("Attack", 0.8, False), ("Die", 1.5, False)]
