// quorvel_benchgui [benchmark options]: the editor window's benchmarks, then a table of the
// figures against their targets. Run headless (QT_QPA_PLATFORM=offscreen).
#include "guibench.h"
#include "tests/support/reference.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace bench {

namespace {

// Points to the temporary folder in main, which is removed with its files when main returns. The
// child modes return before it is set, so workfolder and writework must not be called there.
QTemporaryDir* folder = nullptr;

// Keeps each run's seconds by name (and the median of repeated runs), for the table.
class tablereporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // A failed run leaves no entry, so ms() gives -1 and the table shows a dash for it.
            if (run.error_occurred)
                continue;
            // Built from the function name and arguments alone: the library's full name also
            // carries parts such as the minimum time or the repetitions, and the look-ups in main
            // would not match it.
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty())
                name += "/" + run.run_name.args;
            // The adjusted time is in the run's own unit and the multiplier is units per second:
            // 2.5 ms / 1000 gives 0.0025 s, which ms() turns back into 2.5. Benchmarks in
            // microseconds and milliseconds can thus share one map.
            const double value = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            // The mean and deviation of repeated runs come under the same name as the median;
            // without this test the last one reported would overwrite it.
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                seconds[name] = value;
            // Counters are stored for every kind of run, the last one winning, so the table reads
            // them only from benchmarks registered without repetitions.
            for (const auto& [counter, counted] : run.counters)
                counters[name + ":" + counter] = counted.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Milliseconds, or -1 when the benchmark did not run.
    double ms(const std::string& name) const {
        const auto found = seconds.find(name);
        return found == seconds.end() ? -1 : found->second * 1000;
    }

    // A counter of a run, or -1.
    double counter(const std::string& name, const std::string& counter) const {
        const auto found = counters.find(name + ":" + counter);
        return found == counters.end() ? -1 : found->second;
    }

private:
    std::map<std::string, double> seconds, counters;
};

// The peak memory of a process with a file open in the editor (and its table or preview, as the
// arguments ask), in bytes, with the file's size and the empty editor's peak; bytes is 0 if the measuring
// process failed.
struct peakmemory {
    long long bytes = 0;
    double empty = 0, peak = 0;
};
// Measures in a process of its own, because a peak never falls again: in this process it would
// include everything the benchmarks had used before.
peakmemory measurepeak(const QStringList& arguments) {
    QProcess child;
    child.start(QStringLiteral(QUORVEL_BENCHMEMEDITOR), arguments);
    long long bytes = 0;
    long empty = 0, peak = 0;
    // The output is read only once the process has ended. One that crashed also counts as
    // finished, but then fails to deliver the three numbers.
    if (!child.waitForFinished(120000) ||
        std::sscanf(child.readAllStandardOutput().constData(), "%lld %ld %ld", &bytes, &empty, &peak) != 3 ||
        bytes <= 0) {
        std::printf("memory: the measuring process failed\n");
        return {};
    }
    // The process reports its two peaks in KiB; from here on they are bytes, like the file's size.
    return {bytes, double(empty) * 1024, double(peak) * 1024};
}

// The peak over the empty editor's as a multiple of the file's size; -1 if a measure failed.
double memoryratio(const peakmemory& m) {
    if (m.bytes <= 0)
        return -1;
    // Taking off the empty editor's peak leaves what the file costs: with a 20 MB file, 60 MB
    // empty and 100 MB peak, 40 MB remain, which is 2.00 x.
    const double grown = m.peak - m.empty;
    std::printf("memory, %d lines open in the editor: file %.1f MB, peak %.1f MB over the empty editor's "
                "%.1f MB: %.2f x file size\n",
                biglinecount, double(m.bytes) / 1e6, grown / 1e6, m.empty / 1e6, grown / double(m.bytes));
    return grown / double(m.bytes);
}

// What an open window adds to the editor's peak, as a multiple of the file's size.
double addedmemoryratio(const char* what, const peakmemory& without, const peakmemory& with) {
    if (without.bytes <= 0 || with.bytes <= 0)
        return -1;
    // Both processes include the editor and its open file, so the difference of the peaks is what
    // the extra window adds.
    const double added = with.peak - without.peak;
    std::printf("memory, %s open too: peak %.1f MB, %.1f MB more: %.2f x file size\n", what, with.peak / 1e6,
                added / 1e6, added / double(with.bytes));
    return added / double(with.bytes);
}

