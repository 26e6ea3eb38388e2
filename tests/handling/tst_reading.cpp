// Reading: the vehicle classes, the fields and lines kept byte for byte, the look-up of vehicles,
// a second read and what the reader tells its view.
#include "handling/columns.h"
#include "tests/support/recorders.h"

#include "handling/load.h"
#include "tests/support/texts.h"

#include <QtTest>

using handling::handlingdata;

// Loads small texts from memory and checks what the table then holds: lines by slot, vehicles by
// row and column, and the look-up by identifier. Slots count stored lines and rows count vehicle
// lines, both from 1, so a comment moves the slots on but not the rows. Column 0 is the line as
// read and column 1 its identifier. Row 0 is a scratch row that a load leaves alone, and 0 is also
// the look-up's answer when nothing is found. The last three tests load twice into one table to
// see what carries over.
class tst_reading : public QObject {
    Q_OBJECT

private slots:
    void vehicleclass_data();
    void vehicleclass();
    void fields_data();
    void fields();
    void lines_data();
    void lines();
    void keepsbytes();
    void findcar_data();
    void findcar();
    void findcarindex();
    void secondread();
    void viewcalls();
};

void tst_reading::vehicleclass_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("bike padded") << QByteArray("BIKE     500.0") << QByteArray("BIKE");
    // The class comes from the identifier padded to 8, whatever blank follows it.
    QTest::newRow("bike then tab") << QByteArray("BIKE\t500.0 1 2") << QByteArray("BIKE");
    QTest::newRow("hunter then tab") << QByteArray("HUNTER\t9000.0 1 2") << QByteArray("FLY");
    QTest::newRow("rio one space") << QByteArray("RIO 900.0 1 2 3") << QByteArray("BOAT");
    QTest::newRow("rio blanks and tab") << QByteArray("RIO  \t900.0 1 2 3") << QByteArray("BOAT");
    // RIOX padded to 8 is not RIO padded to 8, so the line falls to CAR.
    QTest::newRow("longer token is no head") << QByteArray("RIOX     900.0") << QByteArray("CAR");
    QTest::newRow("rio padded") << QByteArray("RIO      900.0") << QByteArray("BOAT");
    // MAVERICK fills the 8 characters by itself, so what follows it does not count.
    QTest::newRow("maverick anything") << QByteArray("MAVERICKXYZ 1") << QByteArray("FLY");
    QTest::newRow("admiral") << QByteArray("ADMIRAL  1650.0") << QByteArray("CAR");
    // The end of the line is padded like a blank would be.
    QTest::newRow("short line") << QByteArray("BIKE") << QByteArray("BIKE");
    // Here and in the rows for a digit, a hash and a byte above 127 the identifier does not start
    // with a capital A to Z, and the class is empty, not CAR.
    QTest::newRow("lower case") << QByteArray("bike     500.0") << QByteArray("");
    QTest::newRow("digit") << QByteArray("4X4      1") << QByteArray("");
    QTest::newRow("hash") << QByteArray("#BIKE    1") << QByteArray("");
    // Blanks in front are skipped before the 8 characters are taken.
    QTest::newRow("leading blank") << QByteArray(" BIKE    1") << QByteArray("BIKE");
    QTest::newRow("tab before a boat") << QByteArray("\tRIO 1") << QByteArray("BOAT");
    QTest::newRow("umlaut byte") << QByteArray("\xC4RGER    1") << QByteArray("");
}

void tst_reading::vehicleclass() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, expected);
    handlingdata data;
    loadtext(data, line.toStdString());
    // A line with an empty class is still a vehicle and has its row.
    QCOMPARE(data.carcount(), 1);
    // The cell is a view, which need not end in a NUL, so its size goes along with the pointer.
    QCOMPARE(QByteArray(data.cell(1, handling::col::vehicleclass).data(),
                        int(data.cell(1, handling::col::vehicleclass).size())),
             expected);
}

void tst_reading::fields_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QStringList>("columns"); // columns 1 onward; the rest must be empty
    QTest::newRow("spaces and tabs") << QByteArray("ADMIRAL \t 1650.0\t\t2.2  ")
                                     << texts({"ADMIRAL", "1650.0", "2.2"});
    // The game skips the blanks a line begins with: a mark behind them is an identifier.
    QTest::newRow("leading blanks") << QByteArray("  ; word") << texts({";", "word"});
    // A line of blanks makes a row with empty field columns, while column 0 keeps the blanks.
    QTest::newRow("blanks only") << QByteArray(" \t  ") << QStringList{};
    QStringList many;
    QByteArray line;
    for (int i = 1; i <= 34; ++i) {
        line += "t" + QByteArray::number(i) + " ";
        if (i <= 33)
            many << QStringLiteral("t%1").arg(i);
    }
    // The token t34 gets no cell, but column 0 still holds it as part of the line.
    QTest::newRow("34 tokens keep 33") << line << many;
    QStringList indented;
    QByteArray blankfirst = " \t";
    for (int i = 1; i <= 34; ++i) {
        blankfirst += "u" + QByteArray::number(i) + " ";
        if (i <= 33)
            indented << QStringLiteral("u%1").arg(i);
    }
    // The blanks in front use up no column: u1 is in column 1 and u33 in column 33.
    QTest::newRow("indented line keeps 33") << blankfirst << indented;
}

