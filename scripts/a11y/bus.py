"""What the checks share: keys through the X server, waiting, and finding windows and the focus
on the accessibility bus."""
import time

import pyatspi

CONTROL, SHIFT, ALT = 37, 50, 64  # the X server's keycodes of the left modifiers
KEYS = {"Tab": 0xFF09, "Up": 0xFF52, "Home": 0xFF50, "End": 0xFF57, "Delete": 0xFFFF, "Return": 0xFF0D, "Escape": 0xFF1B,
        "Down": 0xFF54, "Right": 0xFF53, "Left": 0xFF51, "F2": 0xFFBF, "F10": 0xFFC7, "space": 0x20}

failures = []


def fail(text):
    failures.append(text)
    print("FEHLER: " + text)


def describe(app):
    node = focused(app)
    return f"{node.getRoleName()}:{node.name}" if node else "-"


def key(name, *modifiers):
    for m in modifiers:
        pyatspi.Registry.generateKeyboardEvent(m, None, pyatspi.KEY_PRESS)
    keysym = KEYS.get(name, ord(name) if len(name) == 1 else 0)
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    for m in reversed(modifiers):
        pyatspi.Registry.generateKeyboardEvent(m, None, pyatspi.KEY_RELEASE)
    time.sleep(0.15)


def type_text(text):
    for c in text:
        key(c)


def wait(what, seconds=10):
    end = time.time() + seconds
    while time.time() < end:
        found = what()
        if found:
            return found
        time.sleep(0.2)
    return None


def app_named(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name.lower() == name:
            return app
    return None


def window(app, starts):
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        if w is not None and w.name.startswith(starts) and w.getState().contains(pyatspi.STATE_SHOWING):
            return w
    return None


def dialog_of(app):
    for i in range(app.childCount):
        w = app.getChildAtIndex(i)
        # A message box is an alert.
        if (w is not None and w.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
                and w.getState().contains(pyatspi.STATE_SHOWING)):
            return w
    return None


def focused(app):
    # The innermost object with the focus: an entry of a list rather than the list.
    found = None
    for i in range(app.childCount):
        stack = [app.getChildAtIndex(i)]
        while stack:
            node = stack.pop()
            if node is None:
                continue
            states = node.getState()
            if not states.contains(pyatspi.STATE_SHOWING):
                continue
            if states.contains(pyatspi.STATE_FOCUSED):
                found = node
            stack.extend(node.getChildAtIndex(j) for j in range(node.childCount))
    return found


def activate(node):
    # There is no window manager to activate the window when it comes back to the front, as
    # one does: a click on its empty bottom right corner, which holds no control.
    x, y, w, h = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(x + w - 3, y + h - 3, pyatspi.MOUSE_B1C)
    time.sleep(0.3)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


BOUNDARIES = [pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
              pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END,
              pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END]


def askboundaries(window, title):
    # Every boundary at, before and after every offset of every text, the end included, as a
    # screen reader asks on End and Ctrl+arrows: a program that hangs stops answering the bus.
    asked = 0
    for node in walk(window):
        try:
            text = node.queryText()
        except NotImplementedError:
            continue
        size = text.characterCount
        if size > 200:  # a long text: its start and end are enough
            offsets = list(range(0, 20)) + list(range(size - 20, size + 1))
        else:
            offsets = range(0, size + 1)
        for offset in offsets:
            for b in BOUNDARIES:
                for ask in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
                    piece, start, end = ask(offset, b)
                    if not (0 <= start <= end <= size):
                        fail(f"{title}: {node.name} gibt {start}..{end} bei {offset}")
                        return
        asked += 1
    if window.name is None or window.getRoleName() is None:
        fail(f"{title}: antwortet nicht mehr")
    print(f"{title}: {asked} Texte an jeder Stelle gefragt")
