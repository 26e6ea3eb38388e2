/*
 * Checks what a save of handling.cfg writes, down to blanks, tabs and line ends. The usual path
 * reads text into a handlingdata, sets cells by row and column, saves or rebuilds the lines and
 * compares the bytes with an expected text or with a reference writer's result. Several tests read
 * the output back and save again, so a writer whose output shifts on the second pass fails too.
 * Others cover file mode, building the saved bytes without touching the table, and listing changes
 * against the text on disk. The tests share no state: each builds its own table.
 */
#include "tests/support/recorders.h"
#include "tests/support/reference.h"

#include "handling/changes.h"
#include "handling/fieldcodes.h"
#include "handling/rowline.h"
#include "handling/storage.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using handling::handlingdata;

namespace {

// Copies by explicit length, because a string_view need not end in a null. As QByteArray, both
// sides of a failed QCOMPARE are printed with their blanks and control characters readable.
QByteArray bytesof(std::string_view s) {
    return QByteArray(s.data(), static_cast<int>(s.size()));
}

// A vehicle line whose identifier and the blanks behind it are head.
std::string vehiclelinebytes(const std::string& head, const std::string& mass) {
    // Nothing is put between head and mass, so head must bring its own blank or tab. The fixed
    // text holds 31 fields; with the mass that makes 32, which fill columns 2 to 33 behind the
    // identifier in column 1.
    return head + mass +
           " 2.2 5.0 1.4 0.0 0.1 -0.2 75 0.70 0.82 0.52 5 165.0 22.0 R P 8.0 0.55 0 32.0 1.3 0.10 0.30 0.55 "
           "26000 0.28 -0.16 0.5 0.0 0 1 1";
}

// Adds the one space that vehiclelinebytes leaves to its caller. An id that already ends in
// blanks, such as "A       ", just gets a longer gap.
QString vehicleline(const char* id, const char* mass) {
    return QString::fromStdString(vehiclelinebytes(std::string(id) + " ", mass));
}

} // namespace

// Qt Test calls each private slot as a test. A slot whose name ends in _data fills the table for
// the slot it is named after, which then runs once per row, so the two must agree on column names
// and types.
class tst_writing : public QObject {
    Q_OBJECT

private slots:
    void unchangedexample();
    void layout_data();
    void layout();
    void linematches_data();
    void linematches();
    void savedbytes_data();
    void savedbytes();
    void againstreference();
    void modeandslots();
    void savedlinesreadonly();
    void diskchanges();
};

