"""The windows beside the editor over a real bus, with a window manager, by the keyboard alone:
each a frame or a dialog titled "<what> – <file> – Quorvel", every text in it answering every
boundary at every offset, Escape closing it and the editor active again; the table sorted by its
keys and its menu, a cell heard with its new value after Enter; the comparison's choice opened,
closed and changed by keys; and what is said to a reader (the vehicle chosen, a value out of
range, a Save, an undo step) as notifications that show."""
import os
import re
import subprocess
import sys
import time

import pyatspi
from bus import (ALT, CONTROL, SHIFT, app_named, askboundaries, describe, dialog_of, fail, failures, focused, key,
                 type_text, wait, walk, window)
from gi.repository import GLib


def withmass(text, identifier, mass):
    return re.sub(rf"^({identifier}\s+)\S+", rf"\g<1>{mass}", text, count=1, flags=re.M)


def frame_named(app, start):
    return wait(lambda: window(app, start))


def active(node):
    return node.getState().contains(pyatspi.STATE_ACTIVE)


def listen(kinds, act, seconds=1.5):
    # The events of the kinds while act sends its keys: a listener hears only what comes after
    # it is registered.
    heard = []

    def hear(e):
        try:
            heard.append((e.type, e.source.getRole() if e.source else None, e.source.name if e.source else "",
                          e.detail1))
        except GLib.Error:
            pass  # an object gone before it was asked: a closed cell editor losing the focus

    for kind in kinds:
        pyatspi.Registry.registerEventListener(hear, kind)
    act()
    GLib.timeout_add(int(seconds * 1000), pyatspi.Registry.stop)
    pyatspi.Registry.start()
    for kind in kinds:
        pyatspi.Registry.deregisterEventListener(hear, kind)
    return heard


def table_of(win):
    lists = (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TREE)
    return next((n for n in walk(win) if n.getRole() in lists), None)


def checksatellite(app, editor, win, title, role):
    if win is None:
        fail(f"{title}: erscheint nicht")
        return False
    if win.name != title:
        fail(f"Fenster heißt {win.name!r}, erwartet {title!r}")
    if win.getRole() != role:
        fail(f"{title}: Rolle {win.getRoleName()}, erwartet {pyatspi.Role(role).value_nick}")
    for node in walk(win):
        states = node.getState()
        if (states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING)
                and node.getRole() not in (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_LIST_ITEM,
                                           pyatspi.ROLE_TABLE_COLUMN_HEADER, pyatspi.ROLE_TABLE_ROW_HEADER)
                and not node.name):
            fail(f"{title}: {node.getRoleName()} ohne Namen")
    askboundaries(win, title)
    print(f"{win.getRoleName()}: {win.name}; Fokus auf {describe(app)}")
    return True


def closes(app, editor, start, title):
    key("Escape")
    if not wait(lambda: not window(app, start)):
        fail(f"Escape schließt {title} nicht")
    elif not wait(lambda: active(editor), 5):
        fail(f"nach {title} ist der Editor nicht aktiv")


def table(app, editor, file, ids):
    key("t", CONTROL)
    title = f"Alle Fahrzeuge – {file} – Quorvel"
    win = frame_named(app, "Alle Fahrzeuge – ")
    if not checksatellite(app, editor, win, title, pyatspi.ROLE_FRAME):
        return
    grid = table_of(win).queryTable()
    first = lambda: grid.getAccessibleAt(0, 0).name
    # The current column is the identifier's: Ctrl+Shift+Down sorts it from the last.
    key("Down", CONTROL, SHIFT)
    if not wait(lambda: f", {max(ids)}:" in first(), 5):
        fail(f"Strg+Umschalt+Ab sortiert nicht absteigend: {first()!r}")
    else:
        print("Strg+Umschalt+Ab: oben", first())
    # The column's menu, a popup that is no window of the program to the bus: it opens on its
    # first item, whose focus a reader says; its access key brings back the file's order, and the
    # notification says so.
    heard = listen(["object:state-changed:focused"], lambda: key("F10", SHIFT))
    items = [name for kind, role, name, on in heard if role == pyatspi.ROLE_MENU_ITEM and on]
    if items[:1] != ["Kopieren"]:
        fail(f"Umschalt+F10: kein Menüpunkt im Fokus: {heard[-5:]}")
    else:
        print("Umschalt+F10: im Fokus", items[0])
    key("r")
    if not wait(lambda: f", {ids[0]}:" in first(), 5):
        fail(f"Umschalt+F10, R stellt die Reihenfolge der Datei nicht her: {first()!r}")
    elif not any(n.getRole() == pyatspi.ROLE_NOTIFICATION and n.name == "Reihenfolge der Datei" for n in
                 (win.getChildAtIndex(i) for i in range(win.childCount))):
        fail("„Reihenfolge der Datei“ nicht gemeldet")
    else:
        print("Umschalt+F10, R: oben", first())
    # A new weight into the current vehicle's cell: heard with it after Enter.
    key("Right")
    key("F2")
    key("a", CONTROL)
    type_text("1234.5")
    heard = listen(["object:state-changed:focused"], lambda: key("Return"))
    said = [name for kind, role, name, on in heard if role == pyatspi.ROLE_TABLE_CELL and "1234.5" in name]
    if not said:
        fail(f"nach Enter keine Zelle mit dem neuen Wert im Fokus: {heard[-5:]}")
    else:
        print("nach Enter im Fokus:", said[-1])
    closes(app, editor, "Alle Fahrzeuge – ", "die Tabelle")


