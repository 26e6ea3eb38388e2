#pragma once

class QMainWindow;
class QUndoStack;
class QWidget;

namespace editor {

class document;
class recentmenu;

// The editor window's menu bar, built from the menu table: each item named as its row, with the
// platform's keys; the recent files stand before Beenden, and Bearbeiten follows steps, naming the
// step each item would take, and holds Spalten ausrichten. The window binds the items' handlers by
// their names, undo and redo too. Returns the recent files' menu.
recentmenu* buildmenubar(QMainWindow& window, QUndoStack& steps);
// Undoes (undo) or redoes the document's next step as Bearbeiten does, and says the step by its
// name to screen readers in window: "Rückgängig: Gewicht von ADMIRAL".
void walkstep(document& doc, QWidget* window, bool undo);

} // namespace editor
