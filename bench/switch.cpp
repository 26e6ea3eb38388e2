// Choosing another vehicle in the list, as the user does: the window takes the shown values
// over, looks the choice up and shows it, and its flag boxes change, so the flag panel's timer
// ticks and writes the flags text. One round ends once that tick has run. The two vehicles are
// the file's last two that the look-up finds at their own rows.
#include "guibench.h"

#include "editor/window/gui.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QUndoStack>

#include <memory>
#include <utility>

namespace bench {

namespace {

// The last two vehicles that the look-up finds at their own rows and whose flags differ and
// are valid, so that every switch changes some flag box.
std::pair<int, int> lasttwo(const handling::handlingdata& data) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]{1,7}$"));
    int later = 0;
    for (int row = data.carcount(); row >= 1; --row) {
        const QString flags = toolkit::totext(data.cell(row, 31));
        if (data.findcar(data.cell(row, 1)) != row || !hex.match(flags).hasMatch())
            continue;
        if (!later)
            later = row;
        else if (flags != toolkit::totext(data.cell(later, 31)))
            return {row, later};
    }
    return {0, 0};
}

// A shown window with the file open.
struct openwindow {
    toolkit::dialogscript dialogs;
    toolkit::messagerecorder messages;
    std::unique_ptr<editor::gui> window = std::make_unique<editor::gui>();
    const handling::handlingdata& data = window->table();

    openwindow(const QString& path, bool shown) {
        dialogs.answer(path);
        window->findChild<QAction*>(QStringLiteral("menuopen"))->trigger();
        window->setVisible(shown);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

} // namespace

void vehicleswitch(benchmark::State& state, const QString& path, bool shown) {
    openwindow open(path, shown);
    const auto [first, second] = lasttwo(open.data);
    auto* list = open.window->findChild<toolkit::combobox*>(QStringLiteral("cardropdown"));
    if (!first || !list) {
        state.SkipWithError("no two vehicles with different flags");
        return;
    }
    const int rows[2] = {first, second};
    const int entries[2] = {list->findentry(toolkit::totext(open.data.cell(first, 1))),
                            list->findentry(toolkit::totext(open.data.cell(second, 1)))};
    const int steps = open.window->undostack()->count();

    int round = 0;
    qint64 handlerns = 0, paintns = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        // What a click in the open list does: the entry becomes the text, then the choice.
        const int entry = entries[round++ % 2];
        clock.start();
        list->setCurrentIndex(entry);
        emit list->activated(entry);
        handlerns += clock.nsecsElapsed();
        clock.start();
        // The repaint of what the handler changed, which the event loop would do before the tick.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        paintns += clock.nsecsElapsed();
    }
    // Showing a vehicle changes nothing: a look makes no step.
    if (open.window->currentcarnr() != rows[(round - 1) % 2] || open.window->undostack()->count() != steps ||
        !open.messages.texts().isEmpty())
        state.SkipWithError("the switch did not show the vehicle with its flags");
    state.counters["vehicles"] = open.data.carcount();
    // The click's own handler (take over, look up, show), without painting and the timer's wait.
    state.counters["handler_ms"] =
        benchmark::Counter(double(handlerns) / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["paint_ms"] =
        benchmark::Counter(double(paintns) / 1e6, benchmark::Counter::kAvgIterations);
}

void findcarfloor(benchmark::State& state, const QString& path) {
    openwindow open(path, false);
    const std::string last(open.data.cell(lasttwo(open.data).second, 1));
    for (auto _ : state)
        benchmark::DoNotOptimize(open.data.findcar(last));
}

} // namespace bench
