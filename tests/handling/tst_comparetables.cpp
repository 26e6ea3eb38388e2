/*
 * Checks the adding and dropping of vehicle lines in a handlingdata table, and the comparison of
 * two tables, alone or over a common base. The helpers build a file's bytes in memory with car and
 * lines, load them with table, and look at the outcome through cells, counts and saved bytes, so
 * nothing here goes to disk. Two numberings run side by side: slots count the lines of the file,
 * rows count its vehicles alone. Both start at 1, which leaves 0 free to mean no row.
 */
#include "tests/support/recorders.h"

#include "handling/changes.h"
#include "handling/compare.h"
#include "handling/load.h"
#include "handling/rowline.h"
#include "handling/save.h"

#include <QtTest>

#include <string>
#include <vector>

using handling::handlingdata;

namespace {

// A vehicle line as the game's files have them: a tab after the identifier, leading zeros.
std::string car(const std::string& id, const std::string& mass = "01650.0", const std::string& drive = "r",
                const std::string& flags = "0002000") {
    // Columns count from 1 with the identifier first, so mass is column 2, drive column 16 and
    // flags column 31, out of 33. twoway, threeway and addedline rely on these numbers, and a
    // field put in or taken out here would shift them.
    return id + "\t" + mass + " 2.2 5.0 1.4 0.0 0.1 -0.2 75 0.70 0.82 0.52 5 165.0 22.0 " + drive +
           " P 8.0 0.55 0 32.0 1.3 0.10 0.30 0.55 26000 0.28 -0.16 0.5 0.0 " + flags + " 1 1";
}

handlingdata table(const std::string& bytes) {
    handlingdata data;
    nullview view;
    // qFatal ends the program, so a test can take the returned table as loaded without a check of
    // its own.
    if (!handling::loadbytes(data, bytes, view))
        qFatal("unreadable test file");
    return data;
}

// The last line gets its CR LF too, so byte comparisons expect an end after each line, an appended
// one included.
std::string lines(std::initializer_list<std::string> all) {
    std::string bytes;
    for (const std::string& line : all)
        bytes += line + "\r\n";
    return bytes;
}

// Tests that compare bytes after a setcell come through here, where rebuildlines must run before
// filebytes. Tests that merely insert or remove lines call filebytes directly.
std::string saved(handlingdata& data) {
    handling::rebuildlines(data);
    return handling::filebytes(data);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data runs first and fills the rows
// for the slot of the same name without that ending, so the two must be renamed together.
class tst_comparetables : public QObject {
    Q_OBJECT

private slots:
    void insertandremove();
    void insertbetween();
    void insertafterlongerfile();
    void insertedlinechanges();
    void insertrefused_data();
    void insertrefused();
    void insertlongrow();
    void namesakes();
    void twoway();
    void threeway_data();
    void threeway();
    void vehiclesoverbase();
    void addedline();
};

void tst_comparetables::insertandremove() {
    // The new line goes after the last vehicle line, before the closing comment; every other
    // line stays byte for byte, and removing it gives the file back.
    const std::string file = lines({"; cars", car("ADMIRAL"), "% end of cars", car("BIKE"), "; the end"});
    handlingdata data = table(file);
    const std::string added = "PCJ600        0350.0 1.0";
    const int row = data.insertcar(5, added);
    QCOMPARE(row, 3);
    QCOMPARE(data.carcount(), 3);
    QCOMPARE(data.linecount(), 6);
    QCOMPARE(data.carline(row), 5);
    QCOMPARE(data.cell(row, 1), std::string_view("PCJ600"));
    QCOMPARE(data.cell(row, 2), std::string_view("0350.0"));
    // The added line has three fields, so a column it does not reach reads as empty. Column 34
    // lies past the 33 of a full line and still has a value.
    QCOMPARE(data.cell(row, 4), std::string_view());
    QCOMPARE(data.cell(row, 34), std::string_view("CAR"));
    QCOMPARE(data.findcar("PCJ600"), row);
    // Just the third token may change: the run of blanks behind the identifier and the leading
    // zero of 0350.0 must come out as they went in.
    data.setcell(row, 3, "2.0");
    const std::string with = saved(data);
    QCOMPARE(QByteArray::fromStdString(with),
             QByteArray::fromStdString(lines({"; cars", car("ADMIRAL"), "% end of cars", car("BIKE"),
                                              "PCJ600        0350.0 2.0", "; the end"})));
    data.removecar(row);
    QCOMPARE(data.carcount(), 2);
    QCOMPARE(data.findcar("PCJ600"), 0);
    QCOMPARE(QByteArray::fromStdString(saved(data)), QByteArray::fromStdString(file));
}

void tst_comparetables::insertbetween() {
    // Rows after the new one move on with their lines: an edit of a later namesake still
    // reaches its own line.
    handlingdata data = table(lines({car("MOPED", "1"), car("TAXI"), car("MOPED", "2")}));
    const int row = data.insertcar(2, car("BIKE"));
    QCOMPARE(row, 2);
    QCOMPARE(data.cell(3, 1), std::string_view("TAXI"));
    QCOMPARE(data.carline(3), 3);
    QCOMPARE(data.carline(4), 4);
    // The search starts behind row 1, so it passes over the first MOPED.
    QCOMPARE(data.findcarafter("MOPED", 1), 4);
    data.setcell(4, 2, "3");
    const std::string after = saved(data);
    // The first MOPED must still open the file with mass 1. An edit that went to the wrong
    // namesake would fail here.
    QVERIFY(after.find(car("MOPED", "1")) == 0);
    QVERIFY(after.find(car("MOPED", "3")) != std::string::npos);
    data.removecar(row);
    QCOMPARE(data.cell(2, 1), std::string_view("TAXI"));
    QCOMPARE(data.carline(3), 3);
    QCOMPARE(data.findcarafter("MOPED", 1), 3);
}

void tst_comparetables::insertafterlongerfile() {
    // Slots an earlier, longer file left above the line count are no lines of this file.
    handlingdata data = table(lines({"; one", car("A"), car("B"), car("C"), "; five"}));
    nullview view;
    const std::string file = lines({"; two", car("ADMIRAL")});
    QVERIFY(handling::loadbytes(data, file, view));
    // The file now has two lines, so slot 3 appends. In the earlier file slot 3 held B; were it
    // still taken for a line, the count would not be 3 and B's bytes could turn up in the output.
    QCOMPARE(data.insertcar(3, car("BIKE")), 2);
    QCOMPARE(data.linecount(), 3);
    QCOMPARE(QByteArray::fromStdString(handling::filebytes(data)),
             QByteArray::fromStdString(file + car("BIKE") + "\r\n"));
    data.removecar(2);
    QCOMPARE(QByteArray::fromStdString(handling::filebytes(data)), QByteArray::fromStdString(file));
}

void tst_comparetables::insertedlinechanges() {
    // What a Save would change shows the added line alone, not every line behind it; and a line
    // the file on disk has more, at its own place.
    const std::string file = lines({"; cars", car("ADMIRAL"), car("TAXI"), "; the end", "; really"});
    handlingdata data = table(file);
    // BIKE pushes the two comments from slots 4 and 5 to 5 and 6. A comparison slot by slot would
    // report all three, so the lines have to be aligned first.
    const int row = data.insertcar(4, car("BIKE"));
    handling::savechanges changes = handling::changesonsave(data, file);
    QCOMPARE(changes.lines.size(), std::size_t(1));
    QCOMPARE(changes.layoutonly, 0);
    QCOMPARE(changes.lines[0].slot, 4);
    QCOMPARE(changes.lines[0].row, row);
    QVERIFY(!changes.lines[0].before && changes.lines[0].after);
    QCOMPARE(changes.lines[0].now, car("BIKE"));
    data.removecar(row);
    changes = handling::changesonsave(
        data, lines({"; cars", car("ADMIRAL"), "% new", car("TAXI"), "; the end", "; really"}));
    QCOMPARE(changes.lines.size(), std::size_t(1));
    // This time the extra line is on the disk's side, and slot 3 is its place there; in the table
    // slot 3 holds TAXI, which must not be reported.
    QCOMPARE(changes.lines[0].slot, 3);
    QVERIFY(changes.lines[0].before && !changes.lines[0].after);
    QCOMPARE(changes.lines[0].old, "% new");
}

void tst_comparetables::insertrefused_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("slot 0") << 0 << QByteArray("BIKE 1");
    // The test's file has two lines, so slots 1 to 3 take an insert and 4 is the first one too
    // high. The rows below use slot 1, which is valid, so only the text can cause their refusal.
    QTest::newRow("past the end") << 4 << QByteArray("BIKE 1");
    QTest::newRow("empty line") << 1 << QByteArray();
    QTest::newRow("comment") << 1 << QByteArray("; BIKE 1");
    QTest::newRow("marker") << 1 << QByteArray("$BIKE 1");
}

void tst_comparetables::insertrefused() {
    QFETCH(int, slot);
    QFETCH(QByteArray, line);
    const std::string file = lines({"; x", car("ADMIRAL")});
    handlingdata data = table(file);
    // A refusal returns 0 and must leave no trace, hence the counts and the bytes are compared as
    // well.
    QCOMPARE(data.insertcar(slot, line.toStdString()), 0);
    QCOMPARE(data.carcount(), 1);
    QCOMPARE(data.linecount(), 2);
    QCOMPARE(QByteArray::fromStdString(handling::filebytes(data)), QByteArray::fromStdString(file));
}

void tst_comparetables::insertlongrow() {
    // A row over 64 KiB keeps its offsets apart; its cells and its neighbours' must read right.
    handlingdata data = table(lines({car("ADMIRAL")}));
    const std::string big(70000, '7');
    // The third field starts at offset 5 + 70000 + 1 = 70006, past the 65535 that 16 bits hold.
    // Cut to 16 bits it would be 4470, in the midst of the sevens.
    QCOMPARE(data.insertcar(2, "HUGE " + big + " 3.0"), 2);
    QCOMPARE(data.cell(2, 2).size(), big.size());
    QCOMPARE(data.cell(2, 3), std::string_view("3.0"));
    QCOMPARE(data.cell(1, 2), std::string_view("01650.0"));
    data.setcell(2, 3, "4.0");
    QCOMPARE(data.cell(2, 3), std::string_view("4.0"));
}

void tst_comparetables::namesakes() {
    // The n-th of a repeated identifier goes with the n-th on the other side.
    const handlingdata here = table(lines({car("MOPED"), car("TAXI"), car("MOPED"), car("MOPED")}));
    const handlingdata there = table(lines({car("MOPED"), car("BUS"), car("MOPED")}));
    // The result is indexed by row, with entry 0 unused. Rows 1 and 3 here find MOPED rows 1 and 3
    // there; TAXI and the third MOPED have no partner and get 0.
    QCOMPARE(handling::matchrows(here, there), (std::vector<int>{0, 1, 0, 3, 0}));
    QCOMPARE(handling::matchrows(there, here), (std::vector<int>{0, 1, 0, 3}));
}

void tst_comparetables::twoway() {
    const handlingdata here = table(lines({"; ours", car("ADMIRAL"), car("TAXI"), car("MOPED")}));
    // TAXI's columns shift: "1.4 0.0" against "1.40 .0" keeps the bytes but not the fields.
    std::string taxi = car("TAXI");
    taxi.replace(taxi.find("1.4 0.0"), 7, "1.40 .0");
    const handlingdata there = table(lines({car("BUS"), car("ADMIRAL", "1700.0", "4"), taxi, "! theirs"}));
    const handling::comparison found = handling::comparetables(here, there);
    std::vector<std::tuple<int, int, int>> fields;
    for (const handling::fielddiff& d : found.fields) {
        fields.emplace_back(d.here, d.there, d.column);
        QCOMPARE(d.state, handling::fieldstate::differs);
    }
    // Entries come by row, then by column. Fields are compared as text, not as numbers: 1.4
    // against 1.40 and 0.0 against .0 are both listed, as columns 5 and 6 of TAXI.
    QCOMPARE(fields, (std::vector<std::tuple<int, int, int>>{{1, 2, 2}, {1, 2, 16}, {2, 3, 5}, {2, 3, 6}}));
    QCOMPARE(found.onlyhere, std::vector<int>{3});
    QCOMPARE(found.onlythere, std::vector<int>{1});
    QVERIFY(handling::comparetables(here, here).fields.empty());
}

void tst_comparetables::threeway_data() {
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("here");
    QTest::addColumn<QByteArray>("there");
    QTest::addColumn<int>("state"); // -1: not listed
    using s = handling::fieldstate;
    QTest::newRow("changed there") << QByteArray("1") << QByteArray("1") << QByteArray("2") << int(s::take);
    QTest::newRow("changed here") << QByteArray("1") << QByteArray("2") << QByteArray("1") << int(s::kept);
    QTest::newRow("both, apart") << QByteArray("1") << QByteArray("2") << QByteArray("3") << int(s::conflict);
    QTest::newRow("both, alike") << QByteArray("1") << QByteArray("2") << QByteArray("2") << -1;
    // With no base value nothing tells which side changed, so two different values are a conflict.
    QTest::newRow("no base vehicle") << QByteArray() << QByteArray("2") << QByteArray("3")
                                     << int(s::conflict);
}

void tst_comparetables::threeway() {
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, here);
    QFETCH(QByteArray, there);
    QFETCH(int, state);
    // BUS comes first so that BIKE is row 2 in the base but row 1 on both sides; a base row mixed
    // up with a side's row would show. An empty base value leaves BIKE out altogether.
    const handlingdata common =
        table(lines({car("BUS"), base.isEmpty() ? car("OTHER") : car("BIKE", base.toStdString())}));
    const handlingdata mine = table(lines({car("BIKE", here.toStdString())}));
    const handlingdata theirs = table(lines({car("BIKE", there.toStdString())}));
    const handling::comparison found = handling::comparetables(mine, theirs, &common);
    if (state < 0) {
        QVERIFY(found.fields.empty());
        return;
    }
    QCOMPARE(found.fields.size(), std::size_t(1));
    QCOMPARE(int(found.fields[0].state), state);
    QCOMPARE(found.fields[0].base, base.isEmpty() ? 0 : 2);
}