// A negative value stands for not measured and prints a dash without target or note. The target
// itself is already too much: 2.00 against a target of 2 prints OVER.
void row(const std::string& what, double value, const char* unit, double target,
         const std::string& note = {}) {
    if (value < 0)
        std::printf("%-44s %10s %-3s\n", what.c_str(), "-", unit);
    else
        std::printf("%-44s %10.2f %-3s < %-6g %-4s %s\n", what.c_str(), value, unit, target,
                    value < target ? "ok" : "OVER", note.c_str());
}

// The offscreen platform says on every shown window that it cannot pass size hints on, and on
// every raised one that it cannot raise it.
QtMessageHandler standardhandler = nullptr;
// Drops just these two messages, known by their text, and hands the others to the handler that was
// there before. Until main has stored that one the pointer is null, and the text goes to standard
// error.
void quietoffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("does not support propagateSizeHints")) ||
        text.contains(QLatin1String("does not support raise()")))
        return;
    if (standardhandler)
        standardhandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

QString workfolder() {
    return folder->path();
}

// An existing file of the same name is overwritten. The file object closes on return, so the bytes
// are written out before the caller uses the path.
QString writework(const QString& name, const QByteArray& bytes) {
    const QString path = QDir(workfolder()).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return QString();
    }
    return path;
}

} // namespace bench

