// The look before a Save: the errors it finds in the lines the Save writes (looked at anew in the
// edited lines alone where it can) are what a whole check of those lines finds, and they are kept
// as the stored lines' errors once the Save is done.
#include "editor/document/document.h"
#include "editor/document/kindfields.h"
#include "handling/columns.h"
#include "handling/load.h"
#include "tests/support/recorders.h"
#include "tests/support/vehiclelines.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <algorithm>
#include <random>

namespace {

// Everything a finding says, to compare.
QStringList described(const std::vector<handling::finding>& found) {
    QStringList all;
    for (const handling::finding& f : found)
        all << QStringLiteral("%1 %2 row %3 col %4 other %5 count %6 %7 [%8] [%9]")
                   .arg(f.line)
                   .arg(static_cast<int>(f.rule))
                   .arg(f.row)
                   .arg(f.column)
                   .arg(f.other)
                   .arg(f.count)
                   .arg(QString::fromStdString(f.vehicle), QString::fromStdString(f.text),
                        QString::fromStdString(f.reads));
    return all;
}

const QByteArray bikeline = "! BIKE 0.3 4.0 0.3 4.0 45.0 30.0 2.0 0.6 0.1 0.0 35.0 -20.0 0.9 1.0 1.0";

// The file on disk as the test keeps it: its errors, and where each of its lines stands in the
// table now, followed from the outside. Only vehicle and bike lines come and go here.
struct diskfile {
    std::vector<handling::finding> errors;
    std::vector<int> rowslots;   // the disk's vehicle rows' lines, from row 1
    std::vector<int> from;       // for each line of the table now, the disk's line; 0 for one added
    std::vector<int> carlines;   // the table's vehicle lines before the action
    int lastbike = 0, lines = 0; // the table's last bike line and line count before it
    int changedrow = 0;          // the row rowschanged told

    bool read(const QString& path) {
        handling::handlingdata disk;
        handling::fileresult result;
        if (!handling::loadfile(disk, path, result))
            return false;
        errors = handling::checkfile(disk, handling::checkbasis::stored, handling::checkscope::errors);
        rowslots.clear();
        for (int row = 1; row <= disk.carcount(); ++row)
            rowslots.push_back(disk.carline(row));
        from.resize(static_cast<std::size_t>(disk.linecount()));
        for (std::size_t i = 0; i < from.size(); ++i)
            from[i] = static_cast<int>(i) + 1;
        return true;
    }
    void before(const editor::document& doc) {
        const handling::handlingdata& now = doc.table();
        carlines.clear();
        for (int row = 1; row <= now.carcount(); ++row)
            carlines.push_back(now.carline(row));
        const int bikes = doc.kindcount(handling::linekind::bike);
        lastbike = bikes > 0 ? doc.kindslot(handling::linekind::bike, bikes) : 0;
        lines = now.linecount();
    }
    void after(const editor::document& doc) {
        const handling::handlingdata& now = doc.table();
        const int cars = static_cast<int>(carlines.size());
        int slot = 0;
        if (now.carcount() != cars)
            slot = now.carcount() > cars ? now.carline(changedrow) : carlines[std::size_t(changedrow) - 1];
        else if (now.linecount() != lines)
            slot = now.linecount() > lines
                       ? doc.kindslot(handling::linekind::bike, doc.kindcount(handling::linekind::bike))
                       : lastbike;
        if (now.linecount() > lines)
            from.insert(from.begin() + (slot - 1), 0);
        else if (now.linecount() < lines)
            from.erase(from.begin() + (slot - 1));
    }
    // The disk's errors on the lines and rows where the table holds them now.
    std::vector<handling::finding> moved(const handling::handlingdata& now) const {
        std::vector<int> at(from.size() + rowslots.size() + 2, 0);
        for (std::size_t i = 0; i < from.size(); ++i)
            if (from[i] != 0)
                at[static_cast<std::size_t>(from[i])] = static_cast<int>(i) + 1;
        std::vector<int> rowof(from.size() + 2, 0);
        for (int row = 1; row <= now.carcount(); ++row)
            rowof[static_cast<std::size_t>(now.carline(row))] = row;
        const auto rowat = [&](int row) {
            return row == 0 ? 0
                            : rowof[static_cast<std::size_t>(
                                  at[static_cast<std::size_t>(rowslots[static_cast<std::size_t>(row) - 1])])];
        };
        std::vector<handling::finding> found;
        for (handling::finding f : errors) {
            using handling::findingrule;
            const bool whole = f.rule == findingrule::noend || f.rule == findingrule::more ||
                               f.rule == findingrule::toolarge || f.rule == findingrule::openend;
            if (f.line != 0 && at[static_cast<std::size_t>(f.line)] == 0 && !whole)
                continue;
            if (f.line != 0)
                f.line = at[static_cast<std::size_t>(f.line)] != 0 ? at[static_cast<std::size_t>(f.line)]
                                                                   : now.linecount();
            if (f.rule == findingrule::lonecr || f.rule == findingrule::emptyline ||
                f.rule == findingrule::blankline || f.rule == findingrule::repeated)
                f.other = at[static_cast<std::size_t>(f.other)];
            f.row = rowat(f.row);
            found.push_back(std::move(f));
        }
        return found;
    }
};

} // namespace

