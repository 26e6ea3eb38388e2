// quorvel_benchlist [benchmark options]: the sorted vehicle list, filled with identifiers as a
// large file gives them and looked up, as the combo box does it against the plain QComboBox way
// (a sort that compares without regard to case at every step, findText), side by side.
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringListModel>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Identifiers as a file's bytes, in file order, not sorted: half of them a letter and seven
// digits, half of them letters and digits; some namesakes, some in lower case, some with
// Windows-1252 letters beyond ASCII.
std::vector<std::string> identifierbytes(int count) {
    QRandomGenerator random(7);
    std::vector<std::string> ids;
    ids.reserve(size_t(count));
    static const char extra[] = "\xC4\xD6\xDC\xCB\x8A\xE4\xF6\xFC";
    for (int i = 0; i < count; ++i) {
        const quint32 kind = random.bounded(100);
        if (kind < 5 && i > 0) {
            ids.push_back(ids[random.bounded(i)]);
            continue;
        }
        std::string id;
        if (kind % 2) {
            id = "V" + std::to_string(10000000 + random.bounded(10000000)).substr(1);
        } else {
            id.assign(4 + random.bounded(9), ' ');
            for (char& c : id)
                c = char(random.bounded(6) == 0 ? '0' + random.bounded(10) : 'A' + random.bounded(26));
        }
        if (kind < 7)
            std::transform(id.begin(), id.end(), id.begin(), [](char c) { return char(std::tolower(c)); });
        else if (kind < 8)
            id[random.bounded(int(id.size()))] = extra[random.bounded(int(sizeof extra) - 1)];
        ids.push_back(std::move(id));
    }
    return ids;
}

// The identifiers as the editor lists them now: a QString each.
QStringList totexts(const std::vector<std::string>& bytes) {
    QStringList texts;
    texts.reserve(qsizetype(bytes.size()));
    for (const std::string& id : bytes)
        texts << toolkit::totext(id);
    return texts;
}

QStringList identifiers(int count) {
    return totexts(identifierbytes(count));
}

QList<int> rownumbers(int count) {
    QList<int> rows;
    rows.reserve(count);
    for (int i = 1; i <= count; ++i)
        rows << i;
    return rows;
}

const QString& shown() {
    static const QString text = QString::fromUtf8("Fahrzeug auswählen");
    return text;
}

