// Files that are hostile or cannot be read: no crash, every line kept where the file reads, and
// nothing changed where it does not.
#include "faulttools.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace faults;

class tst_readfaults : public QObject {
    Q_OBJECT

private slots:
    void hostilecontent_data();
    void hostilecontent();
    void unreadable_data();
    void unreadable();
    void noreadpermission();

private:
    QTemporaryDir dir;
};

void tst_readfaults::hostilecontent_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray noise(1 << 20, '\0');
    QRandomGenerator random(7);
    for (char& c : noise)
        c = char(random.bounded(256));
    QTest::newRow("binary noise") << noise;
    QByteArray oneline = "ADMIRAL  1650.0";
    while (oneline.size() < 10 * 1024 * 1024)
        oneline += " 0.55";
    QTest::newRow("10 MB single line") << oneline;
    QTest::newRow("10 MB single token") << QByteArray(10 * 1024 * 1024, 'A');
    QTest::newRow("200,000 lines") << generatedfile(200000);
    QTest::newRow("NUL bytes") << QByteArray("ADMIRAL\0 1650.0 \0\r\n;\0\r\n\0\0\0\r\n\0", 25);
    QTest::newRow("only terminators") << QByteArray("\r\n\r\n\n\r\r\n\r");
    QTest::newRow("empty file") << QByteArray();
}

void tst_readfaults::hostilecontent() {
    QFETCH(QByteArray, bytes);
    const QString path = dir.filePath("hostile.cfg");
    QVERIFY(writefile(path, bytes));

    countingview view;
    handling::handlingdata data;
    QVERIFY(handling::loadfile(data, path, view));
    const QByteArray lines = normalized(bytes);
    QCOMPARE(QByteArray::fromStdString(handling::filebytes(data)), lines);
    int vehicles = 0;
    for (const QByteArray& line : lines.split('\n'))
        if (line.size() > 1 && !QByteArray(";%!$").contains(line.front()))
            ++vehicles;
    QCOMPARE(data.carcount(), vehicles);
    QCOMPARE(view.carlist.size(), vehicles);

    // What was read can be written back and read again, line for line.
    recordingsink sink;
    const QString saved = dir.filePath("saved.cfg");
    QVERIFY(handling::savefile(data, saved, sink));
    QCOMPARE(sink.texts, QStringList());
    handling::handlingdata again;
    QVERIFY(handling::loadfile(again, saved, view));
    QCOMPARE(again.linecount(), data.linecount());
    QCOMPARE(again.carcount(), data.carcount());
    QCOMPARE(QByteArray::fromStdString(handling::filebytes(again)), filecontent(saved));
}

void tst_readfaults::unreadable_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << "missing.cfg";
    QTest::newRow("missing folder") << "missing/handling.cfg";
    QTest::newRow("a folder") << "folder";
    QTest::newRow("empty path") << "";
}

void tst_readfaults::unreadable() {
    QFETCH(QString, name);
    QVERIFY(QDir(dir.path()).mkpath("folder"));
    countingview view;
    handling::handlingdata data;
    QVERIFY(handling::loadfile(data, QUORVEL_EXAMPLES "/handling.cfg", view));
    data.setcell(0, 2, "scratch");
    const QByteArray before = snapshot(data);
    view.calls = 0;
    QVERIFY(!handling::loadfile(data, name.isEmpty() ? QString() : dir.filePath(name), view));
    QCOMPARE(view.calls, 0);
    QCOMPARE(snapshot(data), before);
}

void tst_readfaults::noreadpermission() {
    if (!canrununprivileged())
        QSKIP("running as root without setpriv: cannot drop to a user that permissions apply to");
    const QString locked = dir.filePath("locked.cfg");
    QVERIFY(writefile(locked, "ADMIRAL  1650.0\r\n"));
    QVERIFY(::chmod(QFile::encodeName(locked).constData(), 0200) == 0);
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
    // The helper reads the sample first, then must refuse the locked file with nothing changed.
    const helperresult result = runhelper({"load", QUORVEL_EXAMPLES "/handling.cfg", locked}, true);
    QCOMPARE(result.exitcode, 1);
}

QTEST_GUILESS_MAIN(tst_readfaults)
#include "tst_readfaults.moc"
