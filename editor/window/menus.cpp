/*
 * Turns the rows of the menu table into the menu bar, with the recent files and an edit menu
 * added. The rows' names become object names, through which shortcuts are set here and gui
 * connects its handlers, so the bar must be built before anything is bound. The undo and redo
 * items follow the stack's signals; walkstep takes a step and announces it.
 */
#include "editor/window/menus.h"

#include "editor/document/document.h"
#include "editor/document/layout.h"
#include "editor/settings/recent.h"
#include "editor/words/messages.h"
#include "toolkit/accessible.h"
#include "toolkit/style.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QUndoStack>

#include <cstring>

namespace editor {

namespace {

using namespace layout;

void buildeditmenu(QMainWindow& window, QUndoStack& steps) {
    auto* menu = new QMenu(QStringLiteral("&Bearbeiten"), &window);
    menu->setObjectName(QStringLiteral("menuedit"));
    // The edit menu goes in front of menuview, so the table's menus must exist by now; findChild
    // would give null otherwise.
    window.menuBar()->insertMenu(window.findChild<QMenu*>(QStringLiteral("menuview"))->menuAction(), menu);
    const auto item = [&](const char* name, const QString& caption, QKeySequence::StandardKey key) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        // The stack signals changes alone, so the items start out in the state of an empty stack.
        action->setEnabled(false);
        return action;
    };
    const QString undocaption = QStringLiteral("&Rückgängig"), redocaption = QStringLiteral("&Wiederholen");
    QAction* const undoitem = item("menuundo", undocaption, QKeySequence::Undo);
    QAction* const redoitem = item("menuredo", redocaption, QKeySequence::Redo);
    QObject::connect(&steps, &QUndoStack::canUndoChanged, undoitem, &QAction::setEnabled);
    QObject::connect(&steps, &QUndoStack::canRedoChanged, redoitem, &QAction::setEnabled);
    // A step "A&B" makes the undo caption "&Rückgängig: A&&B"; with no step left the bare caption
    // comes back.
    const auto named = [](const QString& caption, const QString& step) {
        // An identifier is text: its "&" marks no access key.
        return step.isEmpty() ? caption
                              : caption + QStringLiteral(": ") +
                                    QString(step).replace(QLatin1Char('&'), QStringLiteral("&&"));
    };
    // Captured by value, as the captions and named are locals that are gone when the signal comes.
    QObject::connect(&steps, &QUndoStack::undoTextChanged, undoitem,
                     [=](const QString& step) { undoitem->setText(named(undocaption, step)); });
    QObject::connect(&steps, &QUndoStack::redoTextChanged, redoitem,
                     [=](const QString& step) { redoitem->setText(named(redocaption, step)); });
    // The writer's fixed layout for every vehicle line, for those who want tidy columns.
    menu->addSeparator();
    menu->addAction(QStringLiteral("Spalten &ausrichten"))->setObjectName(QStringLiteral("menualign"));
}

} // namespace

recentmenu* buildmenubar(QMainWindow& window, QUndoStack& steps) {
    // Before the menu bar, which asks the style for its extension button's icon as it is made.
    toolkit::deferextensionicon();
    QMenu* menu = nullptr;
    recentmenu* recent = nullptr;
    for (const menurow& row : menutable) {
        // Such a row starts a top-level menu, and the rows after it fill that one until the next;
        // the first row must be one, as menu is null before it.
        if (!row.menu) {
            menu = window.menuBar()->addMenu(QString::fromUtf8(row.caption));
            menu->setObjectName(QLatin1String(row.name));
            continue;
        }
        // Without a row of this name recent would stay null, and gui connects to the result at
        // once.
        if (std::strcmp(row.name, quititem) == 0) {
            menu->addSeparator();
            recent = new recentmenu(menu);
            menu->addMenu(recent);
            menu->addSeparator();
        }
        QAction* item = menu->addAction(QString::fromUtf8(row.caption));
        item->setObjectName(QLatin1String(row.name));
    }

    // The platform's keys; where its scheme has none for a command (the offscreen and some
    // Windows-like schemes lack Save As and Quit), the usual ones of Linux desktops.
    struct keyrow {
        const char* name;
        QKeySequence::StandardKey key;
        QKeySequence fallback;
    };
    const keyrow keys[] = {
        {"menuopen", QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"menusave", QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"menusaveas", QKeySequence::SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {quititem, QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"menuzoomin", QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Plus)},
        {"menuzoomout", QKeySequence::ZoomOut, QKeySequence(Qt::CTRL | Qt::Key_Minus)},
        {"menuzoomreset", QKeySequence::UnknownKey, QKeySequence(Qt::CTRL | Qt::Key_0)},
        {"menutable", QKeySequence::UnknownKey, QKeySequence(Qt::CTRL | Qt::Key_T)},
        {"menutablekinds", QKeySequence::UnknownKey, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
    };
    for (const keyrow& row : keys) {
        // UnknownKey has no bindings, so menutable falls back to Ctrl+T. A list from the platform
        // is kept whole, so one action may get several shortcuts.
        QList<QKeySequence> sequences = QKeySequence::keyBindings(row.key);
        if (sequences.isEmpty())
            sequences = {row.fallback};
        window.findChild<QAction*>(QLatin1String(row.name))->setShortcuts(sequences);
    }
    buildeditmenu(window, steps);
    return recent;
}

void walkstep(document& doc, QWidget* window, bool undo) {
    // Read before the step, because the stack's text moves on with it: after steps A and B, an
    // undo takes back B and undoText then names A.
    const QString step = undo ? doc.undostack()->undoText() : doc.undostack()->redoText();
    if (undo)
        doc.undo();
    else
        doc.redo();
    toolkit::announce(window, stepmessage(undo, step));
}

} // namespace editor
