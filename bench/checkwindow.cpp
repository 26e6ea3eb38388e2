// The list of "Datei > Prüfen…" following an edit, as the user meets it: the edit of a value
// asks for a refresh, and the next turn of the event loop checks the file as a Save would write
// it, lists the findings anew and repaints the list. Timed from the edit to the repaint.
#include "guibench.h"

#include "editor/check/checkwindow.h"
#include "editor/window/gui.h"
#include "tests/support/reference.h"
#include "toolkit/pacer.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>

#include <memory>

namespace bench {

namespace {

// Whether the list holds the finding of the first vehicle's mass, which comes first.
bool listsmass(const editor::checkwindow& checks) {
    const auto& found = checks.model().findings();
    for (std::size_t k = 0; k < found.size() && found[k].row <= 1; ++k)
        if (found[k].row == 1 && found[k].column == 2)
            return true;
    return false;
}

} // namespace

void checkrefresh(benchmark::State& state, const QString& path) {
    toolkit::dialogscript dialogs;
    toolkit::messagerecorder messages;
    auto window = std::make_unique<editor::gui>();
    window->show();
    dialogs.answer(path);
    window->findChild<QAction*>(QStringLiteral("menuopen"))->trigger();
    window->showcar(1);
    window->findChild<QAction*>(QStringLiteral("menucheck"))->trigger();
    auto* checks = window->findChild<editor::checkwindow*>(QStringLiteral("checkwindow"));
    auto* mass = window->findChild<toolkit::textbox*>(QStringLiteral("Text(2)"));
    if (!checks || !mass || !messages.texts().isEmpty()) {
        state.SkipWithError("the file did not open with its list");
        return;
    }
    QCoreApplication::processEvents();
    const std::size_t count = checks->model().findings().size();

    // A comma makes a finding and the point mends it: every round lists anew.
    const QString values[2] = {QStringLiteral("1,5"), QStringLiteral("1.5")};
    int round = 0;
    qint64 refreshns = 0;
    QElapsedTimer clock;
    bool followed = true;
    for (auto _ : state) {
        // An edit after a pause, which the list follows at once.
        state.PauseTiming();
        QElapsedTimer pause;
        pause.start();
        while (pause.elapsed() < toolkit::followgap + 10)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        state.ResumeTiming();
        clock.start();
        mass->selectAll();
        mass->insert(values[round % 2]);
        // The follow, then the repaint of what it changed.
        QCoreApplication::sendPostedEvents();
        while (checks->behind())
            QCoreApplication::processEvents();
        refreshns += clock.nsecsElapsed();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        followed = followed && listsmass(*checks) == (round % 2 == 0);
        ++round;
    }
    if (!followed)
        state.SkipWithError("the list did not follow the edit");
    state.counters["findings"] = double(count);
    state.counters["refresh_ms"] =
        benchmark::Counter(double(refreshns) / 1e6, benchmark::Counter::kAvgIterations);
}

QString checkfile(bool findings) {
    QByteArray bytes = generatedfile(biglinecount);
    // A decimal comma in every vehicle line: more findings than the list holds.
    if (findings)
        bytes.replace(" 2.2 5.0 ", " 2,2 5.0 ");
    return writework(findings ? QStringLiteral("checkmany.cfg") : QStringLiteral("checkfew.cfg"), bytes);
}

} // namespace bench
