// The recovery copy as the user meets it: an edit in a large file, then the window's event loop
// for the next three seconds, in which the copy is built and written. Timed is the longest turn
// of the loop in those seconds: a copy written on the window's thread shows as one long stall.
#include "guibench.h"

#include "editor/recovery/keeper.h"
#include "editor/window/gui.h"
#include "handling/recovery.h"
#include "tests/support/reference.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace bench {

void recoverycopy(benchmark::State& state, const QString& path) {
    toolkit::dialogscript dialogs;
    toolkit::messagerecorder messages;
    toolkit::questionscript questions;
    auto window = std::make_unique<editor::gui>();
    window->show();
    dialogs.answer(path);
    window->findChild<QAction*>(QStringLiteral("menuopen"))->trigger();
    window->showcar(1);
    auto* mass = window->findChild<toolkit::textbox*>(QStringLiteral("Text(2)"));
    if (!mass || window->filepath() != path || !messages.texts().isEmpty()) {
        state.SkipWithError("the file did not open");
        return;
    }
    QCoreApplication::processEvents();
    const QString copyfile = handling::recoveryfile(path);

    int round = 0;
    bool kept = true;
    qint64 worst = 0;
    for (auto _ : state) {
        QFile::remove(copyfile);
        mass->selectAll();
        mass->insert(QString::number(1100 + round++) + QStringLiteral(".0"));
        // Every turn of the loop for three seconds, a timer of no delay marking each.
        qint64 longest = 0;
        QElapsedTimer since, turn;
        since.start();
        turn.start();
        QTimer marks;
        marks.setInterval(0);
        QObject::connect(&marks, &QTimer::timeout, [&] {
            longest = std::max(longest, turn.nsecsElapsed());
            turn.restart();
        });
        marks.start();
        while (since.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        marks.stop();
        state.SetIterationTime(double(longest) / 1e9);
        worst = std::max(worst, longest);
        kept = kept && QFileInfo::exists(copyfile);
    }
    state.counters["longest_ms"] = double(worst) / 1e6;
    if (!kept)
        state.SkipWithError("no copy was written within three seconds of the edit");
    questions.answer(1);
    window->close();
}

QString millionfile() {
    // Every tenth line of a generated file is a comment: 1,000,000 vehicle lines.
    return writework(QStringLiteral("recovery1000000.cfg"), generatedfile(1111112));
}

} // namespace bench