// The plain way: a QComboBox over a string list model, sorted with QString::compare at every
// comparison, looked up with findText.
bool comparedbefore(const QString& a, const QString& b) {
    const int folded = QString::compare(a, b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}

struct plainbox {
    QComboBox box;
    QStringListModel* list = new QStringListModel(&box);

    plainbox() {
        box.setModel(list);
        box.setEditable(true);
        box.setInsertPolicy(QComboBox::NoInsert);
        box.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        static_cast<QListView*>(box.view())->setUniformItemSizes(true);
    }
    void settext(const QString& text) {
        if (box.currentIndex() < 0 || box.itemText(box.currentIndex()) != text) {
            const int at = box.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (at != box.currentIndex())
                box.setCurrentIndex(at);
        }
        box.lineEdit()->setText(text);
        box.lineEdit()->setCursorPosition(0);
    }
    void fill(QStringList texts) {
        QStringList all = list->stringList();
        all.append(std::move(texts));
        std::sort(all.begin(), all.end(), comparedbefore);
        list->setStringList(all);
        settext(shown());
    }
};

struct sortedbox {
    toolkit::combobox box;
    sortedbox() {
        box.setsorted(true);
        box.setchoosesonenter(true);
    }
};

void fillplain(benchmark::State& state) {
    const QStringList ids = identifiers(int(state.range(0)));
    plainbox plain;
    for (auto _ : state) {
        state.PauseTiming();
        plain.list->setStringList({});
        state.ResumeTiming();
        plain.fill(ids);
    }
    state.counters["entries"] = double(plain.box.count());
}

// The least Qt itself costs to sort the identifiers into the same box: QStringList::sort by
// character code, which compares without folding, and one reset.
void fillfloor(benchmark::State& state) {
    const QStringList ids = identifiers(int(state.range(0)));
    plainbox plain;
    for (auto _ : state) {
        state.PauseTiming();
        plain.list->setStringList({});
        QStringList all = ids;
        state.ResumeTiming();
        all.sort(Qt::CaseSensitive);
        plain.list->setStringList(all);
    }
}

void fillsorted(benchmark::State& state) {
    const QStringList ids = identifiers(int(state.range(0)));
    const QList<int> rows = rownumbers(int(ids.size()));
    sortedbox sorted;
    for (auto _ : state) {
        state.PauseTiming();
        sorted.box.clearentries();
        state.ResumeTiming();
        sorted.box.additems(ids, rows);
    }
    state.counters["entries"] = double(sorted.box.count());
}

// The editor's way from the file: the bytes taken as they are.
void fillbytes(benchmark::State& state) {
    const std::vector<std::string> ids = identifierbytes(int(state.range(0)));
    sortedbox sorted;
    const auto entry = [&ids](qsizetype i) { return toolkit::byteentry{ids[size_t(i)], int(i) + 1}; };
    for (auto _ : state) {
        state.PauseTiming();
        sorted.box.clearentries();
        state.ResumeTiming();
        sorted.box.addbytes(qsizetype(ids.size()), entry);
    }
}

// Kilobytes of the process's peak and resident memory, from /proc.
std::pair<long, long> memorykb() {
    long peak = 0, resident = 0;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').value(0).toLong();
            else if (line.startsWith("VmRSS:"))
                resident = line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    return {peak, resident};
}

constexpr const char* memorychild = "--memorychild";

// In a process of its own: how much the peak and the resident memory grow when the list is
// filled in one way from identifiers the process already holds as bytes.
int memoryof(const char* way, int count) {
    const std::vector<std::string> ids = identifierbytes(count);
    const QList<int> rows = rownumbers(count);
    const std::string kind = way;
    plainbox plain;
    sortedbox sorted;
    const auto [peak0, resident0] = memorykb();
    if (kind == "before") {
        plain.fill(totexts(ids));
    } else if (kind == "additems") {
        sorted.box.additems(totexts(ids), rows);
    } else {
        sorted.box.addbytes(qsizetype(ids.size()), [&ids](qsizetype i) {
            return toolkit::byteentry{ids[size_t(i)], int(i) + 1};
        });
    }
    const auto [peak, resident] = memorykb();
    std::printf("%ld %ld\n", peak - peak0, resident - resident0);
    return 0;
}

// Two identifiers to set in turn, from the middle and the end of the sorted list, so that each
// setting looks its text up.
std::pair<QString, QString> twoids(const QStringList& ids) {
    QStringList sorted = ids;
    std::stable_sort(sorted.begin(), sorted.end(), comparedbefore);
    return {sorted[sorted.size() / 2], sorted[sorted.size() - 2]};
}

void settextplain(benchmark::State& state) {
    const QStringList ids = identifiers(int(state.range(0)));
    plainbox plain;
    plain.fill(ids);
    const auto [a, b] = twoids(ids);
    bool odd = false;
    for (auto _ : state)
        plain.settext((odd = !odd) ? a : b);
}

void settextsorted(benchmark::State& state) {
    const QStringList ids = identifiers(int(state.range(0)));
    sortedbox sorted;
    sorted.box.additems(ids, rownumbers(int(ids.size())));
    const auto [a, b] = twoids(ids);
    bool odd = false;
    for (auto _ : state)
        sorted.box.settext((odd = !odd) ? a : b);
    const QString& last = odd ? a : b;
    if (sorted.box.text() != last || sorted.box.itemText(sorted.box.currentIndex()) != last)
        state.SkipWithError("the text was not set on its entry");
}

void findplain(benchmark::State& state) {
    const QStringList ids = identifiers(int(state.range(0)));
    plainbox plain;
    plain.fill(ids);
    const QString id = twoids(ids).second;
    for (auto _ : state)
        benchmark::DoNotOptimize(plain.box.findText(id, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void findsorted(benchmark::State& state) {
    const QStringList ids = identifiers(int(state.range(0)));
    sortedbox sorted;
    sorted.box.additems(ids, rownumbers(int(ids.size())));
    const QString id = twoids(ids).second;
    for (auto _ : state)
        benchmark::DoNotOptimize(sorted.box.findentry(id));
}

// The entry of one row among namesakes: the last row of the last identifier that has any.
void findrowsorted(benchmark::State& state) {
    const QStringList ids = identifiers(int(state.range(0)));
    sortedbox sorted;
    sorted.box.additems(ids, rownumbers(int(ids.size())));
    int last = int(ids.size()) - 1;
    while (last > 0 && ids.indexOf(ids[last]) == last)
        --last;
    const QString id = ids[last];
    const int row = last + 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(sorted.box.findentry(id, row));
    if (sorted.box.entrydata(sorted.box.findentry(id, row)) != row)
        state.SkipWithError("the row was not found");
}

class tablereporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "median"))
                ms[run.run_name.function_name + "/" + run.run_name.args] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1000;
        ConsoleReporter::ReportRuns(runs);
    }
    double get(const std::string& name) const {
        const auto found = ms.find(name);
        return found == ms.end() ? -1 : found->second;
    }

private:
    std::map<std::string, double> ms;
};

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], memorychild) == 0)
        return memoryof(argv[2], 200000);
    benchmark::Initialize(&argc, argv);
    const struct {
        const char* name;
        void (*plain)(benchmark::State&);
        void (*sorted)(benchmark::State&);
        benchmark::TimeUnit unit;
    } pairs[] = {
        {"fill", fillplain, fillsorted, benchmark::kMillisecond},
        {"settext", settextplain, settextsorted, benchmark::kMicrosecond},
        {"findentry", findplain, findsorted, benchmark::kMicrosecond},
    };
    const int sizes[] = {20000, 200000};
    for (const auto& pair : pairs)
        for (const auto& [kind, run] : {std::pair("before", pair.plain), std::pair("after", pair.sorted)})
            for (const int size : sizes)
                benchmark::RegisterBenchmark((std::string(pair.name) + "/" + kind).c_str(), run)
                    ->Arg(size)
                    ->Unit(pair.unit);
    for (const int size : sizes) {
        benchmark::RegisterBenchmark("fill/floor", fillfloor)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("fill/bytes", fillbytes)->Arg(size)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("findentry/after/row", findrowsorted)
            ->Arg(size)
            ->Unit(benchmark::kMicrosecond);
    }

    tablereporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Before: the plain way; after: the combo box; the floor: a sort by character code.
    std::printf("\n%-36s %8s %12s %12s %8s %12s\n", "vehicle list", "entries", "before", "after", "ratio",
                "floor");
    const char* what[] = {"fill (sort, one reset, settext)", "settext (look-up, set index)",
                          "findentry (findText before)"};
    const char* unit[] = {"ms", "us", "us"};
    const double scale[] = {1, 1000, 1000};
    for (int p = 0; p < 3; ++p)
        for (const int size : sizes) {
            const std::string arg = "/" + std::to_string(size);
            const double before = reporter.get(std::string(pairs[p].name) + "/before" + arg) * scale[p];
            const double after = reporter.get(std::string(pairs[p].name) + "/after" + arg) * scale[p];
            const double floor = p == 0 ? reporter.get("fill/floor" + arg) : -1;
            char floortext[40] = "";
            if (floor > 0)
                std::snprintf(floortext, sizeof floortext, "%.2f ms (%.1fx)", floor, after / floor);
            std::printf("%-36s %8d %9.3f %-2s %9.3f %-2s %7.1fx %s\n", what[p], size, before, unit[p], after,
                        unit[p], before > 0 && after > 0 ? before / after : 0.0, floortext);
        }
    for (const int size : sizes)
        std::printf("%-36s %8d %12s %9.3f ms\n", "fill from bytes (addbytes)", size, "-",
                    reporter.get("fill/bytes/" + std::to_string(size)));
    for (const int size : sizes)
        std::printf("%-36s %8d %12s %9.3f us\n", "findentry(text, row) among namesakes", size, "-",
                    reporter.get("findentry/after/row/" + std::to_string(size)) * 1000);

    // Memory, each way in a fresh process: the QStrings the editor makes count for the ways
    // that take them.
    std::printf("\n%-36s %8s %14s %14s\n", "vehicle list memory", "entries", "peak grows", "resident grows");
    for (const char* way : {"before", "additems", "addbytes"}) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(memorychild), QString::fromLatin1(way)});
        long peak = -1, resident = -1;
        if (!child.waitForFinished(120000) ||
            std::sscanf(child.readAllStandardOutput().constData(), "%ld %ld", &peak, &resident) != 2)
            std::printf("%-36s: the measuring process failed\n", way);
        else
            std::printf("%-36s %8d %11.1f MB %11.1f MB\n", way, 200000, double(peak) / 1024,
                        double(resident) / 1024);
    }
    benchmark::Shutdown();
    return 0;
}
