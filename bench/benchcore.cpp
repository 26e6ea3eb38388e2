// The core against floors measured in the same run: reading and saving against a plain copy of
// the same bytes, the rebuild against the nested loop it replaces. Prints a table of ratios.
#include "handling/check.h"
#include "handling/fieldcodes.h"
#include "handling/fileio.h"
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

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using benchtable::fastest;
using benchtable::tablereporter;

constexpr int sizes[] = {500, 20000, 200000};

struct failingsink : handling::messagesink {
    void showfailure(const QString& path, const handling::fileresult& result) override {
        qFatal("%s: %s", qPrintable(path), qPrintable(result.errorstring));
    }
    void showrefusal(const handling::handlingdata&, const handling::refusal& refused) override {
        qFatal("refused: row %d, column %d", refused.row, refused.column);
    }
};

// Files live on tmpfs where there is one, so that the atomic replace's fsync costs nothing
// there; it is measured on its own, on the build folder's disk.
struct folders {
    std::unique_ptr<QTemporaryDir> memory;
    std::unique_ptr<QTemporaryDir> disk;
    std::map<int, QString> files;
    folders() {
        const bool shm = QDir(QStringLiteral("/dev/shm")).exists();
        memory =
            std::make_unique<QTemporaryDir>(shm ? QStringLiteral("/dev/shm/quorvel-bench-XXXXXX")
                                                : QDir::tempPath() + QStringLiteral("/quorvel-bench-XXXXXX"));
        disk = std::make_unique<QTemporaryDir>(QDir::currentPath() + QStringLiteral("/quorvel-bench-XXXXXX"));
        for (int lines : sizes) {
            const QString path = memory->filePath(QStringLiteral("handling%1.cfg").arg(lines));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(generatedfile(lines)) < 0)
                qFatal("cannot write %s", qPrintable(path));
            files[lines] = path;
        }
    }
};

folders& work() {
    static folders f;
    return f;
}

QString outpath(const char* name) {
    return work().memory->filePath(QString::fromLatin1(name));
}

void writeplain(const QString& path, const char* bytes, qint64 size, bool sync = false) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes, size) != size ||
        !out.flush())
        qFatal("cannot write %s", qPrintable(path));
    if (sync)
        ::fsync(out.handle());
}

handling::handlingdata loaded(int lines) {
    nullview view;
    handling::handlingdata data;
    handling::loadfile(data, work().files[lines], view);
    return data;
}

void copyfloor(benchmark::State& state) {
    const QString in = work().files[int(state.range(0))];
    for (auto _ : state) {
        QFile file(in);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        writeplain(outpath("copy.cfg"), bytes.constData(), bytes.size());
    }
}

void readsave(benchmark::State& state) {
    failingsink sink;
    for (auto _ : state) {
        handling::handlingdata data = loaded(int(state.range(0)));
        handling::savefile(data, outpath("saved.cfg"), sink);
    }
}

// The same without the atomic replace: the rebuilt bytes written with a plain QFile.
void readsaveplain(benchmark::State& state) {
    for (auto _ : state) {
        handling::handlingdata data = loaded(int(state.range(0)));
        handling::rebuildlines(data);
        const std::string bytes = handling::filebytes(data);
        writeplain(outpath("plain.cfg"), bytes.data(), qint64(bytes.size()));
    }
}

void load(benchmark::State& state) {
    for (auto _ : state) {
        const handling::handlingdata data = loaded(int(state.range(0)));
        benchmark::DoNotOptimize(data.carcount());
    }
}

void rebuild(benchmark::State& state) {
    handling::handlingdata data = loaded(int(state.range(0)));
    for (auto _ : state)
        handling::rebuildlines(data);
}

// The rebuild as the rules state it, written the plain way (tests/support/reference.h).
void nestedloop(benchmark::State& state) {
    handling::handlingdata data = loaded(int(state.range(0)));
    for (auto _ : state)
        referencesave(data);
}

void save(benchmark::State& state) {
    handling::handlingdata data = loaded(int(state.range(0)));
    failingsink sink;
    for (auto _ : state)
        handling::savefile(data, outpath("saved.cfg"), sink);
}

// A Save after one value was edited, of a file read once: the writer copies every other line.
void saveoneedit(benchmark::State& state) {
    handling::handlingdata data = loaded(int(state.range(0)));
    failingsink sink;
    const int row = data.carcount() / 2;
    bool odd = false;
    for (auto _ : state) {
        data.setcell(row, 2, (odd = !odd) ? "1.5" : "2.5");
        handling::savefile(data, outpath("saved.cfg"), sink);
    }
}

