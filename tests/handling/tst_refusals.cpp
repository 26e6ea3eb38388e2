// What a save refuses to write: a row it cannot write as a line that reads back as it is. The
// file and the line store stay as they were.
#include "tests/support/recorders.h"
#include "tests/support/vehiclelines.h"

#include "handling/changes.h"
#include "handling/storage.h"

#include <QTemporaryDir>
#include <QtTest>

using handling::handlingdata;

class tst_refusals : public QObject {
    Q_OBJECT

private slots:
    void refusedrows_data();
    void refusedrows();
    void blanklinevalues();
};

void tst_refusals::refusedrows_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("reason");
    QTest::newRow("gap") << 5 << QByteArray("") << int(handling::refusal::gap);
    QTest::newRow("blank in a cell") << 2 << QByteArray("16 50") << int(handling::refusal::blank);
    QTest::newRow("tab in the flags") << 31 << QByteArray("1\t0") << int(handling::refusal::blank);
    QTest::newRow("line break") << 9 << QByteArray("1\r\n2") << int(handling::refusal::blank);
}

void tst_refusals::refusedrows() {
    QFETCH(int, column);
    QFETCH(QByteArray, text);
    QFETCH(int, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    const QByteArray original = goodcar("ADMIRAL ") + "\r\n;end\r\n";
    QVERIFY(writefile(path, original));
    handlingdata data;
    recordingview view;
    QVERIFY(handling::loadfile(data, path, view));
    data.setcell(1, column, text.toStdString());
    recordingsink sink;
    handling::fileresult result;
    QVERIFY(!handling::savefile(data, path, sink, result));
    QVERIFY(sink.failures.empty());
    QCOMPARE(sink.refusals.size(), std::size_t(1));
    QCOMPARE(int(sink.refusals[0].reason), reason);
    QCOMPARE(sink.refusals[0].row, 1);
    QCOMPARE(sink.refusals[0].column, column);
    QCOMPARE(result.error, QFileDevice::NoError); // a refusal is no file error
    QCOMPARE(filecontent(path), original);
    QCOMPARE(QByteArray(data.fileline(1).data(), static_cast<int>(data.fileline(1).size())) + "\r\n;end\r\n",
             original); // the line store is untouched too
    // Trailing empty columns are fine and round-trip.
    data.setcell(1, column, column == 2 ? "1" : "0");
    for (int c = 20; c <= handling::fieldcount; ++c)
        data.setcell(1, c, "");
    QVERIFY(handling::savefile(data, path, sink));
    QCOMPARE(sink.refusals.size(), std::size_t(1));
    QVERIFY(sink.failures.empty());
}

// A line of blanks has no identifier: given a value, it would lose its blanks and read back with
// that value as its identifier, so the save is refused with the file as it was.
void tst_refusals::blanklinevalues() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("handling.cfg"));
    const QByteArray original("   \nB\t1\n");
    QVERIFY(writefile(path, original));
    handlingdata data;
    recordingview view;
    QVERIFY(handling::loadfile(data, path, view));
    QCOMPARE(data.carcount(), 2);
    data.setcell(1, 2, "5");
    recordingsink sink;
    QVERIFY(!handling::savefile(data, path, sink));
    QCOMPARE(sink.refusals.size(), std::size_t(1));
    QCOMPARE(int(sink.refusals[0].reason), int(handling::refusal::gap));
    QCOMPARE(sink.refusals[0].row, 1);
    QCOMPARE(sink.refusals[0].column, 1);
    QCOMPARE(filecontent(path), original);
}

QTEST_GUILESS_MAIN(tst_refusals)
#include "tst_refusals.moc"