class tst_saveerrors : public QObject {
    Q_OBJECT
private slots:
    void randomedits_data();
    void randomedits();
    void firstedits_data();
    void firstedits();
    void savedandundone();
    void restoredcopy_data();
    void restoredcopy();
};

void tst_saveerrors::randomedits_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("rounds");
    // A line too long already, namesakes, a bike line, the end and a vehicle behind it.
    QTest::newRow("end line") << cfglines({goodcar("ADMIRAL"),
                                           goodcar("KESTREL", {{14, QByteArray(180, '1')}}),
                                           goodcar("ADMIRAL"), bikeline, goodcar("BIKE"), endline,
                                           goodcar("LATE")})
                              << 200;
    // Just under the game's buffer, which one long value overruns; no end line.
    QByteArray full = cfglines({goodcar("ADMIRAL"), bikeline, goodcar("BIKE")});
    while (full.size() < 54'850)
        full += "; " + QByteArray(60, 'x') + "\r\n";
    QTest::newRow("size") << full << 200;
    // A lone CR joins two lines: only the whole check reads them.
    // More errors than the list holds: a namesake further down and too few fields on every line;
    // a long value adds one, which the list no longer shows or only counts.
    QByteArray many;
    for (int i = 0; i < 50'100; ++i)
        many += "ADMIRAL " + QByteArray::number(i) + " 2.2 5.0\r\n";
    QTest::newRow("capped") << many << 30;
    QTest::newRow("lone CR") << goodcar("ADMIRAL") + "\r" + goodcar("BIKE") + "\r\n" + endline + "\r\n" << 50;
}

void tst_saveerrors::randomedits() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, rounds);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    QVERIFY(writefile(path, bytes));
    editor::document doc;
    QVERIFY(doc.open(path).ok);
    diskfile disk;
    QVERIFY(disk.read(path));
    QObject::connect(&doc, &editor::document::rowschanged, [&](int row) { disk.changedrow = row; });
    // Too long, a top speed that hangs the game, gears, an empty last field (too few), good ones.
    const std::string pool[] = {"1650.0", "1.5", std::string(120, '2'), std::string(190, '3'), "7",
                                "22.0",   ""};
    const int bikevalue = editor::kindcolumn(handling::linekind::bike, 1);
    std::mt19937 random(28);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Half the edits among the last lines, where a long list only counts its findings.
    const auto anyrow = [&] {
        const int count = doc.carcount();
        return pick(2) ? 1 + pick(count) : std::max(1, count - pick(std::min(count, 200)));
    };
    for (int round = 0; round < rounds; ++round) {
        const int action = pick(17);
        disk.before(doc);
        if (action < 7) {
            const int column = pick(4) == 0 ? 2 + pick(2) * (handling::fieldcount - 2) : 2 + pick(32);
            doc.setcell(anyrow(), column, pool[pick(7)]);
        } else if (action < 9) {
            if (doc.kindcount(handling::linekind::bike) > 0)
                doc.setcell(1, bikevalue + pick(15), pool[pick(6)]);
        } else if (action < 10) {
            doc.setcell(anyrow(), handling::col::identifier, pick(2) ? "ADMIRAL" : "KESTREL");
        } else if (action < 11) {
            doc.addcar(goodcar(pick(2) ? "ADMIRAL" : "BANSHEE").toStdString(), QStringLiteral("Neu"));
        } else if (action < 13) {
            doc.undostack()->undo();
        } else if (action < 14) {
            doc.undostack()->redo();
        } else if (action < 15) {
            // A whole bike line, or one of too few values.
            doc.addkindline(pick(2) ? bikeline.toStdString() : "! BIKE 0.3", QStringLiteral("Neu"));
        } else {
            // The question before it looks, or the Save goes without it; one the writer refuses
            // changes nothing.
            if (action == 15)
                doc.saveerrors();
            if (doc.save(path).file.ok) {
                // What the look found is what the file now holds.
                QVERIFY(disk.read(path));
                QCOMPARE(described(doc.storederrors()), described(disk.errors));
            }
        }
        disk.after(doc);
        const auto saved =
            handling::checkfile(doc.table(), handling::checkbasis::saved, handling::checkscope::errors);
        QCOMPARE(described(doc.saveerrors()), described(saved));
        const auto stored = disk.moved(doc.table());
        QCOMPARE(described(doc.storederrors()), described(stored));
        QCOMPARE(described(doc.addederrors()), described(handling::newerrors(stored, saved)));
    }
}