void tst_writing::unchangedexample() {
    // Every line comes back as it was, CR LF and all.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    // Work on a copy in the temporary folder, since the save below overwrites the file it is
    // given.
    QVERIFY(QFile::copy(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"), path));
    handlingdata data;
    recordingview view;
    QVERIFY(handling::loadfile(data, path, view));
    recordingsink sink;
    QVERIFY(handling::savefile(data, path, sink));
    QVERIFY(sink.failures.empty());
    // The expected file is the example byte for byte.
    const QByteArray expected = filecontent(QStringLiteral(QUORVEL_TESTDATA "/handling.saved.cfg"));
    QCOMPARE(filecontent(path), expected);
    // A second save without edits writes the same bytes.
    QVERIFY(handling::savefile(data, path, sink));
    QCOMPARE(filecontent(path), expected);
    // Loading what was just saved and saving it again covers the full circle. The save before this
    // one still worked from the lines of the first read.
    QVERIFY(handling::loadfile(data, path, view));
    QVERIFY(handling::savefile(data, path, sink));
    QCOMPARE(filecontent(path), expected);
}

// The expected starts fix the layout: the identifier is padded to 14 characters and the mass is
// set flush right in the next 8, so it ends at character 22. For ADMIRAL that is 7 characters, 7
// blanks of padding, then 2 blanks before the six of "1650.0". Text that is too long is never cut
// but pushes the rest to the right.
void tst_writing::layout_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("start"); // what the line in the fixed layout begins with
    QTest::newRow("admiral") << vehicleline("ADMIRAL", "1650.0") << QByteArray("ADMIRAL         1650.0 2.2 ");
    QTest::newRow("8-character identifier")
        << vehicleline("DIRTBIKE", "1") << QByteArray("DIRTBIKE             1 2.2");
    QTest::newRow("8-character mass")
        << vehicleline("A       ", "123456.0") << QByteArray("A             123456.0 2.2");
    QTest::newRow("long mass unpadded")
        << vehicleline("A       ", "1234567890") << QByteArray("A             1234567890 2.2");
    // An identifier of 18 characters is past the padding, so one space is set behind it, or it
    // would run into a mass that fills its 8 characters. Here the mass "1.0" adds 5 blanks of its
    // own, 6 in all.
    QTest::newRow("long identifier keeps a space")
        << vehicleline("VERYLONGIDENTIFIER", "1.0") << QByteArray("VERYLONGIDENTIFIER      1.0 2.2");
    QTest::newRow("long identifier and mass")
        << vehicleline("VERYLONGIDENTIFIER", "1234567890") << QByteArray("VERYLONGIDENTIFIER 1234567890 2.2");
    // Ten of 33 columns are filled. Each of the 23 empty ones still gets its separating blank,
    // hence the 23 spaces at the end.
    QTest::newRow("ten tokens") << QStringLiteral("SHORT    1 2 3 4 5 6 7 8 9")
                                << QByteArray("SHORT                1 2 3 4 5 6 7 8 9" + QByteArray(23, ' '));
}

void tst_writing::layout() {
    QFETCH(QString, line);
    QFETCH(QByteArray, start);
    handlingdata data;
    loadtext(data, line.toStdString());
    const QByteArray rebuilt = QByteArray::fromStdString(handling::rebuiltline(data, 1));
    // Only the beginning is compared, as the rows differ in identifier and mass. The loop below
    // covers the remaining columns by their values.
    QVERIFY2(rebuilt.startsWith(start), rebuilt.constData());
    // Read back, the line gives the same columns.
    handlingdata again;
    // A fresh table, so no cell of the first read can stand in for one the rebuilt line failed to
    // give.
    loadtext(again, rebuilt.toStdString());
    for (int c = 1; c <= handling::fieldcount; ++c)
        QCOMPARE(bytesof(again.cell(1, c)), bytesof(data.cell(1, c)));
}

// The rows pin down one rule: an identifier of up to 8 characters matches when the line begins
// with it padded to 8 by spaces and a longer word does not run on behind it. A longer identifier
// must equal the line's first word as a whole.
void tst_writing::linematches_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("id");
    QTest::addColumn<bool>("matches");
    QTest::newRow("padded") << QByteArray("RIO      1") << QByteArray("RIO") << true;
    // The first 8 characters are "RIO 1 2 ", not RIO and five spaces, so the line does not match
    // although its first word is RIO.
    QTest::newRow("one space") << QByteArray("RIO 1 2 3 4") << QByteArray("RIO") << false;
    QTest::newRow("tab") << QByteArray("ADMIRAL\t1650.0") << QByteArray("ADMIRAL") << false;
    QTest::newRow("shorter than 8") << QByteArray("RIO    ") << QByteArray("RIO") << false;
    QTest::newRow("exactly 8") << QByteArray("RIO     ") << QByteArray("RIO") << true;
    QTest::newRow("case") << QByteArray("rio      1") << QByteArray("RIO") << false;
    QTest::newRow("8 characters") << QByteArray("DIRTBIKE 1") << QByteArray("DIRTBIKE") << true;
    // With 8 characters there is no padding left to check, so a tab behind the identifier is as
    // good as a space. For ADMIRAL, with 7, the tab sits where the padding space must be.
    QTest::newRow("8 characters then tab") << QByteArray("DIRTBIKE\t1") << QByteArray("DIRTBIKE") << true;
    // The first 8 characters agree, but the word goes on with an X. Without looking at the ninth
    // character this line would be taken for DIRTBIKE's.
    QTest::newRow("longer token, 8-character row")
        << QByteArray("DIRTBIKEX 1") << QByteArray("DIRTBIKE") << false;
    QTest::newRow("long identifier") << QByteArray("DIRTBIKEX 1") << QByteArray("DIRTBIKEX") << true;
    QTest::newRow("long identifier at end") << QByteArray("DIRTBIKEX") << QByteArray("DIRTBIKEX") << true;
    QTest::newRow("long identifier prefix") << QByteArray("DIRTBIKEXY 1") << QByteArray("DIRTBIKEX") << false;
    // An empty identifier is padded like the others, to 8 spaces. Seven spaces and a tab therefore
    // fail in the next row.
    QTest::newRow("empty identifier") << QByteArray("        1") << QByteArray("") << true;
    QTest::newRow("empty identifier, 7 spaces") << QByteArray("       \t1") << QByteArray("") << false;
    QTest::newRow("marker") << QByteArray(";ADMIRAL 1") << QByteArray("ADMIRAL") << false;
}

void tst_writing::linematches() {
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, id);
    QFETCH(bool, matches);
    QCOMPARE(handling::linematches(line.toStdString(), id.toStdString()), matches);
}

