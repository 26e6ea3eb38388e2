// A Save changes what was edited and nothing else: over files shaped like the game's own, an
// edit of one field changes exactly that token's bytes, and a save without edits writes the
// bytes as read.
#include "tests/support/recorders.h"

#include "handling/changes.h"
#include "handling/rowline.h"
#include "handling/save.h"

#include <QTemporaryDir>
#include <QtTest>

using handling::handlingdata;

namespace {

// Columns 2 to 33 of a vehicle as the game's file has them, blanks between.
const QByteArray fields = "1650.0 2.2 5.0 1.4 0.0 0.1 -0.2 75 0.70 0.82 0.52 5 165.0 22.0 R P 8.0 0.55 1 "
                          "32.0 1.3 0.10 0.30 0.55 26000 0.28 -0.16 0.5 0.0 0 1 1";

// The file as read: the template without its brackets.
QByteArray asread(const QByteArray& templ) {
    QByteArray bytes = templ;
    return bytes.replace('[', QByteArray()).replace(']', QByteArray());
}

// The file as saved: the bracketed token replaced by put.
QByteArray assaved(const QByteArray& templ, const QByteArray& put) {
    const qsizetype open = templ.indexOf('['), close = templ.indexOf(']');
    return templ.left(open) + put + templ.mid(close + 1);
}

} // namespace

class tst_keeping : public QObject {
    Q_OBJECT

private slots:
    void oneedit_data();
    void oneedit();
    void addedline_data();
    void addedline();
};

void tst_keeping::oneedit_data() {
    QTest::addColumn<QByteArray>("file"); // the token the edit replaces in brackets
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("put"); // what stands in the brackets' place after the save
    const QByteArray admiral = "ADMIRAL\t[1650.0]" + fields.mid(6);
    const QByteArray kestrel =
        "KESTREL    1400.0  2.0   4.6   1.3  0.0 0.0 -0.1 70 0.80 0.85 0.50 5 185.0 28.0 "
        "F p 9.0 0.60 1 35.0 1.5 0.12 0.25 0.60 32000 0.25 -0.15 0.5 0.3 0002800 0 0";
    const QByteArray hunter =
        "HUNTER  \t05000.0 8.0 16.0 4.0 0.0 0.0 -0.3 75 0.7 0.9 0.5 1 200.0 09.0 4 d 5.0 "
        "0.5 0 35.0 2.0 0.1 0.3 0.5 90000 0.2 -0.1 0.5 0.0 00004000 0 0";
    const QByteArray head = "; cars\r\n%\r\n";
    QTest::newRow("tab after identifier") << head + admiral + "\r\n; end\r\n"
                                          << 1 << 2 << QByteArray("1700.0") << QByteArray("1700.0");
    QTest::newRow("runs of blanks") << head + QByteArray(kestrel).replace("  4.6 ", "  [4.6] ") + "\n"
                                    << 1 << 4 << QByteArray("4.75") << QByteArray("4.75");
    QTest::newRow("lower-case code edited") << QByteArray(kestrel).replace(" p ", " [p] ") + "\r\n"
                                            << 1 << 17 << QByteArray("D") << QByteArray("D");
    QTest::newRow("lower-case codes and leading zeros kept")
        << QByteArray(hunter).replace(" 200.0 ", " [200.0] ") + "\r\n"
        << 1 << 14 << QByteArray("210.0") << QByteArray("210.0");
    QTest::newRow("leading zeros edited") << QByteArray(kestrel).replace("0002800", "[0002800]") + "\n"
                                          << 1 << 31 << QByteArray("2801") << QByteArray("2801");
    QTest::newRow("trailing text after field 33")
        << "ADMIRAL  " + fields.left(fields.size() - 1) + "[1]   ; tuned\tby hand\n"
        << 1 << 33 << QByteArray("0") << QByteArray("0");
    QTest::newRow("mass of a line with trailing text") << admiral + "  extra words\r\n"
                                                       << 1 << 2 << QByteArray("1.5") << QByteArray("1.5");
    QTest::newRow("second of three vehicles")
        << "ADMIRAL\t" + fields + "\n" + QByteArray(kestrel).replace("1400.0", "[1400.0]") + "\n" + hunter +
               "\n"
        << 2 << 2 << QByteArray("1450.5") << QByteArray("1450.5");
    QTest::newRow("LF ends") << "; a\n" + admiral + "\n; b\n"
                             << 1 << 2 << QByteArray("1.0") << QByteArray("1.0");
    QTest::newRow("CR ends") << "; a\r" + admiral + "\r; b\r" << 1 << 2 << QByteArray("1.0")
                             << QByteArray("1.0");
    QTest::newRow("mixed ends") << "; a\r" + admiral + "\n" + hunter + "\r\n; b\n"
                                << 1 << 2 << QByteArray("1.0") << QByteArray("1.0");
    QTest::newRow("no final end") << "; a\n" + hunter + "\n" + admiral << 2 << 2 << QByteArray("1.0")
                                  << QByteArray("1.0");
    QTest::newRow("UTF-8 mark") << "\xEF\xBB\xBF" + admiral + "\r\n"
                                << 1 << 2 << QByteArray("1.0") << QByteArray("1.0");
    QTest::newRow("short line, a field appended") << QByteArray("; bikes\nMOPED\t350.0 0.6[]\n; end\n") << 1
                                                  << 4 << QByteArray("1.8") << QByteArray(" 1.8");
    QTest::newRow("short line with blanks behind")
        << QByteArray("MOPED  350.0\t0.6[]  \r\n") << 1 << 4 << QByteArray("1.8") << QByteArray(" 1.8");
    QTest::newRow("longer text") << "ADMIRAL   " + QByteArray(fields).replace("26000", "[26000]") + "\n"
                                 << 1 << 26 << QByteArray("1260000") << QByteArray("1260000");
}

