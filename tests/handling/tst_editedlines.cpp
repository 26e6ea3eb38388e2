// The recovery copy's bytes built from the file as read and the edits since, without a table:
// exactly what a Save of the table with the same edits would write, whatever the line ends, a
// byte order mark, a last line without an end, and however the file is cut into pieces as it
// is read. A file that is no longer what was read builds nothing.
#include "handling/editedlines.h"
#include "handling/load.h"
#include "handling/save.h"
#include "tests/support/reference.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const std::string fields = " 1650.0 2.2 5.0 1.4 0.0 0.1 -0.2 75 0.70 0.82 0.52 5 165.0 22.0 R P 8.0 0.55 1 "
                           "32.0 1.3 0.10 0.30 0.55 26000 0.28 -0.16 0.5 0.0 0 1 1";

// One change, made to the table and handed over as the editor hands it over.
struct change {
    enum { cell, line, insert, drop } what;
    int at;
    int column;
    std::string text;
};

void apply(handling::handlingdata& table, handling::editedlines& lines, const change& c) {
    switch (c.what) {
    case change::cell:
        table.setcell(c.at, c.column, c.text);
        lines.setcell(c.at, c.column, c.text);
        break;
    case change::line:
        table.setfileline(c.at, c.text);
        lines.setfileline(c.at, c.text);
        break;
    case change::insert:
        table.insertcar(c.at, c.text);
        lines.insertcar(c.at, std::string(table.fileline(c.at)));
        break;
    case change::drop:
        table.removecar(c.at);
        lines.removecar(c.at);
        break;
    }
}

bool writefile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

Q_DECLARE_METATYPE(std::vector<change>)

class tst_editedlines : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString path;

private slots:
    void init() { path = dir.filePath(QStringLiteral("handling.cfg")); }
    void asasave_data();
    void asasave();
    void randomedits();
    void heldtable();
    void notasread();
};

void tst_editedlines::asasave_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<std::vector<change>>("changes");
    const QByteArray car = QByteArray::fromStdString(fields);
    QTest::newRow("nothing edited") << QByteArray("; head\r\nA" + car + "\r\nB" + car)
                                    << std::vector<change>{};
    QTest::newRow("a cell, CR LF") << QByteArray("; head\r\nA" + car + "\r\nB" + car + "\r\n")
                                   << std::vector<change>{{change::cell, 2, 3, "9.75"}};
    QTest::newRow("byte order mark, LF, first row")
        << QByteArray("\xEF\xBB\xBF"
                      "A" +
                      car + "\nB" + car + "\n")
        << std::vector<change>{{change::cell, 1, 2, "2000.5"}, {change::cell, 1, 2, "2001.5"}};
    QTest::newRow("lone CRs, a row removed and one put in")
        << QByteArray("; a\rA" + car + "\rB" + car + "\r\n; b\rC" + car + "\r")
        << std::vector<change>{
               {change::drop, 2, 0, {}}, {change::insert, 3, 0, "D" + fields}, {change::cell, 3, 4, "1.25"}};
    QTest::newRow("put in behind a last line without an end")
        << QByteArray("; a\r\nA" + car)
        << std::vector<change>{{change::insert, 3, 0, "Z" + fields}, {change::insert, 4, 0, "Y" + fields}};
    QTest::newRow("the open last line removed, one put in before")
        << QByteArray("; a\r\nA" + car + "\r\nB" + car)
        << std::vector<change>{{change::drop, 2, 0, {}}, {change::insert, 2, 0, "C" + fields}};
    QTest::newRow("a line put anew, then a cell of its row")
        << QByteArray("; a\r\nA" + car + "\r\n")
        << std::vector<change>{{change::cell, 1, 0, "A   " + fields}, {change::cell, 1, 5, "3.5"}};
    QTest::newRow("a cell where the line has no place for it")
        << QByteArray("A 1650.0 2.2\r\n% B 1 2\r\n")
        << std::vector<change>{{change::cell, 1, 20, "7.0"}, {change::line, 2, 0, "% B 1 3"}};
}

