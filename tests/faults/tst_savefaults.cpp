// Saves that fail for real: each must leave the target as it was, say so with the one message,
// and leave the core able to save again.
#include "faulttools.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <sys/stat.h>

#include <csignal>
#include <memory>

using namespace faults;

namespace {

bool setmode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// What a save of source writes, as the core makes it.
QByteArray savedbytes(const QString& source) {
    countingview view;
    handling::handlingdata data;
    if (!handling::loadfile(data, source, view))
        return "<unreadable source>";
    handling::rebuildlines(data);
    return QByteArray::fromStdString(handling::filebytes(data));
}

QString writeerror(const QString& path, const QString& cause) {
    return QStringLiteral("Fehler beim schreiben von ") + path + QStringLiteral(". ") + cause;
}

const QString readonly = QStringLiteral("Die Datei ist anscheinend schreibgeschützt.");
const QString diskfull = QStringLiteral("Der Datenträger ist voll.");

} // namespace

class tst_savefaults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void badtarget_data();
    void badtarget();
    void unwritabletarget_data();
    void unwritabletarget();
    void fulldisk_data();
    void fulldisk();
    void killedsave();

private:
    // Loads the sample and checks that it still saves to a good path, with the right bytes.
    void checkstillsaves(handling::handlingdata& data);
    QByteArray sample;
    std::unique_ptr<QTemporaryDir> tempdir;
    QDir dir;
};

void tst_savefaults::init() {
    sample = filecontent(QUORVEL_EXAMPLES "/handling.cfg");
    QVERIFY(sample.size() > 100);
    tempdir = std::make_unique<QTemporaryDir>();
    QVERIFY(tempdir->isValid());
    dir = QDir(tempdir->path());
}

void tst_savefaults::checkstillsaves(handling::handlingdata& data) {
    const QString good = dir.filePath("good.cfg");
    recordingsink sink;
    QVERIFY(handling::savefile(data, good, sink));
    QCOMPARE(sink.texts, QStringList());
    const std::string expected = handling::filebytes(data);
    QCOMPARE(filecontent(good), QByteArray::fromStdString(expected));
}

void tst_savefaults::badtarget_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cause");
    QTest::newRow("folder that does not exist") << "nowhere/handling.cfg"
                                                << "Der Ordner existiert nicht.";
    QTest::newRow("a file as folder") << "afolder/inside.cfg/handling.cfg"
                                      << "Der Ordner existiert nicht.";
    QTest::newRow("path is a folder") << "afolder"
                                      << "Der Pfad ist ein Ordner.";
    QTest::newRow("path is a folder with a trailing slash") << "afolder/"
                                                            << "Der Pfad ist ein Ordner.";
    QTest::newRow("a FIFO") << "fifo"
                            << "Der Pfad ist keine gewöhnliche Datei.";
    QTest::newRow("empty path") << ""
                                << "Es ist kein Dateiname angegeben.";
}

void tst_savefaults::badtarget() {
    QFETCH(QString, name);
    QFETCH(QString, cause);
    QVERIFY(dir.mkpath("afolder"));
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0644) == 0);
    QVERIFY(writefile(dir.filePath("afolder/inside.cfg"), sample));
    const QString target = name.isEmpty() ? QString() : dir.filePath(name);
    const QStringList before = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    countingview view;
    handling::handlingdata data;
    QVERIFY(handling::loadfile(data, QUORVEL_EXAMPLES "/handling.cfg", view));
    recordingsink sink;
    QVERIFY(!handling::savefile(data, target, sink));
    QCOMPARE(sink.texts, QStringList{writeerror(target, cause)});
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QCOMPARE(filecontent(dir.filePath("afolder/inside.cfg")), sample);
    QVERIFY(!QFileInfo::exists(dir.filePath("nowhere")));
    checkstillsaves(data);
}

void tst_savefaults::unwritabletarget_data() {
    QTest::addColumn<bool>("folderwritable");
    // A writable folder would let the atomic replace swap in a new file; the core must refuse.
    QTest::newRow("read-only file, writable folder") << true;
    QTest::newRow("read-only file, read-only folder") << false;
}

