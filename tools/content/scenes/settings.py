"""The settings screen, shared by the title menu and the pause screen: the sound, the window and
the on-screen controls on the first page, the key bindings on the second, the gamepad's on the
third. The SettingsScreen component sits on an object that stays active and opens its panel."""

from content.blocks import bar, bar_back, bind, button, comp, obj, panel, rect, ref, text

# The rows of the first page: (label, setting) for a number in steps, or (label, handler, id)
# for a button that shows the value.
GENERAL = [
    ("MUSIC", "audio.music"),
    ("EFFECTS", "audio.effects"),
    ("FULL SCREEN", "ToggleFullscreen", "fullscreen"),
    ("WINDOW SIZE", "NextWindowSize", "windowSize"),
    ("CONTROLS SIZE", "controls.size"),
    ("CONTROLS OPACITY", "controls.opacity"),
]
# The keyboard's actions, in two columns, as the bindings name them.
KEYS = [
    ("MOVE UP", "moveUp"), ("MOVE DOWN", "moveDown"), ("MOVE LEFT", "moveLeft"),
    ("MOVE RIGHT", "moveRight"), ("TURN LEFT", "turnLeft"), ("TURN RIGHT", "turnRight"),
    ("LOOK UP", "turnUp"), ("LOOK DOWN", "turnDown"), ("JUMP", "jump"), ("FIRE", "fire"),
    ("PAUSE", "pause"), ("BIKE", "bike"), ("UFO", "ufo"), ("ROBOT", "robot"),
    ("POWER 1", "power1"), ("POWER 2", "power2"), ("POWER 3", "power3"),
    ("FULL SCREEN", "fullscreen"), ("SCREENSHOT", "screenshot"),
]
# The gamepad's: the sticks move and turn; these are its buttons.
BUTTONS = [
    ("JUMP", "jump"), ("FIRE", "fire"), ("PAUSE", "pause"), ("BIKE", "bike"), ("UFO", "ufo"),
    ("ROBOT", "robot"), ("POWER 1", "power1"), ("POWER 2", "power2"), ("POWER 3", "power3"),
]
PAGES = ["GENERAL", "KEYS", "GAMEPAD"]
CONTROLLER = "settingsScreen"
# The card keeps clear of the big banner that the title menu and the pause screen show at the
# bottom left (300 x 250) and of the banner at the top: its middle is CX right of the screen's.
CX, WIDTH = 165, 930


def on_screen(handler, arg=None):
    return [bind(CONTROLLER, "SettingsScreen", handler, arg)]


def label(oid, words, x, y, w=330):
    return text(oid, words, rect(x, y, w, 50), size=26, align="MiddleLeft", display=True)


def general_page():
    rows, sliders, values = [], [], {}
    for i, row in enumerate(GENERAL):
        y = -100 + 60 * i
        oid = "setting%d" % i
        rows.append(label(oid + "Label", row[0], CX - 290, y, w=320))
        if len(row) == 2:
            setting = row[1]
            rows += [
                button(oid + "Lower", "-", rect(CX - 20, y, 56, 56), on_screen("Lower", setting),
                       name=row[0].title().replace(" ", "") + "Lower_Btn"),
                bar_back(oid + "Back", rect(CX + 120, y, 180, 24)),
                bar(oid + "Bar", rect(CX + 120, y, 180, 24)),
                button(oid + "Raise", "+", rect(CX + 260, y, 56, 56), on_screen("Raise", setting),
                       name=row[0].title().replace(" ", "") + "Raise_Btn"),
                text(oid + "Value", "", rect(CX + 365, y, 110, 50), size=28, display=True),
            ]
            sliders.append({"setting": setting, "value": ref(oid + "Value"),
                            "bar": ref(oid + "Bar")})
        else:
            handler, what = row[1], row[2]
            rows.append(button(oid + "Btn", "", rect(CX + 120, y, 336, 56), on_screen(handler),
                               name=what[0].upper() + what[1:] + "_Btn"))
            values[what] = ref(oid + "Btn_label")
    return obj("generalPage", name="General", layer="UI", comps=[rect(0, 0, 1280, 720)],
               children=rows), sliders, values


def bindings_page(oid, name, actions, handler, reset):
    """A page of actions in two columns, each with a button that shows what it is bound to and
    waits for the next key or button when pressed."""
    rows, entries = [], []
    per_column = (len(actions) + 1) // 2
    for i, (words, action) in enumerate(actions):
        column, line = divmod(i, per_column)
        x, y = CX - 232 + 464 * column, -112 + 38 * line
        row = "%s%d" % (oid, i)
        rows += [
            label(row + "Label", words, x - 110, y, w=190),
            button(row + "Btn", "", rect(x + 105, y, 200, 36), on_screen(handler, action),
                   name=action[0].upper() + action[1:] + "_Btn", c=(0.2, 0.25, 0.35)),
        ]
        entries.append({"action": action, "label": ref(row + "Label"),
                        "names": ref(row + "Btn_label")})
    rows.append(button(oid + "Reset", "DEFAULTS", rect(CX - 300, 305, 220, 52), on_screen(reset),
                       name="Reset_Btn", c=(0.7, 0.15, 0.15), icon="reset"))
    return obj(oid + "Page", name=name, layer="UI", active=False, comps=[rect(0, 0, 1280, 720)],
               children=rows), entries


def settings_screen():
    """The objects to add at the end of a canvas (over everything else on it)."""
    general, sliders, values = general_page()
    keys, key_rows = bindings_page("keys", "Keys", KEYS, "BindKey", "ResetKeys")
    pads, pad_rows = bindings_page("pad", "Gamepad", BUTTONS, "BindButton", "ResetButtons")
    tabs = [button("settingsTab%d" % i, words, rect(CX - 240 + 240 * i, -200, 220, 48),
                   on_screen("ShowPage", i), name=words.title() + "_Tab", c=(0.2, 0.3, 0.5))
            for i, words in enumerate(PAGES)]
    screen = panel("settingsPanel", name="Settings", active=False, alpha=0.6,
                   card=rect(CX, 26, WIDTH, 652), children=[
                       text("settingsTitle", "SETTINGS", rect(CX, -262, 500, 64), size=54,
                            display=True),
                       text("settingsPrompt", "", rect(CX, -155, WIDTH - 40, 36), size=22,
                            c=(1, 0.85, 0.3)),
                   ] + tabs + [general, keys, pads,
                               button("settingsBack", "BACK", rect(CX + 300, 305, 220, 52),
                                      on_screen("Close"), name="Back_Btn", icon="back")])
    controller = obj(CONTROLLER, name="SettingsScreen", layer="UI", comps=[comp(
        "SettingsScreen", panel=ref("settingsPanel"),
        pages=[ref("generalPage"), ref("keysPage"), ref("padPage")], sliders=sliders,
        fullscreenValue=values["fullscreen"], windowSizeValue=values["windowSize"],
        keys=key_rows, buttons=pad_rows, prompt=ref("settingsPrompt"))])
    return [controller, screen]


def settings_button(oid, layout, name="Settings_Btn", label="SETTINGS"):
    """The button that opens the screen."""
    return button(oid, label, layout, on_screen("Open"), name=name, icon="settings")
