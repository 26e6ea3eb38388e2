// The comparison of two large files with 10 % of their fields different, against reading one of
// them, and the memory of a process that reads both and compares them. Prints a table.
#include "handling/compare.h"
#include "handling/load.h"
#include "handling/save.h"
#include "tests/support/recorders.h"
#include "tests/support/reference.h"

#include "benchtable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using benchtable::fastest;
using benchtable::tablereporter;

// Every size here is generated, timed and printed as a row by main. The keys of paths and
// differences and the benchmark argument are all these same numbers.
constexpr int sizes[] = {20000, 200000};

// Whether a field of the other file differs: about one in ten, spread over rows and columns.
bool changed(int row, int column) {
    // The unsigned cast lets the product wrap at 32 bits, and the shift keeps its upper half,
    // which the multiplier mixes better than the low bits. Row 1, column 11 gives 44, the wrapped
    // product 831056492, then 12680 after the shift: divisible by 10, so the field differs. Column
    // 10 gives 37713 and stays as it is.
    return ((static_cast<std::uint32_t>(row * 33 + column) * 2654435761u) >> 16) % 10 == 0;
}

handling::handlingdata loaded(const QString& path) {
    nullview view;
    handling::handlingdata data;
    // qFatal ends the process, so no caller goes on with a half-read table.
    if (!handling::loadfile(data, path, view))
        qFatal("cannot read %s", qPrintable(path));
    return data;
}

// Each size as the generated file and as the same file with its changed fields one digit longer.
struct files {
    // Owns the folder on disk: destroying it deletes the files that paths names.
    std::unique_ptr<QTemporaryDir> dir;
    std::map<int, std::pair<QString, QString>> paths;
    // The exact number of fields altered per size, which each timed comparison must find again.
    std::map<int, std::size_t> differences;
    files() {
        // A folder in memory, where there is one, keeps disk speed out of the read times.
        const bool shm = QDir(QStringLiteral("/dev/shm")).exists();
        dir = std::make_unique<QTemporaryDir>(shm ? QStringLiteral("/dev/shm/quorvel-compare-XXXXXX")
                                                  : QDir::tempPath() +
                                                        QStringLiteral("/quorvel-compare-XXXXXX"));
        for (int lines : sizes) {
            const QString here = dir->filePath(QStringLiteral("here%1.cfg").arg(lines));
            const QString there = dir->filePath(QStringLiteral("there%1.cfg").arg(lines));
            write(here, generatedfile(lines));
            // Starting from the generated file itself means that only the cells set below can
            // differ.
            handling::handlingdata other = loaded(here);
            std::size_t count = 0;
            for (int row = 1; row <= other.carcount(); ++row)
                for (int column = 2; column <= handling::fieldcount; ++column)
                    if (changed(row, column)) {
                        // A digit added at the end makes the text differ whatever it was: "1.0"
                        // becomes "1.09", an empty cell "9".
                        other.setcell(row, column, std::string(other.cell(row, column)) + "9");
                        ++count;
                    }
            // The lines are rebuilt after the last setcell and before filebytes, so that the bytes
            // written carry the edits.
            handling::rebuildlines(other);
            const std::string bytes = handling::filebytes(other);
            write(there, QByteArray(bytes.data(), qsizetype(bytes.size())));
            paths[lines] = {here, there};
            differences[lines] = count;
        }
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }
};

files& work() {
    // Built on the first call. The benchmarks make that call ahead of their timing loop, so
    // generating the files is not timed.
    static files f;
    return f;
}

void readone(benchmark::State& state) {
    const QString path = work().paths[int(state.range(0))].first;
    for (auto _ : state)
        benchmark::DoNotOptimize(loaded(path).carcount());
}

void compare(benchmark::State& state, bool withbase) {
    const auto& [herepath, therepath] = work().paths[int(state.range(0))];
    // Both tables are read before the loop, so only the comparison is timed.
    const handling::handlingdata here = loaded(herepath), there = loaded(therepath);
    for (auto _ : state) {
        const handling::comparison found = handling::comparetables(here, there, withbase ? &here : nullptr);
        // Guards the figure: a comparison that misses or invents a field is reported as an error
        // instead of a time.
        if (found.fields.size() != work().differences[int(state.range(0))])
            state.SkipWithError("wrong number of differences");
    }
}
void comparetwo(benchmark::State& state) {
    compare(state, false);
}
// With the open file as its own base, every difference is a change to take.
void comparethree(benchmark::State& state) {
    compare(state, true);
}

void persize(benchmark::internal::Benchmark* b) {
    for (int lines : sizes)
        b->Arg(lines);
    fastest(b);
}

// The reporter is asked for these three by function name in main, so a rename must be made there
// too.
BENCHMARK(readone)->Apply(persize);
BENCHMARK(comparetwo)->Apply(persize);
BENCHMARK(comparethree)->Apply(persize);

// The peak of a child that reads both files and compares them, over the same child before.
double comparememory(const QString& here, const QString& there, long long& bytes) {
    // A process of its own keeps the tables and benchmark data held here out of the measured peak.
    QProcess child;
    child.start(QStringLiteral(QUORVEL_BENCHMEM), {here, there});
    long baseline = 0, peak = 0;
    // Waits up to five minutes. On a timeout bytes keeps the caller's value, which main sets to 0.
    if (!child.waitForFinished(300000) ||
        std::sscanf(child.readAllStandardOutput().constData(), "%lld %ld %ld", &bytes, &baseline, &peak) != 3)
        return 0;
    // The child's figures count units of 1024 bytes: a growth of 100000 becomes 102400000 bytes,
    // printed as 102.4 MB.
    return double(peak - baseline) * 1024;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    tablereporter r;
    // Has to come before the table below, which reads its times from the reporter.
    benchmark::RunSpecifiedBenchmarks(&r);
    std::printf("\ncomparison of two files, 10 %% of the fields different; target at 200000 lines: under "
                "1000 ms and 4 x the two files' size\n");
    std::printf("%-7s %12s %9s %12s %7s %12s %10s %8s %6s\n", "lines", "differences", "read ms", "compare ms",
                "ratio", "3-way ms", "peak MB", "x size", "");
    for (int lines : sizes) {
        const double read = r.get("readone", lines), two = r.get("comparetwo", lines);
        const double three = r.get("comparethree", lines);
        long long bytes = 0;
        const auto& [here, there] = work().paths[lines];
        const double peak = comparememory(here, there, bytes);
        const double times = bytes > 0 ? peak / double(bytes) : 0;
        // The time limits are exclusive, the memory limit inclusive. A child that reported no size
        // leaves bytes at 0 and the row reads OVER, not ok with a ratio of 0.
        const bool ok = two > 0 && two < 1000 && three < 1000 && bytes > 0 && times <= 4;
        std::printf("%-7d %12zu %9.2f %12.2f %7.2f %12.2f %10.1f %8.2f %6s\n", lines,
                    work().differences[lines], read, two, two / read, three, peak / 1e6, times,
                    ok ? "ok" : "OVER");
    }
    benchmark::Shutdown();
    return 0;
}