void tst_comparetables::vehiclesoverbase() {
    // A vehicle one side has alone is new there when the base lacks it, else removed on the
    // other side.
    const handlingdata base = table(lines({car("ADMIRAL"), car("GONE"), car("DROPPED")}));
    const handlingdata here = table(lines({car("ADMIRAL"), car("MINE"), car("DROPPED")}));
    const handlingdata there = table(lines({car("ADMIRAL"), car("GONE"), car("THEIRS")}));
    const handling::comparison found = handling::comparetables(here, there, &base);
    QCOMPARE(found.onlyhere, (std::vector<int>{2, 3}));
    // newhere runs parallel to onlyhere: MINE is not in the base, so it is new, while DROPPED is,
    // so the other side removed it. Without a base newhere stays empty and must not be indexed by
    // onlyhere's positions.
    QCOMPARE(found.newhere, (std::vector<bool>{true, false}));
    QCOMPARE(found.onlythere, (std::vector<int>{2, 3}));
    QCOMPARE(found.newthere, (std::vector<bool>{false, true}));
    QVERIFY(handling::comparetables(here, there).newhere.empty());
}

void tst_comparetables::addedline() {
    // The other file's tab and spacing go; the fields come in the writer's fixed layout.
    const handlingdata other = table(lines({"; bikes", car("PCJ600", "0350.0")}));
    const std::string line = handling::rebuiltline(other, 1);
    // rfind with position 0 can match at the start alone, which makes this a prefix test. The
    // layout changes but the text of a field does not: 0350.0 keeps its leading zero.
    QVERIFY(line.rfind("PCJ600          0350.0 2.2 5.0", 0) == 0);
    const handlingdata back = table(lines({line}));
    for (int column = 1; column <= 33; ++column)
        QCOMPARE(back.cell(1, column), other.cell(1, column));
}

// Supplies main with an application object that needs no display. The moc include has to follow
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(tst_comparetables)
#include "tst_comparetables.moc"
