// Opening a large file through the editor window's own Open command, against the floor of the
// core reading the same file with no window at all. Times on shared machines drift; the ratio
// is what to watch. The window's share must stay well under 1.5 s for 200,000 lines.
#include "guibench.h"

#include "editor/window/gui.h"
#include "handling/load.h"
#include "tests/support/recorders.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <string>

namespace bench {

namespace {

// Every 20th line a comment, every other a vehicle with an identifier of its own, in an order
// that is not sorted, so that the list has all the work to do.
QByteArray bigbytes() {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(biglinecount) * 140);
    for (int i = 0; i < biglinecount; ++i) {
        if (i % 20 == 0) {
            bytes += "; block " + std::to_string(i) + "\r\n";
            continue;
        }
        const unsigned scrambled = (static_cast<unsigned>(i) * 2654435761u) % 100000000u;
        std::string id = i == 1 ? std::string("ADMIRAL") : "V" + std::to_string(scrambled);
        id.resize(std::max<std::size_t>(id.size(), 8), ' ');
        bytes += id + " 1650.0 2.2 5.0 1.4 0.0 0.1 -0.2 75 0.70 0.82 0.52 5 165.0 22.0 R P 8.0 0.55 0 32.0 "
                      "1.3 0.10 0.30 0.55 26000 0.28 -0.16 0.5 0.0 C0 1 1\r\n";
    }
    return QByteArray::fromStdString(bytes);
}

} // namespace

QString bigfile() {
    static const QString path = writework(QStringLiteral("handling.cfg"), bigbytes());
    return path;
}

void readfloor(benchmark::State& state) {
    handling::handlingdata data;
    nullview view;
    const QString path = bigfile();
    for (auto _ : state)
        benchmark::DoNotOptimize(handling::loadfile(data, path, view));
}

void openinwindow(benchmark::State& state) {
    editor::gui window;
    const handling::handlingdata& data = window.table();
    toolkit::dialogscript dialogs;
    toolkit::messagerecorder messages;
    QAction* open = window.findChild<QAction*>(QStringLiteral("menuopen"));
    const QString path = bigfile();
    for (auto _ : state) {
        dialogs.answer(path);
        open->trigger();
    }
    const auto* list = window.findChild<toolkit::combobox*>(QStringLiteral("cardropdown"));
    const auto* title = window.findChild<QLabel*>(QStringLiteral("Label(1)"));
    if (window.currentcarnr() != 1 || !messages.texts().isEmpty() || list->count() != data.carcount() ||
        title->text() != QLatin1String("ADMIRAL"))
        state.SkipWithError("the file was not opened, listed and shown");
}

// The first Open in a new process, as the user meets it after start-up: the heap is not yet
// grown, so the pages it takes are fresh. The child times the Open itself and prints seconds.
int openchild(int argc, char** argv) {
    QApplication app(argc, argv);
    editor::gui window;
    toolkit::dialogscript dialogs;
    toolkit::messagerecorder messages;
    dialogs.cancel();
    window.load();
    window.show();
    QCoreApplication::processEvents();
    dialogs.answer(QString::fromLocal8Bit(argv[2]));
    QElapsedTimer clock;
    clock.start();
    window.findChild<QAction*>(QStringLiteral("menuopen"))->trigger();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (window.currentcarnr() != 1 || !messages.texts().isEmpty())
        return 1;
    std::printf("%.6f\n", seconds);
    return 0;
}

void openfresh(benchmark::State& state) {
    for (auto _ : state) {
        QProcess child;
        child.setStandardErrorFile(QProcess::nullDevice());
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(openchildoption), bigfile()});
        bool read = false;
        const double seconds = child.waitForFinished(60000) && child.exitCode() == 0
                                   ? QByteArray(child.readAllStandardOutput()).trimmed().toDouble(&read)
                                   : 0;
        if (!read) {
            state.SkipWithError("the child did not open the file");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace bench
