// Files far beyond the original format's size, rows of every size and many edits: read, kept and
// written back byte for byte.
#include "tests/support/recorders.h"
#include "handling/columns.h"

#include "handling/load.h"
#include "handling/save.h"
#include "tests/support/reference.h"

#include <QTemporaryDir>
#include <QtTest>

#include <random>

using handling::handlingdata;

class tst_largefiles : public QObject {
    Q_OBJECT

private slots:
    void largefiles();
    void cellsacrossrowsizes_data();
    void cellsacrossrowsizes();
    void manyedits();
    void largeshapes();
};

void tst_largefiles::largefiles() {
    // Far beyond the 500 lines and 300 vehicles of the original format. The vehicle lines are in
    // the written layout already, so the saved file must equal the read one byte for byte.
    QTemporaryDir dir;
    QByteArray file;
    int vehicles = 0;
    for (int i = 0; i < 20000; ++i) {
        if (i % 10 < 7) {
            file += "; comment " + QByteArray::number(i) + "\r\n";
            continue;
        }
        file += ("V" + QByteArray::number(i)).leftJustified(14, ' ') +
                QByteArray::number(i).rightJustified(8, ' ');
        for (int c = 3; c <= handling::fieldcount; ++c)
            file += " " + QByteArray::number(c);
        file += "\r\n";
        ++vehicles;
    }
    QCOMPARE(vehicles, 6000);
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    QVERIFY(writefile(path, file));
    handlingdata data;
    recordingview view;
    QVERIFY(handling::loadfile(data, path, view));
    QCOMPARE(data.linecount(), 20000);
    QCOMPARE(data.carcount(), 6000);
    QCOMPARE(int(view.carlist.size()), 6000);
    QCOMPARE(data.findcar("V19999"), 6000);
    QCOMPARE(data.cell(6000, 2), "19999");
    QCOMPARE(data.cell(6000, 33), "33");
    recordingsink sink;
    const QString copy = dir.filePath(QStringLiteral("saved.cfg"));
    QVERIFY(handling::savefile(data, copy, sink));
    QVERIFY(filecontent(copy) == file);
}

// A row keeps its offsets in 16 bits up to 64 KiB and in 32 bits beyond: edits that cross the
// border either way, and a copy of the table, must keep every cell.
void tst_largefiles::cellsacrossrowsizes_data() {
    QTest::addColumn<int>("tokensize");    // of column 3 in the file
    QTest::addColumn<QList<int>>("edits"); // sizes column 5 is set to, one after the other
    QTest::newRow("narrow grows past 64 KiB and back") << 3 << QList<int>{70000, 1, 65535, 65536};
    QTest::newRow("wide from the file shrinks") << 70000 << QList<int>{0, 5};
    QTest::newRow("just under the border") << 65000 << QList<int>{400, 600, 0};
}

void tst_largefiles::cellsacrossrowsizes() {
    QFETCH(int, tokensize);
    QFETCH(QList<int>, edits);
    const std::string token(std::size_t(tokensize), 'm');
    const std::string line = "ADMIRAL\t1650.0 " + token + " 4 5 6";
    handlingdata data;
    loadtext(data, line + "\r\n");
    std::vector<std::string> model(handling::columncount);
    model[0] = line;
    model[1] = "ADMIRAL";
    model[2] = "1650.0";
    model[3] = token;
    model[4] = "4";
    model[5] = "5";
    model[6] = "6";
    model[handling::col::vehicleclass] = "CAR";
    const auto check = [&](const handlingdata& table) {
        for (int column = 0; column < handling::columncount; ++column)
            if (table.cell(1, column) != model[std::size_t(column)])
                return column;
        return -1;
    };
    QCOMPARE(check(data), -1);
    for (int size : edits) {
        model[5] = std::string(std::size_t(size), char('a' + size % 26));
        data.setcell(1, 5, model[5]);
        QCOMPARE(check(data), -1);
        const handlingdata copy = data;
        QCOMPARE(check(copy), -1);
    }
}

