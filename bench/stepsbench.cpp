// Steps over many cells and typing with every window open: "Alle übernehmen" of a comparison
// and its undo and redo with the table open, a paste of 10000 cells in the table and its undo,
// and one key typed into the form with the table, the comparison and the findings open.
#include "windowbench.h"

#include "editor/compare/comparewindow.h"
#include "editor/table/tablewindow.h"
#include "editor/window/gui.h"
#include "handling/load.h"
#include "handling/save.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include <memory>

namespace bench {

namespace {

// Members are destroyed in reverse order, so the window goes first, while dialogs and messages
// still exist.
struct windows {
    toolkit::dialogscript dialogs;
    toolkit::messagerecorder messages;
    std::unique_ptr<editor::gui> window = std::make_unique<editor::gui>();

    explicit windows(const QString& path) {
        window->openpath(path);
        window->show();
        settle(100);
    }
    QAction* action(const char* name) const { return window->findChild<QAction*>(QLatin1String(name)); }
    // The table in the file's order, whatever order an earlier run left in the settings.
    QTableView* opentable() {
        action("menutable")->trigger();
        settle(100);
        QTableView* view = window->findChild<editor::tablewindow*>()->view();
        view->sortByColumn(-1, Qt::AscendingOrder);
        return view;
    }
    editor::comparewindow* opencompare(const QString& other) {
        // The answer has to be in place before the trigger, since the action asks for the other
        // file. The result is null if no comparison window came up.
        dialogs.answer(other);
        action("menucompare")->trigger();
        settle(100);
        return window->findChild<editor::comparewindow*>();
    }
    void opencheck() {
        action("menucheck")->trigger();
        settle(100);
    }
    // The action and everything it left for the event loop, painted.
    static void done() {
        QCoreApplication::processEvents();
        // A second pass takes the events that handlers posted during the first, so that they count
        // towards the timed step.
        QCoreApplication::processEvents();
        painted();
    }
};

} // namespace

// Writes to `to` a copy of the file in which about a tenth of the cells have a "9" appended, and
// returns `to`, or an empty string on failure. Column 1, the identifier, stays as it is. The
// choice is a hash of row and column, so each run changes the same cells: row 1, column 11 hashes
// to 12680, a multiple of ten, and changes, while column 2 gives 41365 and stays.
QString differentcopy(const QString& path, const QString& to) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = in.readAll();
    handling::handlingdata other;
    if (!handling::loadbytes(other, std::string_view(bytes.constData(), size_t(bytes.size()))))
        return {};
    // One field in ten, spread evenly.
    for (int row = 1; row <= other.carcount(); ++row)
        for (int column = 2; column <= handling::fieldcount; ++column)
            if (((static_cast<unsigned>(row * 33 + column) * 2654435761u) >> 16) % 10 == 0)
                other.setcell(row, column, std::string(other.cell(row, column)) + "9");
    handling::rebuildlines(other);
    const std::string out = handling::filebytes(other);
    QFile file(to);
    if (!file.open(QIODevice::WriteOnly) || file.write(out.data(), qint64(out.size())) != qint64(out.size()))
        return {};
    return to;
}

// Each round clicks, undoes, redoes and undoes again, with the first three timed apart. An empty
// result means that the comparison didn't open or a round failed its check.
manysteps takeall(const QString& path, const QString& other, int rounds) {
    windows w(path);
    w.opentable();
    editor::comparewindow* compare = w.opencompare(other);
    if (!compare)
        return {};
    auto* all = compare->findChild<QPushButton*>(QStringLiteral("comparetakeall"));
    manysteps taken;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        clock.start();
        all->click();
        windows::done();
        taken.step.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        const int steps = w.window->undostack()->index();
        clock.start();
        w.action("menuundo")->trigger();
        windows::done();
        taken.undo.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.start();
        w.action("menuredo")->trigger();
        windows::done();
        taken.redo.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        // Not timed: it brings the differences back, so that the next round's click has the same
        // work to do.
        w.action("menuundo")->trigger();
        windows::done();
        // With the index at 0 before the click, steps is 1 and the last undo must leave 0. A click
        // that made no step on an empty stack leaves steps at 0 and fails.
        if (steps < 1 || w.window->undostack()->index() != steps - 1 || !w.messages.texts().isEmpty())
            return {};
    }
    return taken;
}

manysteps paste(const QString& path, int rounds) {
    windows w(path);
    QTableView* view = w.opentable();
    // 1000 rows of 10 numeric columns, from the middle on.
    const int top = view->model()->rowCount() / 2;
    QString block;
    // Values run from 1 to 7, shifted by one in each row: the first row is 1 2 3 4 5 6 7 1 2 3,
    // the second starts at 2. Tabs part the cells and a newline ends each row.
    for (int r = 0; r < 1000; ++r)
        for (int c = 0; c < 10; ++c)
            block += QString::number(1 + (r + c) % 7) + (c < 9 ? QLatin1Char('\t') : QLatin1Char('\n'));
    manysteps taken;
    QElapsedTimer clock;
    for (int i = 0; i < rounds; ++i) {
        QApplication::clipboard()->setText(block);
        view->selectionModel()->select(
            QItemSelection(view->model()->index(top, 1), view->model()->index(top, 1)),
            QItemSelectionModel::ClearAndSelect);
        // NoUpdate moves the current cell without touching the selection just made, so both name
        // the one cell where the block starts.
        view->selectionModel()->setCurrentIndex(view->model()->index(top, 1), QItemSelectionModel::NoUpdate);
        windows::done();
        const int steps = w.window->undostack()->index();
        clock.start();
        w.action("tablepaste")->trigger();
        windows::done();
        taken.step.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        clock.start();
        w.action("menuundo")->trigger();
        windows::done();
        taken.undo.ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        // An undone step stays on the stack for redo, so the index must be back at steps while the
        // count is steps + 1. This also proves that the 10000 cells went in as a single step: from
        // 0, the paste gives index 1 and the undo index 0 with count 1. The next paste drops the
        // undone step, so the same check holds in every round.
        if (w.window->undostack()->index() != steps || w.window->undostack()->count() != steps + 1 ||
            !w.messages.texts().isEmpty())
            return {};
    }
    return taken;
}

times keytyped(const QString& path, const QString& other, bool open, int rounds, int pause) {
    windows w(path);
    if (open) {
        w.opentable();
        w.opencompare(other);
        w.opencheck();
    }
    w.window->showcar(w.window->table().carcount() / 2);
    auto* mass = w.window->findChild<QLineEdit*>(QStringLiteral("Text(2)"));
    if (!activate(w.window.get(), mass))
        return {};
    // Puts the cursor behind the text with nothing selected, so a key adds or removes one
    // character instead of replacing a selection.
    mass->end(false);
    return measure(
        rounds,
        [&](int round) {
            // Even rounds type a 5 and odd rounds delete it, as in 1650.0, 1650.05, 1650.0, so the
            // text doesn't grow with the rounds. The key goes to whatever has the focus, which is
            // why activate() must succeed first.
            QTest::keyClick(QApplication::focusWidget(), round % 2 ? Qt::Key_Backspace : Qt::Key_5);
            windows::done();
        },
        [&] {
            if (pause > 0)
                settle(pause);
        });
}

} // namespace bench
