#pragma once

class QMainWindow;
class QUndoStack;

namespace editor {

class recentmenu;

// The editor window's menu bar, built from the menu table: each item named as its row, with the
// platform's keys; the recent files stand before Beenden, and Bearbeiten walks steps, naming the
// step each item would take, and holds Spalten ausrichten. The window binds the items' handlers by their
// names. Returns the recent files' menu.
recentmenu* buildmenubar(QMainWindow& window, QUndoStack& steps);

} // namespace editor