int main(int argc, char* argv[]) {
    // The child modes leave before main makes its application, its folder and the large files, so
    // that a process started for timing does not pay for them.
    if (argc == 2 && std::strcmp(argv[1], bench::startchildoption) == 0)
        return bench::startchild(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], bench::openchildoption) == 0)
        return bench::openchild(argc, argv);
    // Has to come before the QApplication, which picks its platform while being constructed. It
    // also overrides a platform the caller has set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::standardhandler = qInstallMessageHandler(bench::quietoffscreen);
    QApplication app(argc, argv);
    // Takes the library's own options out of argv. A filter leaves out benchmarks, whose rows then
    // show a dash; the files are still written and the memory processes still run.
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    bench::folder = &dir;

    // The vehicle switch in the sample and in two large files, with the look-up alone beside it.
    const std::pair<const char*, QString> switchfiles[] = {
        {"example", QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg")},
        {"20000", bench::writework(QStringLiteral("switch20000.cfg"), generatedfile(20000))},
        {"200000", bench::writework(QStringLiteral("switch200000.cfg"), generatedfile(200000))},
    };
    for (const auto& [name, path] : switchfiles) {
        // Gives names such as vehicleswitch/20000 and vehicleswitch/hidden/20000; the table puts
        // the same texts together again to find the results, so a change here needs one there.
        for (const bool shown : {true, false})
            benchmark::RegisterBenchmark(
                (std::string(shown ? "vehicleswitch/" : "vehicleswitch/hidden/") + name).c_str(),
                bench::vehicleswitch, path, shown)
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5);
        benchmark::RegisterBenchmark((std::string("findcarfloor/") + name).c_str(), bench::findcarfloor, path)
            ->Unit(benchmark::kMicrosecond);
    }
    // A process each round, timed by the benchmark itself.
    const auto eachinnewprocess = [](const char* name, void (*f)(benchmark::State&), int rounds) {
        // One iteration per repetition makes each repetition one measured start, and the table
        // gets the median over them. The callers pass odd numbers, 9 and 3, so the median is a
        // time that was really measured.
        benchmark::RegisterBenchmark(name, f)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(rounds)
            ->ReportAggregatesOnly(true);
    };
    eachinnewprocess("starttodialog", bench::starttodialog, 9);
    benchmark::RegisterBenchmark("readfloor", bench::readfloor)->Unit(benchmark::kMillisecond)->MinTime(2.0);
    eachinnewprocess("openfresh", bench::openfresh, 3);
    benchmark::RegisterBenchmark("openinwindow", bench::openinwindow)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    for (const auto& [name, f] :
         {std::pair{"comparelist", bench::comparelist}, {"comparetake", bench::comparetake}})
        benchmark::RegisterBenchmark(name, f)->Unit(benchmark::kMillisecond)->Iterations(40);
    // The table over the 200,000-line file of the switch, whose masses differ.
    const QString tablefile = switchfiles[2].second;
    benchmark::RegisterBenchmark("tableopen", bench::tableopen, tablefile)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(1.0);
    // Both sizes are needed: the table shows the larger one's time and also the growth from the
    // smaller to the larger.
    for (const auto& [name, path] : {switchfiles[1], switchfiles[2]})
        benchmark::RegisterBenchmark((std::string("tablesort/") + name).c_str(), bench::tablesort, path)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("tablescroll", bench::tablescroll, tablefile)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(0.5);
    // Made here once and passed to both benchmarks, before any of them runs, so that writing it
    // falls in no measured time.
    const QString kindfile = bench::kindfile();
    benchmark::RegisterBenchmark("tablekindopen", bench::tablekindopen, kindfile)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(1.0);
    benchmark::RegisterBenchmark("tablekindsort", bench::tablekindsort, kindfile)
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("previewall", bench::previewall)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0);
    for (const bool findings : {false, true})
        benchmark::RegisterBenchmark(findings ? "checkrefresh/many" : "checkrefresh/few", bench::checkrefresh,
                                     bench::checkfile(findings))
            ->Unit(benchmark::kMillisecond)
            ->Iterations(40);

    // The recovery copy within three seconds of an edit, the longest turn of the loop.
    const std::pair<const char*, QString> recoveryfiles[] = {{"200000", bench::bigfile()},
                                                             {"1000000", bench::millionfile()}};
    for (const auto& [name, path] : recoveryfiles)
        benchmark::RegisterBenchmark((std::string("recoverycopy/") + name).c_str(), bench::recoverycopy, path)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);

    // Takes the place of the library's console output, but still prints it by calling the base
    // class, and keeps the figures for the table below.
    bench::tablereporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.ms("readfloor");
    const double open = reporter.ms("openinwindow");
    // Either figure is -1 if its benchmark was filtered out or failed. With 400 ms for the read
    // and 1000 ms for the Open the line says 2.50 times.
    if (floor > 0 && open > 0)
        std::printf("Open of %d lines: %.2f times the core's read alone (%.3f s against %.3f s)\n",
                    bench::biglinecount, open / floor, open / 1000, floor / 1000);
    // Measured first, as the table's and the preview's added memory are both taken against it; if
    // it fails, those two rows show a dash as well.
    const bench::peakmemory editoronly = bench::measurepeak({bench::bigfile()});
    const double memory = bench::memoryratio(editoronly);
    const double tablememory = bench::addedmemoryratio(
        "the table", editoronly, bench::measurepeak({bench::bigfile(), QStringLiteral("table")}));
    // Table, comparison and findings open, and after 1000 keys typed with them: over the two
    // files' bytes.
    double allopen = -1, alltyped = -1, allcopied = -1;
    {
        QProcess child;
        child.start(QStringLiteral(QUORVEL_BENCHMEMEDITOR),
                    {bench::bigfile(), QStringLiteral("all"), bench::otherfile()});
        long long bytes = 0, otherbytes = 0;
        long empty = 0, open = 0, typed = 0, copied = 0;
        // This mode prints six numbers instead of three, two file sizes and four memory figures,
        // so measurepeak cannot read it. On failure the three ratios keep their -1.
        if (child.waitForFinished(300000) &&
            std::sscanf(child.readAllStandardOutput().constData(), "%lld %lld %ld %ld %ld %ld", &bytes,
                        &otherbytes, &empty, &open, &typed, &copied) == 6 &&
            bytes > 0) {
            // KiB over the empty editor, as bytes, over the size of both files: with 60000 empty,
            // 180000 open and two files of 20,000,000 bytes, 120000 * 1024 / 40,000,000 gives
            // 3.07.
            allopen = double(open - empty) * 1024 / double(bytes + otherbytes);
            alltyped = double(typed - empty) * 1024 / double(bytes + otherbytes);
            allcopied = double(copied - empty) * 1024 / double(bytes + otherbytes);
        } else {
            std::printf("memory, all windows open: the measuring process failed\n");
        }
    }
    // Two copies are needed: this one is changed here, in advance, so that the work of changing it
    // does not raise the measured process's peak; the other is opened unchanged and previewed
    // against it.
    const QString changed = bench::previewcopy(QStringLiteral("previewchanged.cfg"));
    bench::replacebychanged(changed);
    const double previewmemory =
        bench::addedmemoryratio("the preview of every line changed", editoronly,
                                bench::measurepeak({bench::previewcopy(QStringLiteral("previewmem.cfg")),
                                                    QStringLiteral("preview"), changed}));

    std::printf("\n%-44s %14s %8s\n", "editor window", "measured", "target");
    for (const auto& [name, path] : switchfiles)
        for (const std::string kind : {"", "hidden/"}) {
            const std::string run = "vehicleswitch/" + kind + name;
            char note[160];
            // snprintf cuts a note that is too long instead of writing past the buffer. For a run
            // that was left out the counters read -1, but row() then leaves the note away.
            std::snprintf(note, sizeof note, "handler %.2f ms, repaint %.2f ms, look-up alone %.3f ms",
                          reporter.counter(run, "handler_ms"), reporter.counter(run, "paint_ms"),
                          reporter.ms(std::string("findcarfloor/") + name));
            bench::row("vehicle switch, " + std::string(name) + (kind.empty() ? "" : " (hidden)"),
                       reporter.ms(run), "ms", 2, note);
        }
    bench::row("start to open dialog (median of 9)", reporter.ms("starttodialog"), "ms", 300);
    // The note appears only if the core's read was measured; its milliseconds are cut, not
    // rounded, so 412.7 shows as 412.
    bench::row("Open of 200000 lines", open, "ms", 1500,
               floor > 0 ? "core's read alone " + std::to_string(int(floor)) + " ms" : std::string());
    bench::row("Open of 200000 lines, first in a new process", reporter.ms("openfresh"), "ms", 1500,
               "median of 3");
    bench::row("memory (peak - empty editor) / file", memory, "x", 3);
    bench::row("comparison of 200000 lines listed", reporter.ms("comparelist"), "ms", 1000,
               "10 % of the fields different");
    bench::row("take one row, the list anew", reporter.ms("comparetake"), "ms", 50);
    bench::row("table of 200000 lines: open to first paint", reporter.ms("tableopen"), "ms", 300);
    const double sorted = reporter.ms("tablesort/200000"), sorted20000 = reporter.ms("tablesort/20000");
    bench::row("table: sort by mass, 200000 rows", sorted, "ms", 150);
    // Ten times the rows: n log n alone gives 10 * log(200000) / log(20000), about 12.3. The test
    // keeps a missing time, which is -1, from turning into a false ratio.
    bench::row("table: sort by mass, growth from 20000 rows",
               sorted > 0 && sorted20000 > 0 ? sorted / sorted20000 : -1, "x", 12, "n log n alone: 12.3 x");
    bench::row("table: scroll a page, with its repaint", reporter.ms("tablescroll"), "ms", 16);
    char kindopen[120];
    std::snprintf(kindopen, sizeof kindopen,
                  "a tenth bike, boat, aircraft lines; first after the Open %.2f ms",
                  reporter.counter("tablekindopen", "first_ms"));
    bench::row("kind table, 200000 lines: Boote to paint", reporter.ms("tablekindopen"), "ms", 300, kindopen);
    char kindrows[80];
    // Counters are doubles even where they count things, hence %.0f for a whole number.
    std::snprintf(kindrows, sizeof kindrows, "%.0f boat rows", reporter.counter("tablekindsort", "rows"));
    bench::row("kind table: sort by first value", reporter.ms("tablekindsort"), "ms", 150, kindrows);
    bench::row("table: added peak memory / file", tablememory, "x", 1);
    bench::row("memory, all windows open / both files", allopen, "x", 4, "table, comparison, findings");
    bench::row("memory, all windows open, 1000 keys typed", alltyped, "x", 4);
    bench::row("memory, all windows open, then the recovery copy", allcopied, "x", 4,
               "written after the keys");
    bench::row("preview, 200000 lines all changed", reporter.ms("previewall"), "ms", 2000,
               "10000 listed, the rest counted");
    bench::row("preview: added peak memory / file", previewmemory, "x", 4);
    for (const char* kind : {"few", "many"}) {
        // Few and many are the names used at registration; the note sets the time of the refresh
        // alone beside the whole time from the edit on.
        const std::string run = std::string("checkrefresh/") + kind;
        char note[120];
        std::snprintf(note, sizeof note, "%.0f findings listed, refresh alone %.2f ms",
                      reporter.counter(run, "findings"), reporter.counter(run, "refresh_ms"));
        bench::row("check list after an edit, 200000 lines, " + std::string(kind), reporter.ms(run), "ms",
                   200, note);
    }
    for (const auto& [name, path] : recoveryfiles) {
        const std::string run = std::string("recoverycopy/") + name;
        // The names are C strings, so == would compare addresses, not texts. The value comes from
        // the longest_ms counter, not from the benchmark's own time, since the longest single
        // stall is what the target limits.
        bench::row(std::string("recovery copy: longest stall, ") +
                       (std::strcmp(name, "200000") == 0 ? "200000 lines" : "1000000 vehicle lines"),
                   reporter.counter(run, "longest_ms"), "ms", 16, "within 3 s of an edit, worst of 3");
    }
    // The result is 0 even if rows say OVER or a measure failed; whoever runs this has to read the
    // table, not the exit code.
    benchmark::Shutdown();
    return 0;
}
