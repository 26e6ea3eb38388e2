// Opening a large file through the editor window's own Open command, against the floor of the
// core reading the same file with no window at all. Times on shared machines drift; the ratio
// is what to watch. The window's share must stay well under 1.5 s for 200,000 lines.
#include "editor/gui.h"
#include "handling/load.h"
#include "toolkit/toolkit.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int linecount = 200000;

// Every 20th line a comment, every other a vehicle with an identifier of its own, in an order
// that is not sorted, so that the list has all the work to do.
QString writebigfile(const QTemporaryDir& dir) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(linecount) * 140);
    for (int i = 0; i < linecount; ++i) {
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
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return path;
}

QTemporaryDir* folder = nullptr;
QString bigfile;

struct nullview : handling::readerview {
    void clearfields() override {}
    void clearcarlist() override {}
    void addtocarlist(const std::string& identifier) override { benchmark::DoNotOptimize(identifier.data()); }
};

void readfloor(benchmark::State& state) {
    handling::handlingdata data;
    nullview view;
    for (auto _ : state)
        benchmark::DoNotOptimize(handling::loadfile(data, bigfile, view));
}

void openinwindow(benchmark::State& state) {
    handling::handlingdata data;
    editor::gui window(data);
    toolkit::dialogscript dialogs;
    toolkit::messagerecorder messages;
    QAction* open = window.findChild<QAction*>(QStringLiteral("menuopen"));
    for (auto _ : state) {
        dialogs.answer(bigfile);
        open->trigger();
    }
    if (window.currentcarnr() != 1 || !messages.texts().isEmpty())
        state.SkipWithError("the file was not opened");
}

BENCHMARK(readfloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(openinwindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the results so that the ratio can be printed after the run.
class ratioreporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            seconds[run.run_name.function_name] = run.GetAdjustedRealTime() / 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    bigfile = writebigfile(dir);
    ratioreporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.seconds["readfloor"];
    const double open = reporter.seconds["openinwindow"];
    if (floor > 0 && open > 0)
        std::printf("Open of %d lines: %.2f times the core's read alone (%.3f s against %.3f s)\n", linecount,
                    open / floor, open, floor);
    benchmark::Shutdown();
    return 0;
}
