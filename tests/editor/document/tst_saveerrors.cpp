// The look before a Save: the errors it finds in the lines the Save writes (looked at anew in the
// edited lines alone where it can) are what a whole check of those lines finds, and they are kept
// as the stored lines' errors once the Save is done.
#include "editor/document/document.h"
#include "editor/document/kindfields.h"
#include "handling/columns.h"
#include "handling/load.h"
#include "tests/support/vehiclelines.h"

#include <QFile>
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

} // namespace

class tst_saveerrors : public QObject {
    Q_OBJECT
private slots:
    void randomedits_data();
    void randomedits();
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
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    editor::document doc;
    QVERIFY(doc.open(path).ok);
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
        const int action = pick(16);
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
        } else {
            // The question before it looks, or the Save goes without it; one the writer refuses
            // changes nothing.
            if (action == 14)
                doc.saveerrors();
            if (doc.save(path).file.ok) {
                // What the look found is what the file now holds.
                handling::handlingdata read;
                handling::fileresult result;
                QVERIFY(handling::loadfile(read, path, result));
                const auto stored =
                    handling::checkfile(read, handling::checkbasis::stored, handling::checkscope::errors);
                QCOMPARE(described(doc.storederrors()), described(stored));
            }
        }
        const auto saved =
            handling::checkfile(doc.table(), handling::checkbasis::saved, handling::checkscope::errors);
        QCOMPARE(described(doc.saveerrors()), described(saved));
        QCOMPARE(described(doc.addederrors()), described(handling::newerrors(doc.storederrors(), saved)));
    }
}

QTEST_GUILESS_MAIN(tst_saveerrors)
#include "tst_saveerrors.moc"
