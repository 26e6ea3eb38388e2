"""Uses the running program with the keyboard alone, keys sent through the X server as a user
types them: open a file, choose a vehicle by typing its name, change a number, a code, ABS and
three flags, undo and redo, look at the changes, save, read About, quit. Then reads the file."""
import subprocess
import sys
import time

from bus import (ALT, CONTROL, SHIFT, activate, app_named, describe, dialog_of, fail, failures, focused, key,
                 type_text, wait, window)


def main():
    program, cfg = sys.argv[1], sys.argv[2]
    child = subprocess.Popen([program])
    try:
        app = wait(lambda: app_named("quorvel"), 30)
        dialog = app and wait(lambda: dialog_of(app))
        if not dialog:
            fail("kein Öffnen-Dialog beim Start")
            return
        type_text(cfg)
        key("Return")
        editor = wait(lambda: window(app, "Quorvel - "))
        if not editor:
            fail("die Datei wurde nicht geöffnet")
            return
        activate(editor)
        # The vehicle list has the focus: its list opened, the name typed, Enter chooses it.
        key("Down", ALT)
        type_text("STINGER")
        if describe(app) != "list item:STINGER":
            fail(f"in der offenen Liste steht der Fokus auf {describe(app)}, nicht auf STINGER")
        key("Return")
        key("Tab")
        key("Tab")  # Höchstgeschwindigkeit
        key("a", CONTROL)
        type_text("190.0")
        key("Tab")
        key("Tab")  # Antriebsräder
        key("a", CONTROL)
        type_text("R")
        for _ in range(9):  # through Motorart and Verschiedenes, Tempo-Verlust, to ABS
            key("Tab")
        name = focused(app).name if focused(app) else ""
        if name != "ABS":
            fail(f"nach neun Tabs steht der Fokus auf {name!r}, nicht auf ABS")
        key("space")
        for _ in range(21):
            key("Tab")
        name = focused(app).name if focused(app) else ""
        if name != "1G_BOOST":
            fail(f"der Fokus steht auf {name!r}, nicht auf 1G_BOOST")
        key("space")
        key("Down")
        key("space")  # 2G_BOOST
        key("Right")
        key("space")  # DBL_EXHAUST
        key("z", CONTROL)
        key("z", CONTROL, SHIFT)
        key("d", ALT)
        time.sleep(0.5)  # the menu opens
        key("a")  # Änderungen anzeigen
        preview = wait(lambda: window(app, "Änderungen – "))
        if not preview:
            fail("das Fenster der Änderungen erscheint nicht mit seinem Titel")
        else:
            print("Vorschau:", preview.name)
            key("Escape")
            wait(lambda: not window(app, "Änderungen – "))
        activate(editor)
        key("s", CONTROL)
        key("i", ALT)
        time.sleep(0.5)
        key("Return")
        about = wait(lambda: window(app, "Über Quorvel"))
        if not about:
            fail("About erscheint nicht")
        else:
            key("Return")
            wait(lambda: not window(app, "Über Quorvel"))
        activate(editor)
        key("q", CONTROL)
        try:
            code = child.wait(10)
        except subprocess.TimeoutExpired:
            fail("das Programm endet nicht mit Strg+Q")
            return
        if code != 0:
            fail(f"Exit-Code {code}")
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()

    with open(cfg, encoding="latin-1") as f:
        stinger = next(line for line in f if line.startswith("STINGER")).split()
    got = (stinger[13], stinger[15], stinger[19], stinger[30])
    want = ("190.0", "R", "0", "2903")
    if got != want:
        fail(f"STINGER gespeichert mit {got}, erwartet {want}")
    else:
        print("STINGER gespeichert:", " ".join(stinger))


main()
sys.exit(1 if failures else 0)