void tst_editedlines::asasave() {
    QFETCH(QByteArray, bytes);
    QFETCH(std::vector<change>, changes);
    QVERIFY(writefile(path, bytes));
    handling::handlingdata table;
    handling::fileresult read;
    QVERIFY(handling::loadfile(table, path, read));
    const handling::filestamp stamp = handling::stampof(path);
    handling::editedlines lines = handling::editedlines::asread(table);
    for (const change& c : changes)
        apply(table, lines, c);
    // Pieces of a few bytes cut CR LF and the byte order mark apart.
    for (const std::size_t chunk : {std::size_t(1), std::size_t(5), std::size_t(1) << 20}) {
        std::string built;
        QVERIFY(lines.build(path, stamp, built, chunk));
        QCOMPARE(built, handling::savedbytes(table));
    }
}

void tst_editedlines::randomedits() {
    QVERIFY(writefile(path, generatedfile(300) + "; end"));
    for (const quint32 seed : {1u, 2u, 3u}) {
        QRandomGenerator random(seed);
        handling::handlingdata table;
        handling::fileresult read;
        QVERIFY(handling::loadfile(table, path, read));
        const handling::filestamp stamp = handling::stampof(path);
        handling::editedlines lines = handling::editedlines::asread(table);
        for (int step = 0; step < 400; ++step) {
            const int row = 1 + int(random.bounded(table.carcount()));
            const int pick = int(random.bounded(10));
            if (pick == 0)
                apply(table, lines,
                      {change::insert, 1 + int(random.bounded(table.linecount() + 1)), 0,
                       "N" + std::to_string(step) + fields});
            else if (pick == 1 && table.carcount() > 1)
                apply(table, lines, {change::drop, row, 0, {}});
            else if (pick == 2)
                apply(table, lines, {change::cell, row, 0, std::string(table.cell(row, 0)) + " 1"});
            else
                apply(table, lines,
                      {change::cell, row, 2 + int(random.bounded(32)),
                       std::to_string(random.bounded(900)) + ".5"});
            if (step % 100 == 99) {
                std::string built;
                QVERIFY(lines.build(path, stamp, built, 97));
                QCOMPARE(built, handling::savedbytes(table));
            }
        }
    }
}

// Edits no file holds (restored from a copy): the table's lines and its edited rows' cells go
// over whole, and later edits go on from there.
void tst_editedlines::heldtable() {
    handling::handlingdata table;
    QVERIFY(handling::loadbytes(table, generatedfile(50).toStdString()));
    table.setcell(3, 2, "4321.0");
    table.setcell(5, 33, "");
    table.setcell(7, 0, std::string(table.cell(7, 0)) + "  ");
    handling::editedlines lines = handling::editedlines::asheld(table);
    QVERIFY(!lines.fromfile());
    apply(table, lines, {change::cell, 3, 2, "1650.0"});
    apply(table, lines, {change::insert, 1, 0, "NEW" + fields});
    std::string built;
    QVERIFY(lines.build(QString(), {}, built));
    QCOMPARE(built, handling::savedbytes(table));
}

// Written over since it was read, or grown: the lines as read are not there, and nothing is built.
void tst_editedlines::notasread() {
    const QByteArray bytes = generatedfile(40);
    QVERIFY(writefile(path, bytes));
    handling::handlingdata table;
    handling::fileresult read;
    QVERIFY(handling::loadfile(table, path, read));
    const handling::editedlines lines = handling::editedlines::asread(table);
    std::string built;
    QVERIFY(lines.build(path, handling::stampof(path), built));
    for (const QByteArray& other : {bytes + "; more\r\n", bytes.left(bytes.size() - 200)}) {
        QVERIFY(writefile(path, other));
        QVERIFY(!lines.build(path, handling::stampof(path), built));
    }
    QVERIFY(writefile(path, bytes));
    QVERIFY(!lines.build(path, handling::filestamp{}, built));
}

QTEST_GUILESS_MAIN(tst_editedlines)
#include "tst_editedlines.moc"