// Rows lie side by side in one buffer: cells that grow, shrink, move their row, come from
// another cell of the table, or are set in the scratch row must leave every other cell as it
// was, in copies and across a second read as well.
void tst_largefiles::manyedits() {
    const std::string file =
        "; head\r\nADMIRAL\t1650.0 2.2 5.0\r\n  tab\tled 1\r\nBIKE     500.0 1 2 3 4 5\r\n"
        "RIO 900.0\r\n";
    handlingdata data;
    loadtext(data, file);
    QCOMPARE(data.carcount(), 4);
    std::vector<std::vector<std::string>> model(5, std::vector<std::string>(handling::columncount));
    for (int row = 0; row <= 4; ++row)
        for (int column = 1; column < handling::columncount; ++column)
            model[std::size_t(row)][std::size_t(column)] = std::string(data.cell(row, column));
    const auto differs = [&](const handlingdata& table) {
        for (int row = 0; row <= 4; ++row)
            for (int column = 1; column < handling::columncount; ++column)
                if (table.cell(row, column) != model[std::size_t(row)][std::size_t(column)])
                    return QStringLiteral("row %1, column %2").arg(row).arg(column);
        return QString();
    };
    std::mt19937 random(7);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    for (int step = 0; step < 3000; ++step) {
        const int row = pick(5), column = 1 + pick(handling::columncount - 1);
        std::string text;
        if (pick(4) == 0) {
            // A cell of the table itself, which may lie in the very buffer being changed.
            const int fromrow = pick(5), fromcolumn = 1 + pick(handling::columncount - 1);
            text = model[std::size_t(fromrow)][std::size_t(fromcolumn)];
            data.setcell(row, column, data.cell(fromrow, fromcolumn));
        } else {
            const int size = pick(8) == 0 ? 300 + pick(3000) : pick(12);
            text = std::string(std::size_t(size), char('a' + step % 26));
            data.setcell(row, column, text);
        }
        model[std::size_t(row)][std::size_t(column)] = text;
        const QString wrong = differs(data);
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(wrong)));
        if (step % 500 == 0)
            QCOMPARE(differs(handlingdata(data)), QString());
    }
    // A second read replaces rows 1 on; the scratch row stays.
    loadtext(data, file);
    for (int column = 1; column < handling::columncount; ++column)
        QCOMPARE(data.cell(0, column), model[0][std::size_t(column)]);
    QCOMPARE(data.cell(1, 1), "ADMIRAL");
    QCOMPARE(data.cell(4, 2), "900.0");
}

// A large file is read in runs side by side: every row must hold its own line's fields, whatever
// run it falls in, long rows and odd lines included.
void tst_largefiles::largeshapes() {
    const char* heads[] = {"ADMIRAL", "rio", "BIKE\t", "  lead", "MOPED   ", "0042", "\tTAB"};
    QRandomGenerator random(11);
    std::vector<std::string> lines;
    std::string file;
    for (int i = 0; i < 30000; ++i) {
        std::string line;
        switch (random.bounded(8)) {
        case 0:
            line = "; note " + std::to_string(i);
            break;
        case 1:
            line = "";
            break;
        default:
            line = heads[random.bounded(int(std::size(heads)))];
            for (int field = 0, n = int(random.bounded(1, 40)); field < n; ++field)
                line += (random.bounded(3) == 0 ? "\t " : " ") + std::to_string(random.bounded(100000));
            if (random.bounded(5000) == 0)
                line += " " + std::string(70000, 'w'); // a row over 64 KiB
            break;
        }
        lines.push_back(line);
        file += line + (i % 7 == 0 ? "\n" : "\r\n");
    }
    handlingdata data;
    loadtext(data, file);
    int row = 0;
    for (const std::string& line : lines) {
        if (line.empty() || line[0] == ';')
            continue;
        ++row;
        const std::vector<referencefield> fields = referencefields(line);
        for (int column = 1; column <= handling::fieldcount; ++column) {
            const std::string expected =
                std::size_t(column) <= fields.size() ? fields[std::size_t(column) - 1].text : std::string();
            if (data.cell(row, column) != expected)
                QFAIL(qPrintable(QStringLiteral("row %1, column %2").arg(row).arg(column)));
        }
        QCOMPARE(data.cell(row, handling::col::vehicleclass), handling::vehicleclass(line));
        QCOMPARE(data.cell(row, 0), line);
    }
    QCOMPARE(data.carcount(), row);
}

QTEST_GUILESS_MAIN(tst_largefiles)
#include "tst_largefiles.moc"
