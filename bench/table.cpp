// The table of every vehicle over the 200,000-line file: opening it through its menu item up to
// its first paint, a sort by the mass column, and a page of scrolling with its repaint; and the
// table on the boat lines of a file a tenth of whose lines are bike, boat and aircraft lines.
#include "guibench.h"

#include "editor/document/kindfields.h"
#include "editor/table/tablewindow.h"
#include "editor/window/gui.h"
#include "tests/support/reference.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace bench {

namespace {

// The editor with the file open, and the table opened from its menu when asked.
struct editorwithfile {
    toolkit::dialogscript dialogs;
    toolkit::messagerecorder messages;
    std::unique_ptr<editor::gui> window = std::make_unique<editor::gui>();

    explicit editorwithfile(const QString& path) {
        dialogs.answer(path);
        window->findChild<QAction*>(QStringLiteral("menuopen"))->trigger();
        window->show();
        settle();
    }
    editor::tablewindow* table() const {
        return window->findChild<editor::tablewindow*>(QStringLiteral("tablewindow"));
    }
    // Opens the table and paints it once.
    editor::tablewindow* opentable() {
        window->findChild<QAction*>(QStringLiteral("menutable"))->trigger();
        editor::tablewindow* shown = table();
        // Painted once the window system has shown it.
        while (shown->windowHandle() && !shown->windowHandle()->isExposed())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        shown->repaint();
        return shown;
    }
    static void settle() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

} // namespace

void tableopen(benchmark::State& state, const QString& path) {
    editorwithfile open(path);
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        editor::tablewindow* table = open.opentable();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!table || table->view()->model()->rowCount() != open.window->table().carcount()) {
            state.SkipWithError("the table did not show every vehicle");
            break;
        }
        delete table;
    }
}

namespace {

// Sorts by the column after the identifier, ascending and descending in turn; the error where
// the last sort left the rows out of order.
void sortfirstcolumn(benchmark::State& state, QTableView* view, const char* unsorted) {
    Qt::SortOrder order = Qt::AscendingOrder;
    for (auto _ : state) {
        view->sortByColumn(1, order);
        order = order == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    }
    const QAbstractItemModel* rows = view->model();
    const double first = rows->index(0, 1).data().toDouble();
    const double last = rows->index(rows->rowCount() - 1, 1).data().toDouble();
    // order is the one of the next sort; the last one went the other way.
    if (order == Qt::DescendingOrder ? first > last : first < last)
        state.SkipWithError(unsorted);
}

} // namespace

void tablesort(benchmark::State& state, const QString& path) {
    editorwithfile open(path);
    sortfirstcolumn(state, open.opentable()->view(), "the table is not sorted by mass");
}

void tablescroll(benchmark::State& state, const QString& path) {
    editorwithfile open(path);
    QTableView* view = open.opentable()->view();
    QScrollBar* bar = view->verticalScrollBar();
    QElapsedTimer clock;
    qint64 paintns = 0;
    int painted = 0;
    for (auto _ : state) {
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        clock.start();
        view->viewport()->repaint();
        paintns += clock.nsecsElapsed();
        ++painted;
    }
    state.counters["rows_per_page"] = bar->pageStep();
    state.counters["paint_ms"] = double(paintns) / 1e6 / std::max(painted, 1);
}

QString kindfile() {
    // The usual file with its comment lines, every tenth, made bike, boat and aircraft lines in
    // turn; their first values differ, for the sort.
    const char* const heads[] = {"! BIKE", "% RIO", "$ SPARROW"};
    const int values[] = {15, 14, 18};
    const QByteArray usual = generatedfile(biglinecount);
    QByteArray out;
    out.reserve(usual.size() + usual.size() / 10);
    int k = 0;
    for (const QByteArray& line : usual.split('\n')) {
        if (line.isEmpty())
            continue;
        if (!line.startsWith(';')) {
            out += line + '\n';
            continue;
        }
        const int kind = k % 3;
        out += heads[kind];
        out += ' ' + QByteArray::number((k * 7919) % 10007) + ".5";
        for (int v = 1; v < values[kind]; ++v)
            out += " 0." + QByteArray::number(v);
        out += "\r\n";
        ++k;
    }
    return writework(QStringLiteral("kinds200000.cfg"), out);
}

void tablekindopen(benchmark::State& state, const QString& path) {
    editorwithfile open(path);
    QElapsedTimer clock;
    double first = -1; // the first choice after the Open, which may find the kind lines first
    for (auto _ : state) {
        editor::tablewindow* table = open.opentable();
        auto* values = table->findChild<QComboBox*>(QStringLiteral("tablevalues"));
        // "Werte: Boote" as the user chooses it, up to the table's repaint.
        clock.start();
        values->setCurrentIndex(values->findText(QStringLiteral("Boote")));
        table->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (first < 0)
            first = double(clock.nsecsElapsed()) / 1e6;
        // Every third of the 20,000 kind lines, from the second, is a boat line.
        if (table->view()->model()->rowCount() != (biglinecount / 10 + 1) / 3) {
            state.SkipWithError("the table did not show every boat line");
            break;
        }
        delete table;
    }
    state.counters["first_ms"] = first;
}

void tablekindsort(benchmark::State& state, const QString& path) {
    editorwithfile open(path);
    editor::tablewindow* table = open.opentable();
    table->showkind(handling::linekind::boat);
    sortfirstcolumn(state, table->view(), "the boat lines are not sorted by their first value");
    state.counters["rows"] = table->view()->model()->rowCount();
}

} // namespace bench
