// Arbitrary bytes as a handling file, a few arbitrary edits, a save and a second read: every
// line must be what the plain rebuild of the file's rules makes of it, every row must read back
// as it was, a refused save must leave file and line store as they were, and the check of
// what a Save would write must find in the saved file what it foretold.
#include "handling/check.h"
#include "handling/load.h"
#include "handling/save.h"
#include "handling/storage.h"
#include "tests/support/recorders.h"
#include "tests/support/reference.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzzload: %s\n", what);
        std::abort();
    }
}

// A folder in memory where one is at hand: the save's fsync would otherwise dominate.
QString workfolder() {
    static std::unique_ptr<QTemporaryDir> dir = [] {
        const QString shm = QStringLiteral("/dev/shm");
        auto d = std::make_unique<QTemporaryDir>(
            QDir(shm).exists() ? shm + QStringLiteral("/quorvel-fuzz-XXXXXX")
                               : QDir::tempPath() + QStringLiteral("/quorvel-fuzz-XXXXXX"));
        require(d->isValid(), "no temporary folder");
        return d;
    }();
    return dir->path();
}

std::string readall(const QString& path) {
    QFile file(path);
    require(file.open(QIODevice::ReadOnly), "cannot read back the saved file");
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void writeall(const QString& path, std::string_view bytes) {
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot write the input file");
    require(file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()),
            "short write of the input file");
}

std::vector<std::string> lines(const handling::handlingdata& data) {
    std::vector<std::string> out;
    for (int slot = 1; slot <= data.linecount(); ++slot)
        out.emplace_back(data.fileline(slot));
    return out;
}

bool samefindings(const std::vector<handling::finding>& a, const std::vector<handling::finding>& b) {
    const auto same = [](const handling::finding& x, const handling::finding& y) {
        return x.line == y.line && x.row == y.row && x.column == y.column && x.rule == y.rule &&
               x.kind == y.kind && x.vehicle == y.vehicle && x.text == y.text && x.reads == y.reads &&
               x.other == y.other && x.count == y.count;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* raw, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(raw), size);
    const QString target = workfolder() + QStringLiteral("/handling.cfg");
    writeall(target, input);

    nullview view;
    handling::handlingdata data;
    handling::fileresult read;
    if (!handling::loadfile(data, target, view, read)) {
        // UTF-16 and UTF-32 text is refused, with nothing read.
        require(read.cause != handling::filecause::none && read.cause == handling::encodingof(input),
                "loadfile refused a readable file");
        require(data.linecount() == 0 && data.carcount() == 0, "a refused file was read");
        return 0;
    }
    // Every line with its own end, a UTF-8 byte order mark in front of them.
    require(handling::filebytes(data) == input, "the line store differs from the file's bytes");

    // Edits as the window could make them, with texts cut from the input: blanks, terminators
    // and long values included. Their parameters come from the input's last bytes.
    FuzzedDataProvider params(raw, size);
    const int edits = data.carcount() > 0 ? params.ConsumeIntegralInRange(0, 3) : 0;
    for (int e = 0; e < edits; ++e) {
        const int row = 1 + params.ConsumeIntegralInRange(0, data.carcount() - 1);
        const int column = params.ConsumeIntegralInRange(2, handling::fieldcount);
        const std::size_t from = params.ConsumeIntegralInRange<std::size_t>(0, size);
        const std::size_t length = params.ConsumeIntegralInRange<std::size_t>(0, 12);
        data.setcell(row, column, input.substr(from, length));
    }

    // What every slot must hold after the save, from the rules written the plain way.
    const std::vector<std::string> before = lines(data);
    handling::handlingdata expected = data;
    referencesave(expected);

    const std::vector<handling::finding> foretold = handling::checkfile(data, handling::checkbasis::saved);
    const handling::refusal refusal = handling::unsavable(data);
    const bool refuses = refusal.reason != handling::refusal::none;
    recordingsink sink;
    const bool saved = handling::savefile(data, target, sink);
    // Rebuilt lines may make a file the reader would take for UTF-16 text: refused too.
    const bool asencoded = !saved && !refuses && sink.refusals.size() == 1 &&
                           sink.refusals[0].reason == handling::refusal::encoding;
    require(!asencoded ||
                handling::encodingof(handling::savedlines(data).bytes.view()) != handling::filecause::none,
            "a save was refused as UTF-16 or UTF-32 text that is none");
    if (!saved) {
        require(refuses || asencoded, "a save failed that should have worked");
        require(sink.failures.empty() && sink.refusals.size() == 1 &&
                    (asencoded ||
                     (sink.refusals[0].row == refusal.row && sink.refusals[0].column == refusal.column &&
                      sink.refusals[0].reason == refusal.reason)),
                "a refused save did not name its reason once");
        require(lines(data) == before, "a refused save changed the line store");
        require(readall(target) == input, "a refused save changed the file");
        return 0;
    }
    require(!refuses && sink.failures.empty() && sink.refusals.empty(),
            "a save went through that should be refused");

    const std::string written = readall(target);
    require(written == handling::filebytes(data), "the file differs from the line store");
    for (int slot = 1; slot <= data.linecount(); ++slot)
        require(data.fileline(slot) == expected.fileline(slot), "a line differs from the rules' rebuild");

    // Every line was written from its own row, rebuilt or as read, so each row reads back whole.
    handling::handlingdata again;
    require(handling::loadfile(again, target, view), "cannot read the saved file");
    require(again.linecount() == data.linecount() && again.carcount() == data.carcount(),
            "the saved file has other lines or vehicles");
    for (int row = 1; row <= data.carcount(); ++row)
        for (int column = 1; column <= handling::fieldcount; ++column)
            require(again.cell(row, column) == data.cell(row, column),
                    "a saved row reads back as other values");
    require(samefindings(handling::checkfile(again), foretold),
            "the saved file's check differs from the foretold");

    require(handling::savefile(again, target, sink), "the saved file cannot be saved again");
    require(readall(target) == written, "a second save wrote other bytes");
    return 0;
}