def comparison(app, editor, file, other, base):
    key("d", ALT)
    time.sleep(0.5)
    key("v")
    dialog = wait(lambda: dialog_of(app))
    if dialog is None or dialog.name != "Vergleichen mit":
        fail(f"der Dialog heißt {dialog.name if dialog else None!r}, nicht „Vergleichen mit“")
        return
    type_text(other)
    key("Return")
    start = f"Vergleich mit {os.path.basename(other)} – "
    win = frame_named(app, start)
    if not checksatellite(app, editor, win, f"{start}{file} – Quorvel", pyatspi.ROLE_FRAME):
        return
    key("g", ALT)
    dialog = wait(lambda: dialog_of(app))
    if dialog is None or dialog.name != "Gemeinsamer Stand":
        fail(f"der Dialog heißt {dialog.name if dialog else None!r}, nicht „Gemeinsamer Stand“")
        return
    type_text(base)
    key("Return")
    wait(lambda: not dialog_of(app))
    time.sleep(0.5)
    key("Home")
    # The choice's box lies over the list, no child of it to the bus: its focus event says it.
    choice = lambda heard: [name for kind, role, name, on in heard if role == pyatspi.ROLE_COMBO_BOX and on]
    opened = choice(listen(["object:state-changed:focused"], lambda: key("F2")))
    if "Stand: ADMIRAL, Gewicht" not in opened:
        grid = table_of(win).queryTable()
        fail(f"F2 öffnet die Wahl nicht, Fokus auf {opened}; erste Zeile: "
             f"{[grid.getAccessibleAt(0, c).name for c in range(grid.nColumns)]}")
        return
    print("F2: Fokus auf", opened[-1])
    key("Escape")
    time.sleep(0.5)
    if not window(app, start):
        fail("Escape in der Wahl schließt den ganzen Vergleich")
        return
    if "Stand: ADMIRAL, Gewicht" not in choice(listen(["object:state-changed:focused"], lambda: key("space"))):
        fail("die Leertaste öffnet die Wahl nicht")
    key("Right")
    weight = next(n for n in walk(editor) if n.getRole() == pyatspi.ROLE_TEXT and n.name == "Gewicht")
    if not wait(lambda: weight.queryText().getText(0, -1) == "1800.0", 5):
        fail(f"Rechts in der Wahl übernimmt „dort“ nicht: {weight.queryText().getText(0, -1)!r}")
    else:
        print("Leertaste, Rechts: Gewicht", weight.queryText().getText(0, -1))
    time.sleep(0.3)
    closes(app, editor, start, "den Vergleich")


def findings(app, editor, file):
    key("d", ALT)
    time.sleep(0.5)
    key("p")
    win = frame_named(app, "Prüfen – ")
    if checksatellite(app, editor, win, f"Prüfen – {file} – Quorvel", pyatspi.ROLE_DIALOG):
        closes(app, editor, "Prüfen – ", "die Befunde")


def announcements(app, editor):
    # A value out of range while typing, the vehicle chosen by Enter, a Save and an undo step:
    # each a notification that shows, named by its words.
    speed = next(n for n in walk(editor) if n.getRole() == pyatspi.ROLE_TEXT and n.name == "Verlust")
    cars = next(n for n in walk(editor) if n.getRole() == pyatspi.ROLE_COMBO_BOX and n.name == "Fahrzeug")

    def typed(box, keys):
        def act():
            box.queryComponent().grabFocus()
            time.sleep(0.3)
            key("a", CONTROL)
            type_text(keys)
        return act

    steps = [
        ("Verlust: Außerhalb des Bereichs", typed(speed, "9")),
        ("Fahrzeug SANDKING", lambda: (typed(cars, "sandking")(), key("Return"))),
        ("gespeichert.", lambda: key("s", CONTROL)),
        ("Rückgängig: Verlust von ADMIRAL", lambda: key("z", CONTROL)),
    ]
    for words, act in steps:
        # As Orca does: the name-change events keep the names it reads up to date.
        heard = listen(["object:state-changed:showing", "object:property-change:accessible-name"], act, 1.5)
        said = [name for kind, role, name, on in heard
                if role == pyatspi.ROLE_NOTIFICATION and on and kind.startswith("object:state-changed")]
        if not any(words in s for s in said):
            fail(f"nicht gemeldet: {words!r}, gemeldet: {said}")
        else:
            print("gemeldet:", said[-1])


def main():
    program, cfg = sys.argv[1], sys.argv[2]
    folder = os.path.dirname(cfg)
    with open(cfg, encoding="latin-1") as f:
        text = f.read()
    ids = [line.split()[0] for line in text.splitlines() if line and line[0].isalpha()]
    base = os.path.join(folder, "base.cfg")
    other = os.path.join(folder, "other.cfg")
    for path, content in ((base, text), (other, withmass(text, "ADMIRAL", "1800.0")),
                          (cfg, withmass(text, "ADMIRAL", "1700.0"))):
        with open(path, "w", encoding="latin-1") as f:
            f.write(content)
    wm = subprocess.Popen(["metacity", "--replace"], stderr=subprocess.DEVNULL)
    time.sleep(2)  # the window manager is up before the window maps
    child = subprocess.Popen([program, "-style", "fusion", cfg])
    try:
        app = wait(lambda: app_named("quorvel"), 30)
        editor = app and wait(lambda: window(app, "Quorvel - "))
        if not editor:
            fail("das Programm erscheint nicht auf dem Bus")
            return
        if not wait(lambda: active(editor), 10):
            fail("der Editor ist beim Start nicht aktiv")
        file = os.path.basename(cfg)
        table(app, editor, file, ids)
        comparison(app, editor, file, other, base)
        findings(app, editor, file)
        announcements(app, editor)
        if editor.name is None:
            fail("das Programm antwortet nicht mehr")
    finally:
        child.kill()
        child.wait()
        wm.terminate()
        wm.wait()


main()
sys.exit(1 if failures else 0)
