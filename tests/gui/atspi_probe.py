"""Reads and drives the launcher's window over AT-SPI, as a screen reader does.

  atspi_probe.py tree WX WY        the whole tree: roles, names, states, descriptions, places
  atspi_probe.py toggle-scanline   clicks ScanLine through its action; waits for the events
  atspi_probe.py select TITLE      selects a game through the list's selection
  atspi_probe.py press-play        presses Play!! through its action
  atspi_probe.py tab               presses Tab (xdotool); waits for the focus events
  atspi_probe.py selected          prints the selected game

Exits with 1 and says what differs where the window is not as expected.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME = "corvanta menu"
FAILURES = []


def check(actual, expected, what):
    if actual != expected:
        FAILURES.append(f"{what}: got {actual!r}, expected {expected!r}")


def finish():
    for failure in FAILURES:
        print("FAIL: " + failure)
    sys.exit(1 if FAILURES else 0)


def find_app(seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APP_NAME:
                return app
        time.sleep(0.1)
    print(f"FAIL: no application named {APP_NAME!r} on the accessibility bus")
    sys.exit(1)


def dialog():
    app = find_app()
    check(app.getRoleName(), "application", "the application's role")
    check(app.childCount, 1, "the application's windows")
    return app[0]


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def child(parent, name, role=None):
    for c in parent:
        if c.name == name and (role is None or c.getRoleName() == role):
            return c
    print(f"FAIL: no {role or 'child'} {name!r} in {parent.name!r}")
    sys.exit(1)


SOUND_CARDS = ["None", "Sound Blaster", "Sound Blaster AWE32", "Pro Audio Spectrum",
               "Ultrasound Max (CS4231 Code)", "Ultrasound", "Windows Sound System",
               "Ensoniq Soundscape"]
GAMES = ["Alien Syndrome", "Altered Beast", "Alien Storm", "Dynamite Dux", "E-Swat",
         "Golden Axe", "Hang-On", "Space Harrier", "Heavyweight Champ", "Moonwalker", "Out Run",
         "Passing Shot", "Quartet II", "Super Hang-On", "S.D.I", "Shadow Dancer US",
         "Shadow Dancer JP", "Shinobi", "Tetris", "Time Scanner", "Tough Turf", "Wonderboy III",
         "Wrestle WarOn"]

# The window's children in creation order: role, name, description, place in the window, and
# the items (radio buttons, list rows or the one check box) with the one checked or selected
# at the first start without a settings file.
CONTROLS = [
    ("panel", "SoundCard", "使用するサウンドカードの種類。", (128, 0, 193, 105), SOUND_CARDS, 0),
    ("panel", "YM2151 Sample Rate", "ｻｳﾝﾄﾞのｻﾝﾌﾟﾘﾝｸﾞﾚｰﾄです。", (328, 0, 89, 57),
     ["11025 Hz", "22050 Hz", "44100 Hz"], 1),
    ("panel", "Resolution", "解像度の設定。", (224, 160, 89, 81),
     ["320 x 240", "400 x 300", "640 x 480"], 0),
    ("panel", "Skip Frame", "フレームスキップ", (128, 160, 89, 81), ["1", "2", "3", "4", "5"], 0),
    ("list", "", "ゲーム名。", (0, 0, 121, 281), GAMES, 0),
    ("push button", "Play!!", "スタートボタン", (128, 248, 289, 33), [], None),
    ("panel", "Vsync", "", (320, 112, 97, 41), ["ｽｸﾘｰﾝの同期をとります。"], None),
    ("panel", "RDTSC", "", (320, 160, 97, 41), ["486マシンの方はﾁｪｯｸしてください。"], 0),
    ("panel", "AnalogJoystick", "", (320, 200, 97, 41), ["ｱﾅﾛｸﾞｼﾞｮｲｽﾃｨｯｸ使用の場合はCheck"], None),
    ("panel", "Eagle graphics", "", (224, 112, 89, 41), [""], None),
    ("panel", "ScanLine", "走査線モード！", (128, 112, 89, 41), ["走査線モード！"], None),
    ("panel", "Sound Emu", "サウンド エンジンの種類", (328, 56, 89, 49), ["New TYPE", "Old  TYPE"], 0),
]

SHOWN = {"enabled", "sensitive", "visible", "showing"}


def check_tree(wx, wy):
    frame = dialog()
    check(frame.getRoleName(), "dialog", "the window's role")
    check(frame.name.startswith("Corvanta Menu Ver 0.57    ["), True, f"window title {frame.name!r}")
    check(tuple(frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)), (wx, wy, 417, 281),
          "the window's place on the screen")
    check(frame.childCount, len(CONTROLS), "controls in the window")
    controls = 0
    for index, (role, name, description, place, items, chosen) in enumerate(CONTROLS):
        c = frame[index]
        what = f"control {index} ({name or role})"
        controls += 1
        check((c.getRoleName(), c.name, c.description), (role, name, description), what)
        check(states(c) >= SHOWN, True, f"{what} enabled and showing: {sorted(states(c))}")
        x, y, w, h = place
        check(tuple(c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)), (wx + x, wy + y, w, h),
              f"{what} on the screen")
        if role == "push button":
            action = c.queryAction()
            check([action.getName(i) for i in range(action.nActions)], ["click"], f"{what} actions")
            check("focusable" in states(c), True, f"{what} focusable")
            continue
        if role == "panel" and name in ("Vsync", "RDTSC", "AnalogJoystick", "Eagle graphics",
                                        "ScanLine"):
            # a group box holding one check box, whose description is its hint or its group's
            check(c.childCount, 1, f"{what} holds one check box")
            box = c[0]
            controls += 1
            check((box.getRoleName(), box.name, box.description), ("check box", "Enable", items[0]),
                  f"check box in {name}")
            check("checked" in states(box), chosen == 0, f"check box in {name} checked")
            check({"focusable", "checkable"} <= states(box), True, f"check box in {name} states")
            continue
        item_role = "list item" if role == "list" else "radio button"
        mark = "selected" if role == "list" else "checked"
        check([(i.getRoleName(), i.name) for i in c], [(item_role, t) for t in items],
              f"items of {what}")
        check([i for i, item in enumerate(c) if mark in states(item)], [chosen],
              f"{mark} item of {what}")
        check(all(i.description == description for i in c), True,
              f"items of {what} described by its hint")
        if role == "list":
            check(c.querySelection().nSelectedChildren, 1, "the list's selection")
            check(c.querySelection().getSelectedChild(0).name, GAMES[0], "the selected game")
            check(all({"selectable", "showing"} <= states(i) for i in c), True,
                  "list rows selectable and showing")
            row = c[18].queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            check((row[1] - c[0].queryComponent().getExtents(pyatspi.WINDOW_COORDS)[1], row[3]),
                  (18 * 12, 12), "row 18's place below row 0, one 12-pixel line each")
    check(controls, 17, "controls found")
    focused = [o for o in walk(frame) if "focused" in states(o)]
    check([(o.getRoleName(), o.name) for o in focused], [("radio button", "None")],
          "the focus at the start: SoundCard's selected button")


def walk(obj):
    for c in obj:
        yield c
        yield from walk(c)


def run_until(action, done, seconds=10):
    """Listens for state and selection changes, runs `action`, and returns the events seen once
    `done(events)` holds (or the time is up)."""
    events = []

    def heard(event):
        events.append(event)
        if done(events):
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(heard, "object:state-changed", "object:selection-changed")

    def start():
        action()
        return False

    GLib.timeout_add(300, start)
    GLib.timeout_add_seconds(seconds, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(heard, "object:state-changed",
                                             "object:selection-changed")
    return events


def event_of(events, kind, name, value):
    return any(e.type == kind and e.source.name == name and e.detail1 == value for e in events)


def toggle_scanline():
    frame = dialog()
    box = child(child(frame, "ScanLine", "panel"), "Enable", "check box")
    resolution = child(frame, "Resolution", "panel")
    check(box.queryAction().getName(0), "click", "ScanLine's action")
    events = run_until(lambda: box.queryAction().doAction(0),
                       lambda ev: event_of(ev, "object:state-changed:enabled", "Resolution", 0))
    check(event_of(events, "object:state-changed:checked", "Enable", 1), True,
          "ScanLine's checked event")
    check(event_of(events, "object:state-changed:enabled", "Resolution", 0), True,
          "Resolution's greying event")
    check(event_of(events, "object:state-changed:checked", "640 x 480", 1), True,
          "640 x 480's checked event")
    check("checked" in states(box), True, "ScanLine checked")
    check(states(resolution) & {"enabled", "sensitive"}, set(), "Resolution greyed")
    check([b.name for b in resolution if "checked" in states(b)], ["640 x 480"],
          "Resolution's button")
    check([b.name for b in resolution if states(b) & {"enabled", "sensitive"}], [],
          "Resolution's buttons greyed")
    # The bridge answers an action before it runs it, so only the outcome tells: a greyed
    # button, like a greyed control under the pointer, takes no click.
    resolution[0].queryAction().doAction(0)
    check([b.name for b in resolution if "checked" in states(b)], ["640 x 480"],
          "Resolution's button after a click on greyed 320 x 240")


def select(title):
    frame = dialog()
    games = next(c for c in frame if c.getRoleName() == "list")
    index = GAMES.index(title)
    events = run_until(lambda: check(games.querySelection().selectChild(index), True,
                                     f"selecting {title}"),
                       lambda ev: event_of(ev, "object:state-changed:selected", title, 1))
    check(any(e.type == "object:selection-changed" for e in events), True,
          "the list's selection-changed event")
    check(event_of(events, "object:state-changed:selected", GAMES[0], 0), True,
          "the first game's unselected event")
    check([g.name for g in games if "selected" in states(g)], [title], "selected rows")


def tab():
    frame = dialog()
    events = run_until(lambda: subprocess.run(["xdotool", "key", "Tab"], check=True),
                       lambda ev: event_of(ev, "object:state-changed:focused", "22050 Hz", 1))
    check(event_of(events, "object:state-changed:focused", "None", 0), True,
          "SoundCard's button losing the focus")
    check(event_of(events, "object:state-changed:focused", "22050 Hz", 1), True,
          "the sample rate's selected button taking the focus")
    check([o.name for o in walk(frame) if "focused" in states(o)], ["22050 Hz"], "focused")


def press_play():
    button = child(dialog(), "Play!!", "push button")
    check(button.queryAction().doAction(0), True, "Play!!'s click")


def selected():
    frame = dialog()
    games = next(c for c in frame if c.getRoleName() == "list")
    print(games.querySelection().getSelectedChild(0).name)


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "tree":
        check_tree(int(sys.argv[2]), int(sys.argv[3]))
    elif command == "toggle-scanline":
        toggle_scanline()
    elif command == "select":
        select(sys.argv[2])
    elif command == "tab":
        tab()
    elif command == "press-play":
        press_play()
    elif command == "selected":
        selected()
    else:
        sys.exit(f"unknown command {command}")
    finish()