void tst_savefaults::unwritabletarget() {
    QFETCH(bool, folderwritable);
    if (!canrununprivileged())
        QSKIP("running as root without setpriv: cannot drop to a user that permissions apply to");
    const QString folder = dir.filePath("locked");
    const QString target = folder + "/handling.cfg";
    const QString source = dir.filePath("source.cfg");
    QVERIFY(dir.mkpath("locked"));
    QVERIFY(writefile(target, "; old bytes\r\nOLD      1.0\r\n"));
    QVERIFY(writefile(source, sample));
    const QByteArray old = filecontent(target);
    QVERIFY(setmode(dir.path(), 0755) && setmode(source, 0644));
    QVERIFY(setmode(target, 0444));
    QVERIFY(setmode(folder, folderwritable ? 0777 : 0555));

    const helperresult result = runhelper({"save", source, target}, true);
    QCOMPARE(result.exitcode, 1);
    QCOMPARE(result.output, "loaded\n" + writeerror(target, readonly));
    QCOMPARE(filecontent(target), old);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"handling.cfg"});

    // Once the file may be written, the same save goes through.
    QVERIFY(setmode(target, 0666));
    QCOMPARE(runhelper({"save", source, target}, true).exitcode, 0);
    QCOMPARE(filecontent(target), savedbytes(source));
}

void tst_savefaults::fulldisk_data() {
    QTest::addColumn<int>("lines");
    // The small file fits into QFile's write buffer, so the full disk shows only in commit().
    QTest::newRow("4000 lines") << 4000;
    QTest::newRow("10 lines") << 10;
}

void tst_savefaults::fulldisk() {
    QFETCH(int, lines);
    const QString mountpoint = dir.filePath("small");
    QVERIFY(dir.mkpath("small"));
    const tinytmpfs disk(mountpoint);
    if (!disk.error().isEmpty())
        QSKIP(qPrintable(disk.error()));

    const QString target = mountpoint + "/handling.cfg";
    QVERIFY(writefile(target, sample));
    disk.fill();

    countingview view;
    handling::handlingdata data;
    const QString big = dir.filePath("big.cfg");
    QVERIFY(writefile(big, generatedfile(lines)));
    QVERIFY(handling::loadfile(data, big, view));
    recordingsink sink;
    // The small file fails only when QSaveFile's buffer is flushed, which commit() alone does not
    // report in Qt 6.4: without a flush of its own, savefile would empty the target.
    QVERIFY(!handling::savefile(data, target, sink));
    QCOMPARE(sink.texts, QStringList{writeerror(target, diskfull)});
    QCOMPARE(filecontent(target), sample);
    QCOMPARE(QDir(mountpoint).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{"filler", "handling.cfg"}));

    // With room again the same data saves to the same path: nothing of the failure is in the way.
    QVERIFY(QFile::remove(mountpoint + "/filler"));
    sink.texts.clear();
    QVERIFY(handling::savefile(data, target, sink));
    QCOMPARE(filecontent(target), QByteArray::fromStdString(handling::filebytes(data)));
    checkstillsaves(data);
}

void tst_savefaults::killedsave() {
    const QString target = dir.filePath("handling.cfg");
    const QString source = dir.filePath("source.cfg");
    const QString expectedpath = dir.filePath("expected.cfg");
    const QByteArray old = sample;
    QVERIFY(writefile(source, generatedfile(60000)));

    // The complete new bytes, and how long the save itself takes in the helper.
    const auto startsave = [&](QProcess& child, const QString& to) {
        child.start(QStringLiteral(QUORVEL_FAULTHELPER), {"save", source, to});
        return child.waitForReadyRead(30000);
    };
    QElapsedTimer timer;
    {
        QProcess child;
        QVERIFY2(startsave(child, expectedpath), qPrintable(child.errorString()));
        timer.start();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
    }
    const qint64 savetime = qMax<qint64>(timer.elapsed(), 1);
    const QByteArray complete = filecontent(expectedpath);
    QVERIFY(QFile::remove(expectedpath));

    // The delay only picks the moment of the kill; whichever it is, the file must be whole.
    QRandomGenerator random(20240601);
    int keptold = 0, gotnew = 0;
    for (int round = 0; round < 12; ++round) {
        QVERIFY(writefile(target, old));
        QProcess child;
        QVERIFY2(startsave(child, target), qPrintable(child.errorString() + child.readAllStandardError()));
        QThread::usleep(random.bounded(quint64(savetime) * 1100));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));
        const QByteArray now = filecontent(target);
        QVERIFY2(now == old || now == complete,
                 qPrintable(QStringLiteral("round %1: %2 bytes, a mix").arg(round).arg(now.size())));
        (now == old ? keptold : gotnew)++;
        const QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, (QStringList{"handling.cfg", "source.cfg"}));
    }
    qInfo("killed saves: %d kept the old bytes, %d had the complete new bytes", keptold, gotnew);

    // A later save to the same path is not tripped by anything a killed one left.
    countingview view;
    handling::handlingdata data;
    QVERIFY(handling::loadfile(data, source, view));
    recordingsink sink;
    QVERIFY(handling::savefile(data, target, sink));
    QCOMPARE(filecontent(target), complete);
}

QTEST_GUILESS_MAIN(tst_savefaults)
#include "tst_savefaults.moc"
