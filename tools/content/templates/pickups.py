"""The weapon pickups and the power pickups' table."""

from content.blocks import comp, model, obj


# The five weapon kinds, numbered 1 to 5 in this order: the pickup templates (created again when
# a weapon is put down) and the models in the robots' hands.
# Each is drawn by the model "Weapon_" + its name, which stands on its grip.
WEAPONS = ["Sword", "Hammer", "Axe", "Bat", "Pole"]

# Where the weapon pickups lie, in kind order: a row across the avenue north of the first
# start, between the blocks (the blocks are solid; what lies inside one cannot be reached).
WEAPON_ROW = [(-8 + 4 * i, 0.8, -20) for i in range(len(WEAPONS))]

# Power pickups in the city: (kind, the HUD button it reveals, position), in the open corner
# west of the avenue (the spell's orb is solid: in the street it would stop the traffic).
POWERS = [("FireBallPower", "Power1_Btn", (-8, 1, 12)), ("FireFlamePower", "FireFlame_Btn", (-4, 1, 12)),
          ("LightPower", "MegicSpell_Btn", (-12, 1, 12))]


def templates_pickups():
    t = {}
    for n, name in enumerate(WEAPONS, start=1):
        t["Weapon_" + name] = {"root": obj(
            "weapon", name=name, tag="Weapon",
            comps=[comp("Weapon_Number", Number=n),
                   comp("BoxCollider", isTrigger=True, size=[0.8, 1.6, 0.8]),
                   comp("ObjectRotator", rate=[0.0, 60.0, 0.0]),
                   model("Weapon_" + name, offset=(0, -0.6, 0))])}
    return t