void tst_keeping::oneedit() {
    QFETCH(QByteArray, file);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, put);
    const QByteArray read = asread(file), expected = assaved(file, put);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    QVERIFY(writefile(path, read));
    handlingdata data;
    recordingview view;
    QVERIFY(handling::loadfile(data, path, view));
    recordingsink sink;
    // No edit writes the same bytes.
    QVERIFY(handling::savefile(data, path, sink));
    QCOMPARE(filecontent(path), read);
    QVERIFY(handling::changesonsave(data, read.toStdString()).empty());

    data.setcell(row, column, text.toStdString());
    // The preview lists the one line, and the recovery copy holds what the Save writes.
    const handling::savechanges changes = handling::changesonsave(data, read.toStdString());
    QCOMPARE(changes.lines.size(), std::size_t(1));
    QCOMPARE(changes.layoutonly, 0);
    QCOMPARE(changes.lines[0].row, row);
    QCOMPARE(changes.lines[0].nowmarks.size(), std::size_t(1));
    QCOMPARE(QByteArray::fromStdString(handling::savedbytes(data)), expected);
    QVERIFY(handling::savefile(data, path, sink));
    QVERIFY(sink.failures.empty() && sink.refusals.empty());
    QCOMPARE(filecontent(path), expected);
    // Read back, the row holds the edit, and a second save moves nothing.
    QVERIFY(handling::loadfile(data, path, view));
    QCOMPARE(data.cell(row, column), std::string_view(text.constData()));
    QVERIFY(handling::savefile(data, path, sink));
    QCOMPARE(filecontent(path), expected);
}

void tst_keeping::addedline_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("expected"); // with the line "NEW 1" added at the end
    QTest::newRow("LF file") << QByteArray("A 1\n; x\r\nB 2\n") << QByteArray("A 1\n; x\r\nB 2\nNEW 1\n");
    QTest::newRow("CR file") << QByteArray("A 1\rB 2\r") << QByteArray("A 1\rB 2\rNEW 1\r");
    QTest::newRow("empty file") << QByteArray() << QByteArray("NEW 1\r\n");
    // The last line keeps lacking its end; the line before it gets the usual one.
    QTest::newRow("no final end") << QByteArray("A 1\nB 2") << QByteArray("A 1\nB 2\nNEW 1");
}

// A line the program adds takes the file's usual end; removed again, the file is as read.
void tst_keeping::addedline() {
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, expected);
    handlingdata data;
    loadtext(data, file.toStdString());
    const int row = data.insertcar(data.linecount() + 1, "NEW 1");
    QVERIFY(row > 0);
    QCOMPARE(QByteArray::fromStdString(handling::savedbytes(data)), expected);
    data.removecar(row);
    QCOMPARE(QByteArray::fromStdString(handling::savedbytes(data)), file);
}

QTEST_GUILESS_MAIN(tst_keeping)

#include "tst_keeping.moc"
