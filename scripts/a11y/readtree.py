"""Reads the running program's windows through the accessibility bus, as a screen reader does:
every focusable control has a name unique in its window and a role, text boxes are labelled by
their labels and the labels label them back, their whole value is the line at the caret, and a
value typed out of range is announced with its words; the table names its choice of values and
the cells of a bike line by their column and vehicle."""
import subprocess
import sys
import time

import pyatspi
from bus import ALT, CONTROL, activate, app_named, askboundaries, dialog_of, fail, failures, key, wait, walk, window
from gi.repository import GLib


def targets(node, relation):
    for r in node.getRelationSet():
        if r.getRelationType() == relation:
            for i in range(r.getNTargets()):
                yield r.getTarget(i)


def walkcontrols(node):
    # The entries of a combo box's list are its choices, not controls of the window.
    yield node
    if node.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX):
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walkcontrols(child)


def focusable(window):
    for node in walkcontrols(window):
        states = node.getState()
        if states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING):
            # The text field of a combo box speaks for the box.
            yield node


def checkwindow(window, title):
    askboundaries(window, title)
    if window.name != title:
        fail(f"Fenster heißt {window.name!r}, erwartet {title!r}")
    names = {}
    for node in focusable(window):
        role = node.getRoleName()
        if not node.name:
            fail(f"{title}: {role} ohne Namen")
            continue
        parent = node.parent
        if parent is not None and parent.getRole() == pyatspi.ROLE_COMBO_BOX:
            continue
        names.setdefault(node.name, []).append(role)
        if node.getRole() == pyatspi.ROLE_TEXT and not node.getState().contains(pyatspi.STATE_MULTI_LINE):
            if parent is None or not parent.name or parent.getRole() == pyatspi.ROLE_FRAME:
                fail(f"{title}: {node.name} steht in keinem Rahmen")
            labels = list(targets(node, pyatspi.RELATION_LABELLED_BY))
            if not labels:
                fail(f"{title}: {node.name} ohne Beschriftung")
            back = [l for l in labels if any(t == node for t in targets(l, pyatspi.RELATION_LABEL_FOR))]
            if labels and not back and node.name != "Eigenschaften":
                fail(f"{title}: die Beschriftung von {node.name} verweist nicht zurück")
            text = node.queryText()
            whole = text.getText(0, -1)
            line = text.getTextAtOffset(text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)[0]
            if line != whole:
                fail(f"{title}: {node.name} liest {line!r} statt {whole!r}")
    for name, roles in names.items():
        if len(roles) > 1:
            fail(f"{title}: der Name {name!r} steht {len(roles)} mal")
    print(f"{title}: {sum(len(r) for r in names.values())} Bedienelemente")
    for name, roles in sorted(names.items()):
        print(f"  {roles[0]:<12} {name}")
    return names


