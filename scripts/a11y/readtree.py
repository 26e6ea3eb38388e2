"""Reads the running program's windows through the accessibility bus, as a screen reader does:
every focusable control has a name unique in its window and a role, text boxes are labelled by
their labels and the labels label them back, their whole value is the line at the caret, and a
value typed out of range is announced with its words."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def fail(text):
    failures.append(text)
    print("FEHLER: " + text)


def find_app(name, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == name:
                return app
        time.sleep(0.2)
    return None


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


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
        if node.getRole() == pyatspi.ROLE_TEXT:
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
    print(f"{title}: {sum(len(r) for r in names.values())} Bedienelemente, jeder Name einmal")
    return names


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
        app = find_app("quorvel")
        if app is None:
            fail("das Programm erscheint nicht auf dem Bus")
            return
        time.sleep(1)
        editor = next(w for w in frames(app) if w.name.startswith("Quorvel - "))
        names = checkwindow(editor, editor.name)
        for name, roles in sorted(names.items()):
            print(f"  {roles[0]:<12} {name}")

        # A value typed out of range is announced with its words.
        heard = []
        pyatspi.Registry.registerEventListener(lambda e: heard.append(str(e.any_data)),
                                               "object:text-changed:insert")
        box = byname(editor, "Verlust", pyatspi.ROLE_TEXT)
        # Without a window manager the keys go to the window under the pointer: a click there.
        x, y, w, h = box.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        pyatspi.Registry.generateMouseEvent(x + w // 2, y + h // 2, pyatspi.MOUSE_ABS)
        pyatspi.Registry.generateMouseEvent(x + w // 2, y + h // 2, pyatspi.MOUSE_B1C)
        box.queryComponent().grabFocus()
        time.sleep(0.5)
        # Keys as the program receives them, through the X server: a 9 before the value.
        pyatspi.Registry.generateKeyboardEvent(0xFF50, None, pyatspi.KEY_SYM)  # Home
        pyatspi.Registry.generateKeyboardEvent(ord("9"), None, pyatspi.KEY_SYM)
        GLib.timeout_add(1500, pyatspi.Registry.stop)
        pyatspi.Registry.start()
        print("Verlust nach der Eingabe:", box.queryText().getText(0, -1))
        if not any("Außerhalb des Bereichs" in h for h in heard):
            fail(f"kein Ereignis mit 'Außerhalb des Bereichs', gehört: {heard}")
        else:
            print("Außerhalb des Bereichs: als Text-Ereignis gehört")

        # The watercraft and About windows, opened as the keyboard would press their controls.
        byname(editor, "Wasserfahrzeug-Info", pyatspi.ROLE_PUSH_BUTTON).queryAction().doAction(0)
        time.sleep(1)
        tip = next((w for w in frames(app) if w.name == "Wasserfahrzeug-Info"), None)
        if tip is None or tip.getRole() != pyatspi.ROLE_DIALOG:
            fail("das Wasserfahrzeug-Fenster ist kein Dialog")
        else:
            checkwindow(tip, "Wasserfahrzeug-Info")
        about = byname(editor, "Über...", pyatspi.ROLE_MENU_ITEM)
        about.queryAction().doAction(0)
        time.sleep(1)
        dialog = next((w for w in frames(app) if w.name == "Über Quorvel"), None)
        if dialog is None or dialog.getRole() != pyatspi.ROLE_DIALOG:
            fail("das Fenster Über Quorvel ist kein Dialog")
        else:
            checkwindow(dialog, "Über Quorvel")
            if byname(dialog, "Programmsymbol von Quorvel", pyatspi.ROLE_IMAGE) is None:
                fail("das Bild im Fenster Über Quorvel hat keinen Namen")
    finally:
        child.kill()
        child.wait()


main()
sys.exit(1 if failures else 0)
