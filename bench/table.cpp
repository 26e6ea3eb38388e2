// The table of every vehicle over the 200,000-line file: opening it through its menu item up to
// its first paint, a sort by the mass column, and a page of scrolling with its repaint.
#include "guibench.h"

#include "editor/window/gui.h"
#include "editor/table/tablewindow.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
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

void tablesort(benchmark::State& state, const QString& path) {
    editorwithfile open(path);
    QTableView* view = open.opentable()->view();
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
        state.SkipWithError("the table is not sorted by mass");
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

} // namespace bench
