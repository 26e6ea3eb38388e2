// The comparison window on the 200,000-line file against a copy with 10 % of its fields
// different: "Vergleichen mit…" until the list stands, and one value taken over until the list
// has followed, each with the window shown.
#include "guibench.h"

#include "editor/compare/comparewindow.h"
#include "editor/window/gui.h"
#include "handling/load.h"
#include "handling/save.h"
#include "tests/support/recorders.h"
#include "toolkit/toolkit.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QUndoStack>

namespace bench {

// Built on the first call and kept in a static, so later calls return the same path without
// loading or writing again. If the big file does not load, the path is empty, and that result is
// kept too.
QString otherfile() {
    static const QString path = [] {
        nullview view;
        handling::handlingdata other;
        if (!handling::loadfile(other, bigfile(), view))
            return QString();
        // Column 1 is left alone. For the rest, a multiplicative hash of the position, wrapping at
        // 32 bits, picks about one field in ten, scattered but the same on every run: row * 33 +
        // column = 44 gives 12680 after the shift and is changed, 35 gives 41365 and is not. The
        // appended digit turns 1.5 into 1.59.
        for (int row = 1; row <= other.carcount(); ++row)
            for (int column = 2; column <= handling::fieldcount; ++column)
                if (((static_cast<unsigned>(row * 33 + column) * 2654435761u) >> 16) % 10 == 0)
                    other.setcell(row, column, std::string(other.cell(row, column)) + "9");
        handling::rebuildlines(other);
        const std::string bytes = handling::filebytes(other);
        return writework(QStringLiteral("other.cfg"), QByteArray(bytes.data(), qsizetype(bytes.size())));
    }();
    return path;
}

namespace {

// Opens the big file once in its constructor, outside the timed loops. Each dialog's answer is
// queued before the action that asks for it is triggered.
struct comparing {
    editor::gui window;
    toolkit::dialogscript dialogs;
    toolkit::messagerecorder messages;
    comparing() {
        dialogs.answer(bigfile());
        window.findChild<QAction*>(QStringLiteral("menuopen"))->trigger();
        window.show();
    }
    // Null if the action made no comparison window, so callers check the result.
    editor::comparewindow* compare() {
        dialogs.answer(otherfile());
        window.findChild<QAction*>(QStringLiteral("menucompare"))->trigger();
        auto* c = window.findChild<editor::comparewindow*>();
        QCoreApplication::processEvents();
        return c;
    }
};

} // namespace

void comparelist(benchmark::State& state) {
    comparing w;
    editor::comparewindow* c = nullptr;
    for (auto _ : state)
        c = w.compare();
    if (!c || c->list()->model()->rowCount() < 100000 || !w.messages.texts().isEmpty())
        state.SkipWithError("the comparison was not listed");
}

// Each round takes over the first listed difference and then undoes it untimed, so every round
// starts from the same list.
void comparetake(benchmark::State& state) {
    comparing w;
    editor::comparewindow* c = w.compare();
    if (!c) {
        state.SkipWithError("no comparison window");
        return;
    }
    QTableView* list = c->list();
    auto* take = c->findChild<QPushButton*>(QStringLiteral("comparetake"));
    const int before = list->model()->rowCount();
    for (auto _ : state) {
        // Replaces any earlier selection, so exactly one row is taken over.
        list->selectionModel()->select(list->model()->index(0, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        take->click();
        QCoreApplication::processEvents();
        state.PauseTiming();
        w.window.undostack()->undo();
        // The undo's follow comes once the pause after the last one has passed.
        while (c->behind())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
    }
    // The last round also ended with an undo, so the row count must be back at its starting value.
    if (list->model()->rowCount() != before)
        state.SkipWithError("the list did not follow");
}

} // namespace bench