void tst_saveerrors::firstedits_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("what");
    QTest::addColumn<bool>("asks");
    const QByteArray bytes = cfglines({goodcar("ADMIRAL"), bikeline, goodcar("BIKE"), endline});
    QTest::newRow("a top speed that hangs") << bytes << 0 << true;
    QTest::newRow("a bike value that makes its line too long") << bytes << 1 << true;
    QTest::newRow("an added vehicle of too few fields") << bytes << 2 << true;
    QTest::newRow("an added bike line of too few values") << bytes << 3 << true;
    // The file lacks its end line already, wherever its last line lies.
    QTest::newRow("a vehicle added to a file without end")
        << cfglines({goodcar("ADMIRAL"), goodcar("BIKE")}) << 4 << false;
}

// Edits made before anything looked at the file: the errors a Save adds are those the file read
// from disk lacks, not those of a look made after the edits.
void tst_saveerrors::firstedits() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, what);
    QFETCH(bool, asks);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    QVERIFY(writefile(path, bytes));
    editor::document doc;
    QVERIFY(doc.open(path).ok);
    if (what == 0)
        doc.setcell(1, handling::col::maxvelocity, "1e9");
    else if (what == 1)
        doc.setcell(1, editor::kindcolumn(handling::linekind::bike, 1), std::string(190, '3'));
    else if (what == 2)
        doc.addcar("BANSHEE 1500.0 2.2", QStringLiteral("Neu"));
    else if (what == 3)
        QVERIFY(doc.addkindline("! BIKE 0.3", QStringLiteral("Neu")));
    else
        doc.addcar(goodcar("BANSHEE").toStdString(), QStringLiteral("Neu"));
    handling::handlingdata read;
    handling::fileresult result;
    QVERIFY(handling::loadfile(read, path, result));
    const auto stored = handling::checkfile(read, handling::checkbasis::stored, handling::checkscope::errors);
    const auto saved =
        handling::checkfile(doc.table(), handling::checkbasis::saved, handling::checkscope::errors);
    const auto added = doc.addederrors();
    QCOMPARE(!added.empty(), asks);
    QCOMPARE(described(added), described(handling::newerrors(stored, saved)));
    // Back at the file as read, a Save adds nothing.
    doc.undostack()->undo();
    QCOMPARE(described(doc.addederrors()), QStringList());
}

// A vehicle added behind the end line and saved, then undone: the file holds its line, the table
// no longer; the errors of that line go with it, the others stay on their lines.
void tst_saveerrors::savedandundone() {
    const QByteArray bytes =
        cfglines({goodcar("ADMIRAL"), endline, goodcar("LATE", {{2, ""}}), goodcar("LAST")});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    QVERIFY(writefile(path, bytes));
    editor::document doc;
    QVERIFY(doc.open(path).ok);
    const auto before = doc.storederrors();
    doc.addcar(goodcar("BANSHEE").toStdString(), QStringLiteral("Neu"));
    QVERIFY(doc.save(path).ok());
    doc.undostack()->undo();
    QCOMPARE(described(doc.storederrors()), described(before));
    QVERIFY(doc.addederrors().empty());
}

void tst_saveerrors::restoredcopy_data() {
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<bool>("asks");
    QTest::newRow("a bike line too long")
        << cfglines({goodcar("ADMIRAL"), bikeline + " " + QByteArray(190, '3'), goodcar("BIKE"), endline})
        << true;
    QTest::newRow("a good vehicle added")
        << cfglines({goodcar("ADMIRAL"), bikeline, goodcar("BIKE"), goodcar("BANSHEE"), endline}) << false;
}

// A recovery copy taken as the table: the file on disk stays as it was, and so do its errors.
void tst_saveerrors::restoredcopy() {
    QFETCH(QByteArray, copy);
    QFETCH(bool, asks);
    const QByteArray bytes = cfglines({goodcar("ADMIRAL"), bikeline, goodcar("BIKE"), endline});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    QVERIFY(writefile(path, bytes));
    editor::document doc;
    QVERIFY(doc.open(path).ok);
    QVERIFY(doc.restore(copy.toStdString()));
    QCOMPARE(!doc.addederrors().empty(), asks);
}

QTEST_GUILESS_MAIN(tst_saveerrors)
#include "tst_saveerrors.moc"
