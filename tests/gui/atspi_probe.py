"""Reads and drives the launcher's window over AT-SPI, as a screen reader does.

  atspi_probe.py present           waits for the launcher on the bus
  atspi_probe.py absent            the launcher is not on the bus
  atspi_probe.py tree WX WY        the whole tree: roles, names, states, descriptions, places
  atspi_probe.py toggle-scanline   clicks ScanLine through its action; waits for the events
  atspi_probe.py select TITLE      selects a game through the list's selection
  atspi_probe.py press-play        presses Play!! through its action
  atspi_probe.py tab               presses Tab (xdotool); waits for the focus events
  atspi_probe.py selected          prints the selected game
  atspi_probe.py keys              a keystroke listener hears keys typed (xdotool); one it takes
                                   does not reach the window
  atspi_probe.py window-events N   prints "listening", then the first N window (de)activations
                                   of the application, one a line
  atspi_probe.py error-box         Play!! through its action with no emulator: the error box as
                                   an alert, announced and focused; Return closes it
  atspi_probe.py play-during-game PID
                                   Play!! through its action, then again while the game (the
                                   launcher's child) runs

Exits with 1 and says what differs where the window is not as expected.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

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

# The window's controls in creation order: role, name, description, place in the window, and
# the items (radio buttons, list rows or the one check box) with the one checked or selected
# at the first start without a settings file. GTK's roles: a captioned frame is a panel named by
# its caption, the game list a table (its rows table cells) in a scroll pane.
CONTROLS = [
    ("panel", "SoundCard", "使用するサウンドカードの種類。", (128, 0, 193, 105), SOUND_CARDS, 0),
    ("panel", "YM2151 Sample Rate", "ｻｳﾝﾄﾞのｻﾝﾌﾟﾘﾝｸﾞﾚｰﾄです。", (328, 0, 89, 57),
     ["11025 Hz", "22050 Hz", "44100 Hz"], 1),
    ("panel", "Resolution", "解像度の設定。", (224, 160, 89, 81),
     ["320 x 240", "400 x 300", "640 x 480"], 0),
    ("panel", "Skip Frame", "フレームスキップ", (128, 160, 89, 81), ["1", "2", "3", "4", "5"], 0),
    ("table", "", "ゲーム名。", (0, 0, 121, 281), GAMES, 0),
    ("push button", "Play!!", "スタートボタン", (128, 248, 289, 33), [], None),
    ("panel", "Vsync", "", (320, 112, 97, 41), ["ｽｸﾘｰﾝの同期をとります。"], None),
    ("panel", "RDTSC", "", (320, 160, 97, 41), ["486マシンの方はﾁｪｯｸしてください。"], 0),
    ("panel", "AnalogJoystick", "", (320, 200, 97, 41), ["ｱﾅﾛｸﾞｼﾞｮｲｽﾃｨｯｸ使用の場合はCheck"], None),
    ("panel", "Eagle graphics", "", (224, 112, 89, 41), [""], None),
    ("panel", "ScanLine", "", (128, 112, 89, 41), ["走査線モード！"], None),
    ("panel", "Sound Emu", "サウンド エンジンの種類", (328, 56, 89, 49), ["New TYPE", "Old  TYPE"], 0),
]

SHOWN = {"enabled", "sensitive", "visible", "showing"}


def find(parent, role, name):
    """The first object below `parent` of that role and name."""
    for o in walk(parent):
        if o.getRoleName() == role and o.name == name:
            return o
    print(f"FAIL: no {role} {name!r} in {parent.name!r}")
    sys.exit(1)


def of_role(parent, role):
    return [o for o in walk(parent) if o.getRoleName() == role]


def check_tree(wx, wy):
    frame = dialog()
    check(frame.getRoleName(), "dialog", "the window's role")
    check(frame.name.startswith("Corvanta Menu Ver 0.57    ["), True, f"window title {frame.name!r}")
    check(tuple(frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)), (wx, wy, 417, 281),
          "the window's place on the screen")
    controls = 0
    for index, (role, name, description, place, items, chosen) in enumerate(CONTROLS):
        c = find(frame, role, name)
        what = f"control {index} ({name or role})"
        controls += 1
        x, y, w, h = place
        if role == "table":
            # The list's frame is its scroll pane; the rows sit inside it.
            framed = c.parent
            check(framed.getRoleName(), "scroll pane", f"{what} in a scroll pane")
            check(tuple(framed.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)),
                  (wx + x, wy + y, w, h), f"{what} on the screen")
        else:
            check(tuple(c.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)),
                  (wx + x, wy + y, w, h), f"{what} on the screen")
        check(states(c) >= SHOWN, True, f"{what} enabled and showing: {sorted(states(c))}")
        if role != "panel" or description:
            check(c.description if role != "panel" else description, description,
                  f"{what}'s description")
        if role == "push button":
            action = c.queryAction()
            check([action.getName(i) for i in range(action.nActions)], ["click"], f"{what} actions")
            check("focusable" in states(c), True, f"{what} focusable")
            continue
        if role == "panel" and name in ("Vsync", "RDTSC", "AnalogJoystick", "Eagle graphics",
                                        "ScanLine"):
            # a group box holding one check box, whose description is its hint or its group's
            boxes = of_role(c, "check box")
            check(len(boxes), 1, f"{what} holds one check box")
            box = boxes[0]
            controls += 1
            check((box.name, box.description), ("Enable", items[0]), f"check box in {name}")
            check("checked" in states(box), chosen == 0, f"check box in {name} checked")
            # (GTK 3 gives a check box no "checkable" state; its role says it.)
            check("focusable" in states(box), True,
                  f"check box in {name} states: {sorted(states(box))}")
            continue
        item_role = "table cell" if role == "table" else "radio button"
        mark = "selected" if role == "table" else "checked"
        rows = [i for i in of_role(c, item_role) if "showing" in states(i) or role == "table"]
        check([i.name for i in rows], items, f"items of {what}")
        check([i for i, item in enumerate(rows) if mark in states(item)], [chosen],
              f"{mark} item of {what}")
        # A radio button says its group's hint; a list row none, the list says its own once.
        check(all(i.description == (description if role == "panel" else "") for i in rows), True,
              f"descriptions of the items of {what}: {sorted({i.description for i in rows})}")
        if role == "table":
            check(c.description, description, "the list's description")
            check(all({"selectable", "showing"} <= states(i) for i in rows), True,
                  "list rows selectable and showing")
            row = rows[18].queryComponent().getExtents(pyatspi.WINDOW_COORDS)
            check((row[1] - rows[0].queryComponent().getExtents(pyatspi.WINDOW_COORDS)[1], row[3]),
                  (18 * 12, 12), "row 18's place below row 0, one 12-pixel line each")
    check(controls, 17, "controls found")
    focused = [o for o in walk(frame) if "focused" in states(o)]
    check([(o.getRoleName(), o.name) for o in focused], [("radio button", "None")],
          "the focus at the start: SoundCard's selected button")


def walk(obj):
    for c in obj:
        yield c
        yield from walk(c)


class Heard:
    """An event as it was when heard: its source may be gone by the time it is looked at."""

    class Source:
        def __init__(self, source):
            try:
                self.name = source.name
                self.role = source.getRoleName()
            except GLib.Error:  # gone already (a GTK object made and dropped in a moment)
                self.name = self.role = ""

        def getRoleName(self):
            return self.role

    def __init__(self, event):
        self.type = event.type
        self.detail1 = event.detail1
        self.source = Heard.Source(event.source)


def run_registry(action, seconds):
    """Runs the registry's loop, doing `action` once it is running, until something stops it
    or `seconds` have passed."""
    def start():
        action()
        return False

    GLib.timeout_add(300, start)
    GLib.timeout_add_seconds(seconds, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()


def run_until(action, done, seconds=10,
              kinds=("object:state-changed", "object:selection-changed")):
    """Listens for events of `kinds` (state and selection changes), runs `action`, and returns
    the events seen once `done(events)` holds (or the time is up)."""
    events = []

    def heard(event):
        events.append(Heard(event))
        if done(events):
            pyatspi.Registry.stop()

    pyatspi.Registry.registerEventListener(heard, *kinds)

    run_registry(action, seconds)
    pyatspi.Registry.deregisterEventListener(heard, *kinds)
    return events


def event_of(events, kind, name, value):
    return any(e.type == kind and e.source.name == name and e.detail1 == value for e in events)


def toggle_scanline():
    frame = dialog()
    box = find(find(frame, "panel", "ScanLine"), "check box", "Enable")
    resolution_panel = find(frame, "panel", "Resolution")
    resolution = of_role(resolution_panel, "radio button")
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
    check(states(resolution_panel) & {"enabled", "sensitive"}, set(), "Resolution greyed")
    check([b.name for b in resolution if "checked" in states(b)], ["640 x 480"],
          "Resolution's button")
    check([b.name for b in resolution if states(b) & {"enabled", "sensitive"}], [],
          "Resolution's buttons greyed")
    # The bridge answers an action before it runs it, so only the outcome tells: a greyed
    # button, like a greyed control under the pointer, takes no click.
    resolution[0].queryAction().doAction(0)
    check([b.name for b in resolution if "checked" in states(b)], ["640 x 480"],
          "Resolution's button after a click on greyed 320 x 240")


def game_rows(frame):
    games = find(frame, "table", "")
    return games, of_role(games, "table cell")


def select(title):
    frame = dialog()
    games, rows = game_rows(frame)
    index = rows[GAMES.index(title)].getIndexInParent()
    events = run_until(lambda: check(games.querySelection().selectChild(index), True,
                                     f"selecting {title}"),
                       lambda ev: event_of(ev, "object:state-changed:selected", title, 1))
    check(any(e.type == "object:selection-changed" for e in events), True,
          "the list's selection-changed event")
    check(event_of(events, "object:state-changed:selected", GAMES[0], 0), True,
          "the first game's unselected event")
    check([g.name for g in rows if "selected" in states(g)], [title], "selected rows")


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
    button = find(dialog(), "push button", "Play!!")
    check(button.queryAction().doAction(0), True, "Play!!'s click")


def selected():
    _, rows = game_rows(dialog())
    print(" ".join(g.name for g in rows if "selected" in states(g)))


KEY_KINDS = {pyatspi.KEY_PRESSED_EVENT: "press", pyatspi.KEY_RELEASED_EVENT: "release"}
SHIFT = 1 << pyatspi.MODIFIER_SHIFT


def listen_keys(action, done, take=lambda key: False, seconds=10):
    """Registers a keystroke listener for every key and modifier, runs `action`, and returns the
    keys heard, (press or release, key name, modifiers), once `done(keys)` holds. `take` says
    which of them the listener consumes."""
    keys = []

    def heard(event):
        key = (KEY_KINDS.get(event.type, event.type), event.event_string, event.modifiers)
        keys.append(key)
        if done(keys):
            GLib.idle_add(lambda: pyatspi.Registry.stop() or False)
        return take(key)

    pyatspi.Registry.registerKeystrokeListener(heard, mask=list(pyatspi.allModifiers()),
                                               kind=tuple(KEY_KINDS), synchronous=True,
                                               preemptive=True)

    run_registry(action, seconds)
    pyatspi.Registry.deregisterKeystrokeListener(heard, mask=list(pyatspi.allModifiers()),
                                                 kind=tuple(KEY_KINDS))
    return keys


def focused_names(frame):
    return [o.name for o in walk(frame) if "focused" in states(o)]


def keys():
    frame = dialog()
    xdotool = lambda *keys: subprocess.run(["xdotool", "key", *keys], check=True)
    # Each key released before its modifier, as a hand does it.
    typing = ["keydown", "shift", "keydown", "a", "keyup", "a", "keyup", "shift", "key",
              "KP_Enter", "keydown", "ctrl", "keydown", "c", "keyup", "c", "keyup", "ctrl"]
    heard = listen_keys(lambda: subprocess.run(["xdotool", *typing], check=True),
                        lambda k: ("release", "Control_L", 4) in k)
    # Every press and release reaches the listener in order, each with the modifiers held.
    check([k for k in heard if k[1] in ("A", "a", "KP_Enter", "c")],
          [("press", "A", SHIFT), ("release", "A", SHIFT), ("press", "KP_Enter", 0),
           ("release", "KP_Enter", 0), ("press", "c", 4), ("release", "c", 4)],
          "the keys heard, with Shift and Ctrl")
    check([k for k in heard if k[1].startswith("Shift") or k[1].startswith("Control")],
          [("press", "Shift_L", 0), ("release", "Shift_L", SHIFT), ("press", "Control_L", 0),
           ("release", "Control_L", 4)], "the modifier keys themselves")
    # A key the listener takes is the screen reader's: Tab does not move the focus.
    check(focused_names(frame), ["None"], "focus before Tab")
    listen_keys(lambda: xdotool("Tab"), lambda k: ("release", "Tab", 0) in k,
                take=lambda key: key[1] == "Tab")
    check(focused_names(frame), ["None"], "focus after a Tab the listener took")
    # One it lets pass reaches the window.
    listen_keys(lambda: xdotool("Tab"), lambda k: ("release", "Tab", 0) in k)
    deadline = time.monotonic() + 5
    while focused_names(frame) != ["22050 Hz"] and time.monotonic() < deadline:
        time.sleep(0.1)
    check(focused_names(frame), ["22050 Hz"], "focus after a Tab the listener let pass")


def window_events(count):
    seen = []

    def heard(event):
        if event.host_application is None or event.host_application.name != APP_NAME:
            return
        seen.append(f"{event.type} {event.source.getRoleName()}")
        print(seen[-1], flush=True)
        if len(seen) >= count:
            pyatspi.Registry.stop()

    kinds = ("window:activate", "window:deactivate")
    pyatspi.Registry.registerEventListener(heard, *kinds)
    GLib.idle_add(lambda: print("listening", flush=True) or False)
    GLib.timeout_add_seconds(30, lambda: pyatspi.Registry.stop() or False)
    pyatspi.Registry.start()
    pyatspi.Registry.deregisterEventListener(heard, *kinds)
    check(len(seen), count, "window events heard")


WINDOW_KINDS = ("window:activate", "window:deactivate", "object:state-changed:focused",
                "object:state-changed:active")


def described(events):
    return [f"{e.type} {e.source.getRoleName()} {e.source.name}" + (
        f" {e.detail1}" if e.type.startswith("object:") else "") for e in events]


def in_order(heard, expected, what):
    """The events `expected` were heard, in this order (GTK reports more around them)."""
    rest = iter(heard)
    check(all(any(e == x for e in rest) for x in expected), True, f"{what}: {heard}")


# GTK names its error box by its kind.
ALERT = "alert Error"


def error_box():
    app = find_app()
    frame = dialog()
    button = find(frame, "push button", "Play!!")
    focused = next(o for o in walk(frame) if "focused" in states(o))
    focus = f"{focused.getRoleName()} {focused.name}"
    events = run_until(lambda: button.queryAction().doAction(0),
                       lambda ev: any(e.type == "object:state-changed:focused" and e.detail1 == 1
                                      and e.source.name == "OK" for e in ev),
                       kinds=WINDOW_KINDS)
    in_order(described(events), [
        "window:deactivate dialog " + frame.name,
        "object:state-changed:active dialog " + frame.name + " 0",
        f"window:activate {ALERT}",
        f"object:state-changed:active {ALERT} 1",
        "object:state-changed:focused push button OK 1",
    ], "the events as the box opens")
    alerts = [w for w in app if w.getRoleName() == "alert" and "showing" in states(w)]
    check(len(alerts), 1, "the box among the application's windows")
    alert = alerts[0]
    check(f"{alert.getRoleName()} {alert.name}", ALERT, "the box")
    check({"active", "modal", "showing"} <= states(alert), True,
          f"the box active and modal: {sorted(states(alert))}")
    check("active" in states(frame), False, "the main window inactive under the box")
    texts = [t for t in of_role(alert, "label") if t.name.startswith("corvanta を起動できません: ")]
    check(len(texts), 1, "the box's text among its labels")
    text, ok = texts[0], find(alert, "push button", "OK")
    check(text.name.startswith("corvanta を起動できません: ") and text.name.endswith("."), True,
          f"the box's text {text.name!r}")
    check((ok.name, "focused" in states(ok)), ("OK", True), "OK focused")
    check([ok.queryAction().getName(i) for i in range(ok.queryAction().nActions)], ["click"],
          "OK's action")
    box = alert.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    ok_place = ok.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    check(box.x <= ok_place.x and ok_place.x + ok_place.width <= box.x + box.width, True,
          "OK within the box")
    # While the box is up the window takes no click, from a screen reader either: pressed now,
    # Play!! would show a second box over this one. (The bridge answers before it acts, so
    # only the outcome tells.)
    button.queryAction().doAction(0)
    # No window manager gives the box the keyboard here: the pointer over it does.
    subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                    str(box.y + 10)], check=True)
    events = run_until(lambda: subprocess.run(["xdotool", "key", "Return"], check=True),
                       lambda ev: any(e.type == "object:state-changed:focused" and e.detail1 == 1
                                      for e in ev),
                       kinds=WINDOW_KINDS)
    in_order(described(events), [
        f"window:deactivate {ALERT}",
        "window:activate dialog " + frame.name,
        "object:state-changed:active dialog " + frame.name + " 1",
        f"object:state-changed:focused {focus} 1",
    ], "the events as Return closes the box")
    check([w for w in app if w.getRoleName() == "alert" and "showing" in states(w)], [],
          "the box gone from the application's windows")
    check("active" in states(frame), True, "the main window active again")


def children_of(pid):
    with open(f"/proc/{pid}/task/{pid}/children") as tasks:
        return tasks.read().split()


def play_during_game(pid):
    button = find(dialog(), "push button", "Play!!")
    check(button.queryAction().doAction(0), True, "Play!!'s click")
    deadline = time.monotonic() + 10
    while not children_of(pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    check(len(children_of(pid)), 1, "the game running")
    # The launcher takes requests again once the game has ended: the press waits that long. (The
    # bridge answers before it acts: the outcome, one game, is what tells.)
    Atspi.set_timeout(60000, 60000)
    button.queryAction().doAction(0)


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "present":
        find_app()
    elif command == "absent":
        time.sleep(1)
        names = [app.name for app in pyatspi.Registry.getDesktop(0) if app is not None]
        check(APP_NAME in names, False, f"the launcher among the applications on the bus {names}")
    elif command == "tree":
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
    elif command == "keys":
        keys()
    elif command == "window-events":
        window_events(int(sys.argv[2]))
    elif command == "error-box":
        error_box()
    elif command == "play-during-game":
        play_during_game(int(sys.argv[2]))
    else:
        sys.exit(f"unknown command {command}")
    finish()
