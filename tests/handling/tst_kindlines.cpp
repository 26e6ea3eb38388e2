// The bike, boat and aircraft lines: an edit of one value puts its new text where the old token
// stood and keeps every other byte of the file, the line's blanks and extra tokens too.
#include "tests/support/recorders.h"

#include "handling/kindlines.h"
#include "handling/save.h"

#include <QTemporaryDir>
#include <QtTest>

using handling::linekind;

namespace {

// Shaped like the game's file: vehicles, then each kind's lines, tabs and runs of blanks, CR LF.
const QByteArray gamefile =
    "; cars\r\n"
    "ADMIRAL\t1650.0 2.2 5.0 1.4 0.0 0.1 -0.2 75 0.70 0.82 0.52 5 165.0 22.0 R P 8.0 0.55 1 "
    "32.0 1.3 0.10 0.30 0.55 26000 0.28 -0.16 0.5 0.0 0 1 1\r\n"
    "; boats\r\n"
    "%\tRIO\t0.6  2.0 0.3  1.5 6.0 0.7 0.5 0.05 0.6 2.0 0.9 0.8 0.9 5.0\r\n"
    "%  REEFER 0.4 3.0 0.2 1.0 5.0 0.5 0.4 0.06 0.7 2.5 0.9 0.9 0.8 4.5\r\n"
    "! bikes and boats follow\r\n"
    "!   PCJ600  0.1 1.0 -0.1 1.5 45.0 45.0 0.5 0.7 0.1 0.0 35.0 -30.0 0.3 0.5 0.6\r\n"
    "$ DODO 0.6 0.8 -0.01 -0.001 -0.1 0.005 0.003 0.004 0.002 0.1 0.5 0.01 0.9 0.8 0.7 0.2 "
    "0.2 0.2\t; tuned\r\n"
    "; end\r\n";

} // namespace

// Checks how marked lines are found by slot, split into tokens, edited one token at a time and
// saved. Tokens count from 0, which is the mark, so token 1 is the name and value n is token n +
// 1. The first test pins this numbering on the sample text, the second gives the token edit single
// lines, and the last takes one edit through load, change and save on a real file. Qt Test fills
// the rows of a test from the slot of the same name that ends in _data.
class tst_kindlines : public QObject {
    Q_OBJECT

private slots:
    void lines();
    void puttoken_data();
    void puttoken();
    void oneeditsaved_data();
    void oneeditsaved();
};

void tst_kindlines::lines() {
    handling::handlingdata data;
    QVERIFY(handling::loadbytes(data, gamefile.toStdString()));
    // A comment-like line behind a mark is data of its kind, as the game reads it.
    QCOMPARE(handling::kindslots(data, linekind::boat), (std::vector<int>{4, 5}));
    QCOMPARE(handling::kindslots(data, linekind::bike), (std::vector<int>{6, 7}));
    QCOMPARE(handling::kindslots(data, linekind::aircraft), (std::vector<int>{8}));
    QCOMPARE(handling::linetoken(data.fileline(7), 1), std::string_view("PCJ600"));
    QCOMPARE(handling::linetoken(data.fileline(7), 6), std::string_view("45.0"));
    QCOMPARE(handling::linetoken(data.fileline(4), 16), std::string_view());
    // The sample carries 14 values on a boat line, 15 on the PCJ600 line and 18 on the aircraft
    // line, together 47.
    QCOMPARE(handling::valuecount(linekind::boat) + handling::valuecount(linekind::bike) +
                 handling::valuecount(linekind::aircraft),
             47);
}

void tst_kindlines::puttoken_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("k");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("after"); // "-" where nothing can be put
    QTest::newRow("tabs and runs kept")
        << QByteArray("%\tRIO\t0.6  2.0") << 3 << QByteArray("2.25") << QByteArray("%\tRIO\t0.6  2.25");
    QTest::newRow("extra tokens kept")
        << QByteArray("! A 1 2 3 4") << 2 << QByteArray("9") << QByteArray("! A 9 2 3 4");
    // Tokens 0 to 2 are there, so 3 is the next free one. It goes in behind one new space, ahead
    // of the two blanks that end the line.
    QTest::newRow("appended behind the last")
        << QByteArray("$ A 1  ") << 3 << QByteArray("2") << QByteArray("$ A 1 2  ");
    // The token goes together with the one blank before it; the blanks that end the line stay.
    QTest::newRow("empty takes the last away")
        << QByteArray("$ A 1 2  ") << 3 << QByteArray() << QByteArray("$ A 1  ");
    // With tokens 0 to 2 there, a token 4 would have no token 3 before it.
    QTest::newRow("gap refused") << QByteArray("$ A 1") << 4 << QByteArray("2") << QByteArray("-");
    // Taking token 2 out would move the one behind it into its place and so turn it into another
    // value.
    QTest::newRow("empty in the middle refused")
        << QByteArray("$ A 1 2") << 2 << QByteArray() << QByteArray("-");
    // A text with a blank in it would become two tokens and shift the values behind it.
    QTest::newRow("blank refused") << QByteArray("$ A 1 2") << 2 << QByteArray("1 3") << QByteArray("-");
}

void tst_kindlines::puttoken() {
    QFETCH(QByteArray, line);
    QFETCH(int, k);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, after);
    const auto put = handling::puttoken(line.toStdString(), k, text.toStdString());
    QCOMPARE(put ? QByteArray::fromStdString(*put) : QByteArray("-"), after);
}

void tst_kindlines::oneeditsaved_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("value"); // from 1
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("before"); // the bytes around the token, unique in the file
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("boat, second value beside a run of blanks")
        << int(linekind::boat) << 1 << 2 << QByteArray("2.75") << QByteArray("0.6  2.0 0.3")
        << QByteArray("0.6  2.75 0.3");
    QTest::newRow("bike MaxLean") << int(linekind::bike) << 2 << 5 << QByteArray("60")
                                  << QByteArray("1.5 45.0 45.0") << QByteArray("1.5 60 45.0");
    // Value 18 is token 19. The tab and the words behind it must come through untouched.
    QTest::newRow("aircraft last value before a comment")
        << int(linekind::aircraft) << 1 << 18 << QByteArray("0.35") << QByteArray("0.2\t; tuned")
        << QByteArray("0.35\t; tuned");
}

void tst_kindlines::oneeditsaved() {
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(int, value);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    QVERIFY(writefile(path, gamefile));
    handling::handlingdata data;
    recordingview view;
    QVERIFY(handling::loadfile(data, path, view));
    // Rows count from 1 within their kind and vector entries from 0: bike row 2 is entry 1, which
    // is slot 7.
    const int slot = handling::kindslots(data, linekind(kind))[std::size_t(row - 1)];
    // The + 1 steps over the name: value 5 of the bike is token 6, the first of its two 45.0. The
    // edited line comes back as a result and reaches the table through setfileline.
    const auto edited = handling::puttoken(data.fileline(slot), value + 1, text.toStdString());
    QVERIFY(edited);
    data.setfileline(slot, *edited);
    recordingsink sink;
    QVERIFY(handling::savefile(data, path, sink));
    QByteArray expected = gamefile;
    // QByteArray::replace changes every match, so a text found twice would make the expected file
    // differ in more than the one edit.
    QCOMPARE(expected.count(before), qsizetype(1));
    expected.replace(before, after);
    QCOMPARE(filecontent(path), expected);
}

QTEST_GUILESS_MAIN(tst_kindlines)
#include "tst_kindlines.moc"