void tst_reading::fields() {
    QFETCH(QByteArray, line);
    QFETCH(QStringList, columns);
    handlingdata data;
    loadtext(data, line.toStdString());
    QCOMPARE(data.carcount(), 1);
    QCOMPARE(data.cell(1, 0), std::string_view(line.constData(), line.size()));
    for (int c = 1; c <= handling::fieldcount; ++c) {
        const std::string expected = c <= columns.size() ? columns[c - 1].toStdString() : std::string();
        QVERIFY2(data.cell(1, c) == expected, qPrintable(QStringLiteral("column %1").arg(c)));
    }
}

// Which lines a file yields and which of them become vehicles.
void tst_reading::lines_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("cars");
    // No bytes give no line at all, not one empty line.
    QTest::newRow("empty file") << QByteArray() << QStringList{} << QStringList{};
    QTest::newRow("crlf at end") << QByteArray("A 1\r\nB 2\r\n") << texts({"A 1", "B 2"})
                                 << texts({"A", "B"});
    // The last line counts without a terminator too, and a terminator at the end, as in the row
    // before, starts no further line.
    QTest::newRow("no terminator at end")
        << QByteArray("A 1\r\nB 2") << texts({"A 1", "B 2"}) << texts({"A", "B"});
    QTest::newRow("lone lf and cr") << QByteArray("A\nB\rC\r\n") << texts({"A", "B", "C"})
                                    << texts({"A", "B", "C"});
    // CR LF is one end, but in the other order LF ends A and CR then ends an empty line before B.
    QTest::newRow("lf cr is two ends") << QByteArray("A\n\rB") << texts({"A", "", "B"}) << texts({"A", "B"});
    // A line that begins with one of the four marks takes a slot but no row: V is slot 5 and row
    // 1.
    QTest::newRow("markers") << QByteArray(";c\r\n%\r\n!x\r\n$y\r\nV 1\r\n")
                             << texts({";c", "%", "!x", "$y", "V 1"}) << texts({"V"});
    QTest::newRow("empty line is only stored")
        << QByteArray("A\r\n\r\nB\r\n") << texts({"A", "", "B"}) << texts({"A", "B"});
    // Two blanks are not an empty line. They make a row with an empty identifier, and the list
    // gets an entry for it.
    QTest::newRow("blank line is a vehicle")
        << QByteArray("A\r\n  \r\n") << texts({"A", "  "}) << texts({"A", ""});
    // CR LF, LF and CR are three ends, so there are three empty lines.
    QTest::newRow("only terminators") << QByteArray("\r\n\n\r") << texts({"", "", ""}) << QStringList{};
}

void tst_reading::lines() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, cars);
    handlingdata data;
    recordingview view;
    handling::loadbytes(data, std::string_view(file.constData(), file.size()), view);
    QCOMPARE(data.linecount(), lines.size());
    for (int slot = 1; slot <= data.linecount(); ++slot)
        QCOMPARE(QString::fromStdString(std::string(data.fileline(slot))), lines[slot - 1]);
    QCOMPARE(data.carcount(), cars.size());
    QStringList listed;
    for (const std::string& id : view.carlist)
        listed << QString::fromStdString(id);
    // The entries the view was given are compared as well as the row count, so one that is
    // missing, doubled or out of order shows.
    QCOMPARE(listed, cars);
}

void tst_reading::keepsbytes() {
    // The length is given because a string made from the bare literal would stop at the NUL behind
    // CAR. NUL, 0x01 and the bytes above 127 are not blanks: the two spaces alone split the 11
    // bytes, into fields of 5, 3 and 1.
    const std::string line("CAR\0X \x80\xFF\x01 \xE4", 11);
    handlingdata data;
    loadtext(data, line + "\r\n");
    QCOMPARE(data.fileline(1), std::string_view(line));
    QCOMPARE(data.cell(1, 1), std::string_view("CAR\0X", 5));
    QCOMPARE(data.cell(1, 2), std::string_view("\x80\xFF\x01"));
    QCOMPARE(data.cell(1, 3), std::string_view("\xE4"));
}

void tst_reading::findcar_data() {
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<int>("row");
    QTest::newRow("exact") << QByteArray("ADMIRAL") << 2;
    QTest::newRow("lower case") << QByteArray("admiral") << 0;
    QTest::newRow("trailing blank") << QByteArray("ADMIRAL ") << 0;
    QTest::newRow("prefix") << QByteArray("ADMIRA") << 0;
    // MOPED stands in rows 1 and 3, and the lowest row is the answer.
    QTest::newRow("first of duplicates") << QByteArray("MOPED") << 1;
    QTest::newRow("indented identifier") << QByteArray("blank") << 4;
    // No row here has an empty identifier. Once a row has one, the empty text finds it, which
    // findcarindex checks.
    QTest::newRow("no empty identifier") << QByteArray("") << 0;
    QTest::newRow("unknown") << QByteArray("NOTHERE") << 0;
}