namespace {

// Edits as "row,column=text" separated by "|".
void applyedits(handlingdata& data, const QByteArray& edits) {
    // Edits are applied from left to right, so the last one wins where two name the same cell;
    // "1,3=2.5|1,3=2.2" ends at 2.2. An empty text splits into one empty piece, which is skipped
    // and leaves the table unedited.
    for (const QByteArray& edit : edits.split('|')) {
        if (edit.isEmpty())
            continue;
        // Both positions are the first of their kind. In "1,33=0" the comma is at 1 and the equals
        // sign at 4, so the column is the 2 characters from position 2, "33". Nothing behind the
        // equals sign, as in "1,4=", empties the cell.
        const int comma = edit.indexOf(','), equals = edit.indexOf('=');
        data.setcell(edit.left(comma).toInt(), edit.mid(comma + 1, equals - comma - 1).toInt(),
                     edit.mid(equals + 1).toStdString());
    }
}

// Columns 2 to 33, the 32 fields after the identifier.
const QByteArray full =
    "1650.0 2.2 5.0 1.4 0.0 0.1 -0.2 75 0.70 0.82 0.52 5 165.0 22.0 R P 8.0 0.55 0 32.0 1.3 0.10 "
    "0.30 0.55 26000 0.28 -0.16 0.5 0.0 0 1 1";

} // namespace

void tst_writing::savedbytes_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("edits");
    QTest::addColumn<QByteArray>("expected");
    // An edited line changes in its edited fields only; a line with no place for a field is
    // rebuilt alone in the fixed layout.
    QTest::newRow("tab after identifier, unedited")
        << QByteArray("ADMIRAL\t1650.0 2.2\r\n") << QByteArray() << QByteArray("ADMIRAL\t1650.0 2.2\r\n");
    QTest::newRow("tab after identifier, edited")
        << QByteArray("ADMIRAL\t1650.0 2.2\n") << QByteArray("1,2=1700.0")
        << QByteArray("ADMIRAL\t1700.0 2.2\n");
    QTest::newRow("blanks then tab, edited")
        << QByteArray("RIO  \t900.0 2.2\n") << QByteArray("1,3=2.5") << QByteArray("RIO  \t900.0 2.5\n");
    // The cell was set twice but ends as it was read. The line has to keep its tab and not fall
    // back to the fixed layout.
    QTest::newRow("edited back to what was read")
        << QByteArray("RIO\t900.0 2.2\n") << QByteArray("1,3=2.5|1,3=2.2") << QByteArray("RIO\t900.0 2.2\n");
    // Two rows share an identifier, so a line must be found by its row and not by name. The ";x"
    // line between them counts as no row.
    QTest::newRow("duplicates, first edited")
        << QByteArray("MOPED    1 a\n;x\nMOPED    2 b\n") << QByteArray("1,3=c")
        << QByteArray("MOPED    1 c\n;x\nMOPED    2 b\n");
    QTest::newRow("duplicates, second edited")
        << QByteArray("MOPED\t1 a\nMOPED\t2 b\n") << QByteArray("2,3=c")
        << QByteArray("MOPED\t1 a\nMOPED\t2 c\n");
    // An indented line's fields are where the game reads them, its blanks kept.
    QTest::newRow("indented lines, each its own row")
        << QByteArray("        4 a\n          5 b\n \tRIO 3 x\n") << QByteArray("2,2=c|3,3=4")
        << QByteArray("        4 a\n          5 c\n \tRIO 3 4\n");
    QTest::newRow("indented short line, field appended")
        << QByteArray("\tRIO 900.0\n") << QByteArray("1,3=2.5") << QByteArray("\tRIO 900.0 2.5\n");
    // The line has more fields than the table has columns, and the surplus must survive an edit.
    // full.mid(6) drops the six characters of "1650.0", so only the mass differs.
    QTest::newRow("34 fields keep their tail")
        << QByteArray("ADMIRAL  " + full + " EXTRA  more\t\n") << QByteArray("1,2=1700.0")
        << QByteArray("ADMIRAL  1700.0" + full.mid(6) + " EXTRA  more\t\n");
    QTest::newRow("tab line with a tail, edited")
        << QByteArray("ADMIRAL\t" + full + "\tEXTRA\n") << QByteArray("1,33=0")
        << QByteArray("ADMIRAL\t" + full.left(full.size() - 1) + "0\tEXTRA\n");
    // New fields go behind the last one, each after a single space, and the blanks that ended the
    // line stay at its end.
    QTest::newRow("short line, fields appended")
        << QByteArray("SHORT 1\t2  \r\n") << QByteArray("1,4=3|1,5=4") << QByteArray("SHORT 1\t2 3 4  \r\n");
    // Only the field's text goes. The blank before it stays, so the line ends in a space.
    QTest::newRow("last field emptied")
        << QByteArray("A 1 2 3\n") << QByteArray("1,4=") << QByteArray("A 1 2 \n");
}

