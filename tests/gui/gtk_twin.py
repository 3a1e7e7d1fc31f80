"""A GTK 3 dialog of the launcher's layout: the same title, captions, hints, Tab order and error
box, for comparing what a screen reader says in each.

  gtk_twin.py             shows it; Play!! opens the error box that a Play without an emulator
                          opens
  gtk_twin.py elsewhere   another program's window, "Elsewhere", to give the keyboard to
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

TITLE = "Corvanta Menu Ver 0.57    [corvanta menu team]"
GAMES = ["Alien Syndrome", "Altered Beast", "Alien Storm", "Dynamite Dux", "E-Swat",
         "Golden Axe", "Hang-On", "Space Harrier", "Heavyweight Champ", "Moonwalker", "Out Run",
         "Passing Shot", "Quartet II", "Super Hang-On", "S.D.I", "Shadow Dancer US",
         "Shadow Dancer JP", "Shinobi", "Tetris", "Time Scanner", "Tough Turf", "Wonderboy III",
         "Wrestle WarOn"]
SOUND_CARDS = ["None", "Sound Blaster", "Sound Blaster AWE32", "Pro Audio Spectrum",
               "Ultrasound Max (CS4231 Code)", "Ultrasound", "Windows Sound System",
               "Ensoniq Soundscape"]
MESSAGE = "corvanta を起動できません: No such file or directory."

# In Tab order: kind, caption, place, hint, items, the item chosen.
CONTROLS = [
    ("radio", "SoundCard", (128, 0, 193, 105), "使用するサウンドカードの種類。", SOUND_CARDS, 0),
    ("radio", "YM2151 Sample Rate", (328, 0, 89, 57), "ｻｳﾝﾄﾞのｻﾝﾌﾟﾘﾝｸﾞﾚｰﾄです。",
     ["11025 Hz", "22050 Hz", "44100 Hz"], 1),
    ("radio", "Resolution", (224, 160, 89, 81), "解像度の設定。",
     ["320 x 240", "400 x 300", "640 x 480"], 0),
    ("radio", "Skip Frame", (128, 160, 89, 81), "フレームスキップ", ["1", "2", "3", "4", "5"], 0),
    ("list", "", (0, 0, 121, 281), "ゲーム名。", GAMES, 0),
    ("button", "Play!!", (128, 248, 289, 33), "スタートボタン", [], None),
    ("check", "Vsync", (320, 112, 97, 41), "ｽｸﾘｰﾝの同期をとります。", [], False),
    ("check", "RDTSC", (320, 160, 97, 41), "486マシンの方はﾁｪｯｸしてください。", [], True),
    ("check", "AnalogJoystick", (320, 200, 97, 41), "ｱﾅﾛｸﾞｼﾞｮｲｽﾃｨｯｸ使用の場合はCheck", [],
     False),
    ("check", "Eagle graphics", (224, 112, 89, 41), "", [], False),
    ("check", "ScanLine", (128, 112, 89, 41), "走査線モード！", [], False),
    ("radio", "Sound Emu", (328, 56, 89, 49), "サウンド エンジンの種類", ["New TYPE", "Old  TYPE"], 0),
]


def show_error(dialog):
    box = Gtk.MessageDialog(transient_for=dialog, modal=True, message_type=Gtk.MessageType.ERROR,
                            buttons=Gtk.ButtonsType.OK, text=MESSAGE, title="corvanta menu")
    box.run()
    box.destroy()


def build():
    dialog = Gtk.Dialog(title=TITLE)
    dialog.set_resizable(False)
    fixed = Gtk.Fixed()
    dialog.get_content_area().add(fixed)
    chain = []
    for kind, caption, (x, y, w, h), hint, items, chosen in CONTROLS:
        if kind == "radio":
            frame = Gtk.Frame(label=caption)
            column = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
            group = None
            for index, text in enumerate(items):
                group = Gtk.RadioButton.new_with_label_from_widget(group, text)
                group.set_tooltip_text(hint)
                group.set_active(index == chosen)
                column.add(group)
            frame.add(column)
            widget = frame
        elif kind == "check":
            frame = Gtk.Frame(label=caption)
            box = Gtk.CheckButton(label="Enable")
            box.set_active(chosen)
            if hint:
                box.set_tooltip_text(hint)
            frame.add(box)
            widget = frame
        elif kind == "list":
            store = Gtk.ListStore(str)
            for text in items:
                store.append([text])
            rows = Gtk.TreeView(model=store, headers_visible=False, enable_search=False)
            rows.append_column(Gtk.TreeViewColumn("", Gtk.CellRendererText(), text=0))
            rows.set_tooltip_text(hint)
            rows.set_cursor(Gtk.TreePath(chosen), None, False)
            widget = Gtk.ScrolledWindow()
            widget.add(rows)
        else:
            widget = Gtk.Button(label=caption)
            widget.set_tooltip_text(hint)
            widget.connect("clicked", lambda _: show_error(dialog))
        widget.set_size_request(w, h)
        fixed.put(widget, x, y)
        chain.append(widget)
    fixed.set_focus_chain(chain)
    dialog.connect("delete-event", Gtk.main_quit)
    dialog.show_all()
    return dialog


def elsewhere():
    window = Gtk.Window(title="Elsewhere")
    window.add(Gtk.Button(label="Nothing here"))
    window.move(800, 600)
    window.connect("delete-event", Gtk.main_quit)
    window.show_all()


if __name__ == "__main__":
    if sys.argv[1:] == ["elsewhere"]:
        elsewhere()
    else:
        build()
    Gtk.main()