void saveplain(benchmark::State& state) {
    handling::handlingdata data = loaded(int(state.range(0)));
    for (auto _ : state) {
        handling::rebuildlines(data);
        const std::string bytes = handling::filebytes(data);
        writeplain(outpath("plain.cfg"), bytes.data(), qint64(bytes.size()));
    }
}

// On the disk: the atomic save, and a plain write of the same bytes with and without fsync.
void diskwrite(benchmark::State& state, bool sync) {
    handling::handlingdata data = loaded(int(state.range(0)));
    handling::rebuildlines(data);
    const std::string bytes = handling::filebytes(data);
    const QString path = work().disk->filePath(QStringLiteral("plain.cfg"));
    for (auto _ : state)
        writeplain(path, bytes.data(), qint64(bytes.size()), sync);
}
void diskplain(benchmark::State& state) {
    diskwrite(state, false);
}
void diskfsync(benchmark::State& state) {
    diskwrite(state, true);
}
void disksave(benchmark::State& state) {
    handling::handlingdata data = loaded(int(state.range(0)));
    failingsink sink;
    const QString path = work().disk->filePath(QStringLiteral("saved.cfg"));
    for (auto _ : state)
        handling::savefile(data, path, sink);
}

// The check of a file as read, and of the lines a Save would write.
void check(benchmark::State& state) {
    const handling::handlingdata data = loaded(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(handling::checkfile(data));
}
void checksaved(benchmark::State& state) {
    const handling::handlingdata data = loaded(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(handling::checkfile(data, handling::checkbasis::saved));
}

void hextoflags(benchmark::State& state) {
    const std::string texts[] = {"0", "C0", "8000001", "FFFFFFF", "1010000", "c0", "00000000", ""};
    for (auto _ : state)
        for (const std::string& text : texts)
            benchmark::DoNotOptimize(handling::hextoflags(text));
    state.SetItemsProcessed(state.iterations() * 8);
}

void flagstohex(benchmark::State& state) {
    handling::flagset flags = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(handling::flagstohex(flags));
        flags = (flags * 2654435761u + 1) & 0x0FFFFFFF;
    }
    state.SetItemsProcessed(state.iterations());
}

void persize(benchmark::internal::Benchmark* b) {
    for (int lines : sizes)
        b->Arg(lines);
    fastest(b);
}

BENCHMARK(copyfloor)->Apply(persize);
BENCHMARK(readsave)->Apply(persize);
BENCHMARK(readsaveplain)->Apply(persize);
BENCHMARK(load)->Apply(persize);
BENCHMARK(rebuild)->Apply(persize);
BENCHMARK(save)->Apply(persize);
BENCHMARK(saveoneedit)->Apply(persize);
BENCHMARK(saveplain)->Apply(persize);
BENCHMARK(check)->Apply(persize);
BENCHMARK(checksaved)->Apply(persize);
// Quadratic: 200,000 lines would take minutes per run.
BENCHMARK(nestedloop)->Arg(500)->Arg(20000)->Apply(fastest);
BENCHMARK(diskplain)->Arg(20000)->Apply(fastest);
BENCHMARK(diskfsync)->Arg(20000)->Apply(fastest);
BENCHMARK(disksave)->Arg(20000)->Apply(fastest);
BENCHMARK(hextoflags);
BENCHMARK(flagstohex);

struct memoryfigure {
    long long bytes = 0;
    double grown = 0; // bytes over the empty process
    bool read = false;
};

memoryfigure measurememory(const QString& path) {
    QProcess child;
    child.start(QStringLiteral(QUORVEL_BENCHMEM), {path});
    memoryfigure figure;
    long baseline = 0, peak = 0;
    char status[16] = {};
    if (!child.waitForFinished(300000) ||
        std::sscanf(child.readAllStandardOutput().constData(), "%lld %ld %ld %15s", &figure.bytes, &baseline,
                    &peak, status) != 4)
        return {};
    figure.grown = double(peak - baseline) * 1024;
    figure.read = std::string(status) == "read";
    return figure;
}

// The file shapes that once made memory follow the line feeds, and a file just over each limit,
// which must be refused before its rows are made.
struct memoryshape {
    const char* name;
    QByteArray unit; // the file is unit, count times over, then sized to size when that is set
    long long count;
    long long vehicles;
    long long size;
    bool read;
};

void printmemory() {
    const memoryfigure usual = measurememory(work().files[200000]);
    std::printf("\nmemory: peak over an empty process; target 4 x file size + 256 B per vehicle line + 32 B "
                "per other line, 3 x size for the 200000 lines\n");
    std::printf("%-34s %10s %10s %10s %9s %6s %s\n", "file", "size MB", "peak MB", "target MB", "x size", "",
                "read");
    const auto row = [](const char* name, const memoryfigure& f, long long vehicles, long long others,
                        bool read, double persize = 4.0) {
        const double target = persize * double(f.bytes) + 256.0 * double(vehicles) + 32.0 * double(others);
        const bool ok = f.bytes > 0 && f.grown <= target && f.read == read;
        std::printf("%-34s %10.1f %10.1f %10.1f %9.2f %6s %s\n", name, double(f.bytes) / 1e6, f.grown / 1e6,
                    target / 1e6, f.bytes > 0 ? f.grown / double(f.bytes) : 0.0, ok ? "ok" : "OVER",
                    f.read ? "read" : "refused");
    };
    // The usual file is held to 3 x its size alone.
    row("200000 lines (target 3 x size)", usual, 0, 0, true, 3.0);
    const long long lines = handling::maxlines, vehicles = handling::maxvehiclelines;
    const memoryshape shapes[] = {
        {"9000000 two-byte comment lines", ";\n", 9000000, 0, 0, true},
        {"900000 one-byte vehicle lines", "A\n", 900000, 900000, 0, true},
        {"over the size: 256 MiB + 1, sparse", "", 0, 0, (256ll << 20) + 1, false},
        {"over the lines: 10000001 line feeds", "\n", lines + 1, 0, 0, false},
        {"over the vehicles: 1000001 lines", "A\n", vehicles + 1, vehicles + 1, 0, false},
        {"over the line: 16 MiB + 1 bytes", "A", (16ll << 20) + 1, 1, 0, false},
    };
    for (const memoryshape& shape : shapes) {
        const QString path = work().memory->filePath(QStringLiteral("shape.cfg"));
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(shape.unit.repeated(shape.count)) < 0 ||
                (shape.size && !file.resize(shape.size)))
                qFatal("cannot write %s", qPrintable(path));
        }
        const memoryfigure f = measurememory(path);
        QFile::remove(path);
        // A refused file is held to the target of the file it would have been.
        row(shape.name, f, shape.vehicles, shape.count - shape.vehicles, shape.read);
    }
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    tablereporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& r = reporter;

    std::printf("\n%-7s %9s %11s %7s %11s %7s %10s %10s %7s\n", "lines", "copy ms", "read+save", "ratio",
                "plain save", "ratio", "rebuild ms", "nested ms", "ratio");
    for (int lines : sizes) {
        const double copy = r.get("copyfloor", lines), ours = r.get("readsave", lines);
        const double plain = r.get("readsaveplain", lines);
        const double rebuilt = r.get("rebuild", lines), nested = r.get("nestedloop", lines);
        std::printf("%-7d %9.2f %11.2f %7.2f %11.2f %7.2f %10.3f ", lines, copy, ours, ours / copy, plain,
                    plain / copy, rebuilt);
        if (nested > 0)
            std::printf("%10.1f %7.4f\n", nested, rebuilt / nested);
        else
            std::printf("%10s %7s\n", "not run", "-");
    }
    // Against the copy floor of the same size, so the larger file's cache misses, which the floor
    // has too, are not counted against the core.
    const double small = r.get("readsave", 20000) / r.get("copyfloor", 20000);
    const double large = r.get("readsave", 200000) / r.get("copyfloor", 200000);
    std::printf("read+save 20000 / copy: %.2f (target <= 3.5); its ratio at 200000 / at 20000 lines: %.2f "
                "(target <= 1.3)\n",
                small, large / small);
    // An edit costs its line alone: the rest is the copy and the write every Save makes.
    std::printf("save with one edit / save unedited: %.2f at 20000 lines, %.2f at 200000 (target <= 1.1); "
                "/ copy floor: %.2f, %.2f\n",
                r.get("saveoneedit", 20000) / r.get("save", 20000),
                r.get("saveoneedit", 200000) / r.get("save", 200000),
                r.get("saveoneedit", 20000) / r.get("copyfloor", 20000),
                r.get("saveoneedit", 200000) / r.get("copyfloor", 200000));
    std::printf("fsync beside, 20000 lines on disk: plain write %.2f ms, with fsync %.2f ms, atomic save "
                "%.2f ms\n",
                r.get("diskplain", 20000), r.get("diskfsync", 20000), r.get("disksave", 20000));
    std::printf("check of 200000 lines: %.1f ms as read, %.1f ms as a Save would write them (target < 200 "
                "ms each); as read / reading the file: %.2f\n",
                r.get("check", 200000), r.get("checksaved", 200000),
                r.get("check", 200000) / r.get("load", 200000));
    printmemory();
    benchmark::Shutdown();
    return 0;
}