void tst_writing::savedbytes() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, edits);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    QVERIFY(writefile(path, file));
    handlingdata data;
    recordingview view;
    QVERIFY(handling::loadfile(data, path, view));
    applyedits(data, edits);
    recordingsink sink;
    QVERIFY(handling::savefile(data, path, sink));
    QVERIFY(sink.failures.empty());
    QCOMPARE(filecontent(path), expected);
    // Read back and saved again, nothing moves.
    QVERIFY(handling::loadfile(data, path, view));
    QVERIFY(handling::savefile(data, path, sink));
    QCOMPARE(filecontent(path), expected);
}

// Random rows, lines and line ends: the writer writes what the reference writer writes.
void tst_writing::againstreference() {
    // The identifiers lie on both sides of the 8-character limit and include an empty one.
    // DIRTBIKE and DIRTBIKEX, or R and RIO, begin alike, so a prefix match would show up.
    const char* ids[] = {"A", "MOPED", "DIRTBIKE", "DIRTBIKEX", "LONGIDENTIFIER15", "", "RIO", "R"};
    const char* gaps[] = {" ", "\t", "  \t", "        ", "\t "};
    const char* ends[] = {"\r\n", "\n", "\r"};
    // The fixed seed gives the same lines and edits in each run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int round = 0; round < 400; ++round) {
        QByteArray file;
        // The first rounds are large, so the rows are planned and written in runs side by side.
        const int lines = round < 3 ? int(random.bounded(20000, 30000)) : int(random.bounded(1, 40));
        for (int i = 0; i < lines; ++i) {
            const QByteArray id = ids[random.bounded(int(std::size(ids)))];
            const QByteArray gap = gaps[random.bounded(int(std::size(gaps)))];
            switch (random.bounded(5)) {
            // A line behind a semicolon is kept in the store but makes no row, so slot and row
            // numbers drift apart.
            case 0:
                file += ";" + id;
                break;
            case 1:
                file += id + gap + QByteArray::number(i);
                break;
            case 2:
                // At least 34 fields, more than the table holds, with a blank at the very end.
                file += id + gap + full + " x" + gap + "y ";
                break;
            // Two of the five outcomes land here, padding the identifier as linematches expects.
            // leftJustified leaves longer identifiers whole.
            default:
                file += id.leftJustified(8, ' ') + gap + QByteArray::number(i) + " x y";
                break;
            }
            // The last line has an end in about half the rounds. Odd rounds use CR LF throughout,
            // even ones mix all three; as no generated line is empty, a lone CR is never followed
            // directly by an LF.
            if (i + 1 < lines || random.bounded(2))
                file += ends[round % 2 ? 0 : random.bounded(int(std::size(ends)))];
        }
        handlingdata fast;
        loadtext(fast, file.toStdString());
        // Some rows edited, some set to what they hold, some edited and set back.
        for (int row = 1; row <= fast.carcount(); ++row) {
            const int column = int(random.bounded(2, 34));
            // A copy of its own, since the cell may be overwritten before this text is put back.
            const std::string was(fast.cell(row, column));
            switch (random.bounded(4)) {
            case 0:
                fast.setcell(row, column, std::to_string(random.bounded(100)));
                break;
            case 1:
                fast.setcell(row, column, was);
                break;
            case 2:
                fast.setcell(row, column, "z");
                fast.setcell(row, column, was);
                break;
            default:
                break;
            }
        }
        // Copied after the edits and before either writer runs, so both start from the same table.
        handlingdata reference = fast;
        handling::rebuildlines(fast);
        referencesave(reference);
        for (int slot = 1; slot <= fast.linecount(); ++slot)
            QCOMPARE(bytesof(fast.fileline(slot)), bytesof(reference.fileline(slot)));
        // Column 0 has to agree as well: the writers must leave the same table behind, not just
        // the same lines.
        for (int row = 1; row <= fast.carcount(); ++row)
            QCOMPARE(bytesof(fast.cell(row, 0)), bytesof(reference.cell(row, 0)));
        // Each line keeps its own end.
        for (int slot = 1; slot <= fast.linecount(); ++slot)
            QCOMPARE(fast.ending(slot), reference.ending(slot));
    }
}