def click(node):
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(x + w // 2, y + h // 2, pyatspi.MOUSE_ABS)
    pyatspi.Registry.generateMouseEvent(x + w // 2, y + h // 2, pyatspi.MOUSE_B1C)
    time.sleep(0.3)


def frames(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount) if app.getChildAtIndex(i) is not None]


def byname(window, name, role):
    for node in walk(window):
        if node.name == name and node.getRole() == role:
            return node
    return None


def main():
    program, cfg = sys.argv[1], sys.argv[2]
    child = subprocess.Popen([program, "-style", "fusion", cfg])
    try:
        app = wait(lambda: app_named("quorvel"), 30)
        if app is None:
            fail("das Programm erscheint nicht auf dem Bus")
            return
        time.sleep(1)
        editor = next(w for w in frames(app) if w.name.startswith("Quorvel - "))
        checkwindow(editor, editor.name)

        # A value typed out of range, for the changes window and, at the end, its announcement.
        box = byname(editor, "Verlust", pyatspi.ROLE_TEXT)
        click(box)
        key("Home")
        key("9")

        # The watercraft and About windows, opened as the keyboard would press their controls.
        byname(editor, "Wasserfahrzeug-Info", pyatspi.ROLE_PUSH_BUTTON).queryAction().doAction(0)
        time.sleep(1)
        tip = next((w for w in frames(app) if w.name == "Wasserfahrzeug-Info"), None)
        if tip is None or tip.getRole() != pyatspi.ROLE_DIALOG:
            fail("das Wasserfahrzeug-Fenster ist kein Dialog")
        else:
            checkwindow(tip, "Wasserfahrzeug-Info")
            key("Escape")
            if not wait(lambda: not window(app, "Wasserfahrzeug-Info")):
                fail("Escape schließt das Wasserfahrzeug-Fenster nicht")
        about = byname(editor, "Über…", pyatspi.ROLE_MENU_ITEM)
        about.queryAction().doAction(0)
        time.sleep(1)
        dialog = next((w for w in frames(app) if w.name == "Über Quorvel"), None)
        if dialog is None or dialog.getRole() != pyatspi.ROLE_DIALOG:
            fail("das Fenster Über Quorvel ist kein Dialog")
        else:
            checkwindow(dialog, "Über Quorvel")
            if byname(dialog, "Programmsymbol von Quorvel", pyatspi.ROLE_IMAGE) is None:
                fail("das Bild im Fenster Über Quorvel hat keinen Namen")
            key("Escape")
            wait(lambda: not window(app, "Über Quorvel"))

        # The changes window, by the keys of the Datei menu, and the question before quitting.
        activate(editor)
        key("d", ALT)
        time.sleep(0.5)  # the menu opens

        key("a")
        preview = wait(lambda: window(app, "Änderungen – "))
        if preview is None:
            fail("das Fenster der Änderungen erscheint nicht mit dem Titel „Änderungen – …“")
        else:
            checkwindow(preview, preview.name)
            text = next((n for n in walk(preview) if n.getRole() == pyatspi.ROLE_TEXT), None)
            lines = text.queryText().getText(0, -1).splitlines() if text else []
            if not any(l.startswith("Geändert: Verlust von 0.82 auf 90.82") for l in lines):
                fail(f"die Änderung steht nicht in Worten im Fenster: {lines}")
            key("Escape")
            wait(lambda: not window(app, "Änderungen – "))
        activate(editor)
        key("q", CONTROL)
        question = wait(lambda: dialog_of(app))
        if question is None:
            fail("keine Frage vor dem Beenden")
        else:
            names = checkwindow(question, question.name)
            for button in ("Speichern", "Verwerfen", "Abbrechen"):
                if button not in names:
                    fail(f"die Frage hat keinen Knopf {button}")
            key("Escape")
            wait(lambda: not dialog_of(app))

        # A value typed out of range is announced with its words: back in the range, then out.
        activate(editor)
        heard = []
        pyatspi.Registry.registerEventListener(lambda e: heard.append(str(e.any_data)), "object:text-changed:insert")
        click(box)
        key("Home")
        key("Delete")
        key("9")
        GLib.timeout_add(1500, pyatspi.Registry.stop)
        pyatspi.Registry.start()
        if not any("Außerhalb des Bereichs" in h for h in heard):
            fail(f"kein Ereignis mit „Außerhalb des Bereichs“, gehört: {heard}")
        else:
            print("Außerhalb des Bereichs: als Text-Ereignis gehört:", [h for h in heard if "Bereich" in h])

        # Last, as the table may cover the editor: its choice of values, and a bike line's cells
        # named by their column and vehicle.
        activate(editor)
        key("t", CONTROL)
        table = wait(lambda: window(app, "Alle Fahrzeuge"))
        if table is None:
            fail("Strg+T öffnet die Tabelle aller Fahrzeuge nicht")
        elif not any(
            t.name == "Werte:"
            for n in walk(table)
            if n.getRole() == pyatspi.ROLE_COMBO_BOX
            for t in targets(n, pyatspi.RELATION_LABELLED_BY)
        ):
            # On Linux a combo box says its label by relation, its current text as its name.
            fail("die Tabelle hat keine Auswahl, die „Werte:“ beschriftet")
        else:
            key("w", ALT)
            key("Down")  # Motorräder
            time.sleep(0.5)
            cell = "Schwerpunkt vorgebeugt, BIKE: 0.1"
            if not wait(lambda: byname(table, cell, pyatspi.ROLE_TABLE_CELL)):
                names = [n.name for n in walk(table) if n.getRole() == pyatspi.ROLE_TABLE_CELL][:5]
                fail(f"keine Zelle „{cell}“ in den Werten der Motorräder, gelesen: {names}")
    finally:
        child.kill()
        child.wait()


main()
sys.exit(1 if failures else 0)
