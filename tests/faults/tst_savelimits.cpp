// Save refuses a file the reader would refuse, over its size or a line's, and writes nothing.
#include "faulttools.h"
#include "handling/filestamp.h"
#include "tests/support/texts.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace faults;

namespace {

// bytes as a save writes them.
QByteArray rewritten(const QByteArray& bytes) {
    recordingview view;
    handling::handlingdata data;
    handling::loadbytes(data, std::string_view(bytes.constData(), std::size_t(bytes.size())), view);
    handling::rebuildlines(data);
    return QByteArray::fromStdString(handling::filebytes(data));
}

} // namespace

class tst_savelimits : public QObject {
    Q_OBJECT

private slots:
    void overlimits_data();
    void overlimits();

private:
    QTemporaryDir tempdir;
};

void tst_savelimits::overlimits_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("grow");   // the text put into the first vehicle's column 3, its old one 1.0
    QTest::addColumn<int>("reason"); // the refusal
    // One vehicle line just under the line limit, which the edit takes over it.
    QByteArray longline = "; one long line\r\nLONG\t" +
                          QByteArray(qsizetype(handling::maxlinesize) - 100, 'x') + " 1.0 2.0\r\n";
    QTest::newRow("a line over the line limit") << longline << 200 << int(handling::refusal::linesize);
    // Game-shaped lines up to just under the size limit; one longer cell takes the file over it.
    QByteArray big = generatedfile(10);
    // As a save writes them, so the file does not grow by being rewritten; long comments between
    // them keep the vehicle lines under their own limit.
    QByteArray block = rewritten(generatedfile(1000, 10));
    for (int k = 0; k < 100; ++k)
        block += "; " + QByteArray(4000, 'c') + "\r\n";
    big.reserve(qsizetype(handling::maxfilesize));
    while (big.size() + block.size() < qsizetype(handling::maxfilesize))
        big += block;
    big += "; " + QByteArray(qsizetype(handling::maxfilesize) - 100 - big.size() - 4, 'c') + "\r\n";
    QTest::newRow("a file over the size limit") << big << 5000 << int(handling::refusal::filesize);
}

// Save refuses a file the reader would refuse, and writes nothing: the edit stays, to be undone.
void tst_savelimits::overlimits() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, grow);
    QFETCH(int, reason);
    const QDir dir(tempdir.path());
    const QString target = dir.filePath(QStringLiteral("handling.cfg"));
    QVERIFY(writefile(target, bytes));
    bytes.clear();
    recordingview view;
    handling::handlingdata data;
    QVERIFY(handling::loadfile(data, target, view));
    const handling::filestamp before = handling::stampof(target);
    const std::string was(data.cell(1, 3));
    const std::string longer(std::size_t(grow), '7');
    data.setcell(1, 3, longer);

    recordingsink sink;
    handling::fileresult result;
    QVERIFY(!handling::savefile(data, target, sink, result));
    QVERIFY(sink.failures.empty());
    QCOMPARE(sink.refusals.size(), std::size_t(1));
    QCOMPARE(int(sink.refusals[0].reason), reason);
    const std::size_t limit =
        reason == handling::refusal::linesize ? handling::maxlinesize : handling::maxfilesize;
    QVERIFY(sink.refusals[0].size > limit);
    QCOMPARE(sink.refusals[0].row, reason == handling::refusal::linesize ? 1 : 0);
    QCOMPARE(result.error, QFileDevice::NoError);
    QVERIFY(handling::stampof(target) == before);
    QCOMPARE(dir.entryList(QDir::Files | QDir::Hidden), texts({"handling.cfg"}));
    QCOMPARE(data.cell(1, 3), std::string_view(longer));

    // Undone, the same save goes through, and the file opens again.
    data.setcell(1, 3, was);
    QVERIFY(handling::savefile(data, target, sink));
    handling::handlingdata again;
    QVERIFY(handling::loadfile(again, target, view));
    QCOMPARE(again.carcount(), data.carcount());
}

QTEST_GUILESS_MAIN(tst_savelimits)
#include "tst_savelimits.moc"