// A save keeps the mode and writes nothing of the slots a shorter read left behind.
void tst_writing::modeandslots() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    QVERIFY(writefile(path, "A 1\r\nB 2\r\nC 3\r\n"));
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(path, mode));
    // Read back instead of using mode, since the permissions reported can hold more flags than
    // were set, such as those of the current user on Unix.
    const auto before = QFile::permissions(path);
    handlingdata data;
    recordingview view;
    QVERIFY(handling::loadfile(data, path, view));
    loadtext(data, "D 4\n"); // a shorter file leaves slots 2 and 3 behind
    recordingsink sink;
    QVERIFY(handling::savefile(data, path, sink));
    QCOMPARE(filecontent(path), QByteArray("D 4\n"));
    QCOMPARE(QFile::permissions(path), before);
    // With no lines at all the save still succeeds and leaves an empty file, not the old content.
    loadtext(data, "");
    QVERIFY(handling::savefile(data, path, sink));
    QCOMPARE(filecontent(path), QByteArray());
    QVERIFY(sink.failures.empty());
}

// savedlines builds the saved bytes and touches nothing of the table.
void tst_writing::savedlinesreadonly() {
    handlingdata data;
    loadtext(data, "; c\r\n" + vehiclelinebytes("ADMIRAL\t", "1650.0") + "\n" +
                       vehiclelinebytes("KESTREL ", "1.0"));
    data.setcell(1, 2, "1700.0");
    const std::string before = handling::filebytes(data);
    const std::string column0(data.cell(1, 0));
    const handling::linestore saved = handling::savedlines(data);
    QCOMPARE(handling::filebytes(data), before);
    QCOMPARE(std::string(data.cell(1, 0)), column0);
    // The edit must still count as pending. Had savedlines cleared the mark, the table would pass
    // for saved without a file being written.
    QVERIFY(handling::storage::cartouched(data, 1));
    handling::rebuildlines(data);
    QCOMPARE(bytesof(saved.bytes.view()), bytesof(handling::filebytes(data)));
}

void tst_writing::diskchanges() {
    // The file on disk may not be what was read: lines it has beyond the table's go, lines it
    // lacks come, and a line with other fields is listed with only those marked.
    handlingdata data;
    const std::string admiral = vehiclelinebytes("ADMIRAL\t", "1650.0");
    loadtext(data, "; c\r\n" + admiral + "\r\n; end\r\n");
    const std::string edited = "; c\r\n" + vehiclelinebytes("ADMIRAL\t", "9.0") + "\r\n";
    // The text on disk has mass 9.0 and lacks the "; end" line, which makes two changes. Here old
    // is the disk's side and now the table's.
    handling::savechanges changes = handling::changesonsave(data, edited);
    QCOMPARE(changes.lines.size(), std::size_t(2));
    QCOMPARE(changes.layoutonly, 0);
    // Refers into changes.lines, so it must not be used once changes is assigned anew below.
    const handling::linechange& vehicle = changes.lines[0];
    // Slots count all lines, rows only vehicles: behind the "; c" line the first vehicle is slot 2
    // but row 1.
    QCOMPARE(vehicle.slot, 2);
    QCOMPARE(vehicle.row, 1);
    // A mark is a start and a length. Behind the 8 characters of "ADMIRAL\t" the old mass is
    // marked as 8 and 3, the new one as 8 and 6.
    QCOMPARE(vehicle.old.substr(vehicle.oldmarks.at(0).first, vehicle.oldmarks[0].second), "9.0");
    QCOMPARE(vehicle.now.substr(vehicle.nowmarks.at(0).first, vehicle.nowmarks[0].second), "1650.0");
    QCOMPARE(vehicle.oldmarks.size() + vehicle.nowmarks.size(), std::size_t(2));
    QVERIFY(!changes.lines[1].before && changes.lines[1].after && changes.lines[1].now == "; end");

    // The first line differs only in its end, CR against CR LF. That is counted in layoutonly and
    // not listed, so the one entry in lines is "; more", which the save would drop.
    changes = handling::changesonsave(data, "; c\r" + admiral + "\r\n; end\r\n; more");
    QCOMPARE(changes.layoutonly, 1);
    QCOMPARE(changes.lines.size(), std::size_t(1));
    QVERIFY(changes.lines[0].before && !changes.lines[0].after);
    QCOMPARE(changes.lines[0].slot, 4);
    // A line that is no vehicle has row 0; real rows start at 1.
    QCOMPARE(changes.lines[0].row, 0);
    QVERIFY(handling::changesonsave(data, handling::filebytes(data)).empty());
}

// Files and bytes need no windows, so this main sets up a QCoreApplication only and runs without a
// display.
QTEST_GUILESS_MAIN(tst_writing)

#include "tst_writing.moc"