void tst_reading::findcar() {
    QFETCH(QByteArray, id);
    QFETCH(int, row);
    handlingdata data;
    // Set before the load, which keeps row 0, so that the look-up really has a matching cell to
    // pass over.
    data.setcell(0, 1, "NOTHERE"); // row 0 is never found
    loadtext(data, "MOPED    1\r\nADMIRAL  2\r\nMOPED    3\r\n  blank 4\r\n");
    QCOMPARE(data.findcar(id.toStdString()), row);
}

// findcar keeps an index; it must answer as a scan from row 1 would after every change.
void tst_reading::findcarindex() {
    handlingdata data;
    // The plain answer to compare with: the first match from row 1, or 0. It holds the table by
    // reference and so sees each later change.
    const auto scan = [&](std::string_view id) {
        for (int r = 1; r <= data.carcount(); ++r)
            if (data.cell(r, 1) == id)
                return r;
        return 0;
    };
    const auto agrees = [&] {
        // The text has V0 to V49. Asking up to V59 also covers identifiers that are missing, or
        // that are added further down.
        for (int k = 0; k < 60; ++k) {
            const std::string id = "V" + std::to_string(k);
            if (data.findcar(id) != scan(id))
                return false;
        }
        return data.findcar("") == scan("");
    };
    std::string text;
    // 7 and 50 share no factor, so i * 7 % 50 takes each value from 0 to 49 once in 50 steps, and
    // each identifier comes 6 times.
    for (int i = 0; i < 300; ++i) // many duplicates, more rows than the index starts with
        text += "V" + std::to_string(i * 7 % 50) + " 1\r\n";
    loadtext(data, text);
    QVERIFY(agrees());
    // V3 first comes at i = 29, since 203 % 50 is 3. Row 30 is renamed, and row 80 must answer for
    // V3 from then on.
    data.setcell(data.findcar("V3"), 1, "V55"); // the next V3 comes forward, V55 is new
    QVERIFY(agrees());
    // V7 leaves row 2, so row 52 is its first, and the empty identifier must now find row 2.
    data.setcell(data.findcar("V7"), 1, "");
    QVERIFY(agrees());
    // V55 and the empty identifier came from edits, so the index must drop them along with the old
    // rows.
    loadtext(data, text + "V59 1\r\n"); // a new read adds the rows afresh
    QVERIFY(agrees());
    QCOMPARE(data.findcar("V59"), data.carcount());
    data.clearcars();
    QCOMPARE(data.findcar("V3"), 0);
}

// A second read leaves nothing of the first behind but the slots above linecount.
void tst_reading::secondread() {
    handlingdata data;
    data.setcell(0, 5, "scratch");
    loadtext(data, "A 1\r\nB 2\r\n;x\r\nC 3 4 5\r\n");
    // The comment line takes a slot but no row, so it does not count as a vehicle without an
    // identifier.
    QCOMPARE(data.findcar(""), 0);
    loadtext(data, "D 9\r\n");
    QCOMPARE(data.linecount(), 1);
    QCOMPARE(data.carcount(), 1);
    QCOMPARE(data.fileline(1), "D 9");
    QCOMPARE(data.fileline(3), ";x"); // slots above linecount keep the earlier file's lines
    QCOMPARE(data.findcar("C"), 0);
    QCOMPARE(data.cell(2, 4), ""); // rows above carcount are empty
    QCOMPARE(data.cell(0, 5), "scratch");
    // Both counts go to 0, but the text in the slots stays and can still be read.
    data.clearcars();
    QCOMPARE(data.carcount(), 0);
    QCOMPARE(data.linecount(), 0);
    QCOMPARE(data.cell(0, 5), "scratch");
    QCOMPARE(data.fileline(1), "D 9");
}

void tst_reading::viewcalls() {
    // The fields are emptied and the table cleared before the first entry is listed; the list
    // takes every vehicle line's identifier, duplicates and an indented one's included.
    struct orderview : recordingview {
        handlingdata* data = nullptr;
        // Tells a call that did not come from a call on an empty table, which gives 0.
        int carsatclear = -1;
        void clearfields() override {
            carsatclear = data->carcount();
            recordingview::clearfields();
        }
    } view;
    handlingdata data;
    // Has to be set before the first load, as clearfields reads the table through it.
    view.data = &data;
    handling::loadbytes(data, "A 1\r\n", view);
    handling::loadbytes(data, "B 1\r\n B\r\n;x\r\nB 2\r\n", view);
    // The second load overwrites the 0 of the first with 1: the old vehicle is still in the table
    // while the fields are emptied.
    QCOMPARE(view.carsatclear, 1);
    QCOMPARE(view.calls, (std::vector<std::string>{"clearfields", "clearcarlist", "carlistdone",
                                                   "clearfields", "clearcarlist", "carlistdone"}));
    // The A of the first load is gone, and the comment line between the vehicles adds no entry.
    QCOMPARE(view.carlist, (std::vector<std::string>{"B", "B", "B"}));
}

QTEST_GUILESS_MAIN(tst_reading)
#include "tst_reading.moc"
