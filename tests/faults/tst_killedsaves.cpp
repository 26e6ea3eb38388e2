// Saves killed at any moment: each leaves the old file, the new one, or (written in place) a
// damaged one beside a complete recovery copy, and nothing in the way of the next save.
#include "faulttools.h"
#include "handling/recovery.h"
#include "tests/support/texts.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <unistd.h>

#include <csignal>
#include <memory>

using namespace faults;

class tst_killedsaves : public QObject {
    Q_OBJECT

private slots:
    void init();
    void killedsave_data();
    void killedsave();

private:
    QByteArray sample;
    std::unique_ptr<QTemporaryDir> tempdir;
    QDir dir;
};

void tst_killedsaves::init() {
    sample = filecontent(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"));
    QVERIFY(sample.size() > 100);
    tempdir = std::make_unique<QTemporaryDir>();
    QVERIFY(tempdir->isValid());
    dir = QDir(tempdir->path());
    usestatefolder(dir.path());
}

void tst_killedsaves::killedsave_data() {
    QTest::addColumn<bool>("linked");
    QTest::newRow("replaced") << false;
    // A second hard link makes the save write in place, after its recovery copy.
    QTest::newRow("in place") << true;
}

void tst_killedsaves::killedsave() {
    QFETCH(bool, linked);
    const QString target = dir.filePath(QStringLiteral("handling.cfg"));
    const QString other = dir.filePath(QStringLiteral("other.cfg"));
    const QString source = dir.filePath(QStringLiteral("source.cfg"));
    const QString expectedpath = dir.filePath(QStringLiteral("expected.cfg"));
    const QByteArray old = sample;
    QVERIFY(writefile(source, generatedfile(60000)));

    // The complete new bytes, and how long the save itself takes in the helper.
    const auto startsave = [&](QProcess& child, const QString& to) {
        child.start(QStringLiteral(QUORVEL_FAULTHELPER), {QStringLiteral("save"), source, to});
        return child.waitForReadyRead(30000);
    };
    const auto prepare = [&] {
        QFile::remove(other);
        return writefile(target, old) && (!linked || ::link(QFile::encodeName(target).constData(),
                                                            QFile::encodeName(other).constData()) == 0);
    };
    QElapsedTimer timer;
    {
        QVERIFY(prepare());
        QProcess child;
        QVERIFY2(startsave(child, target), qPrintable(child.errorString()));
        timer.start();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitCode(), 0);
    }
    const qint64 savetime = qMax<qint64>(timer.elapsed(), 1);
    const QByteArray complete = filecontent(target);
    QVERIFY(handling::recoveryfiles(target).isEmpty());

    // The delay only picks the moment of the kill; whichever it is, the file must be whole, or
    // damaged beside a complete copy of the new bytes.
    QRandomGenerator random(20240601);
    int keptold = 0, gotnew = 0, recoverable = 0;
    for (int round = 0; round < (linked ? 30 : 12); ++round) {
        QVERIFY(prepare());
        QProcess child;
        QVERIFY2(startsave(child, target),
                 qPrintable(child.errorString() + QString::fromLocal8Bit(child.readAllStandardError())));
        QThread::usleep(random.bounded(quint64(savetime) * 1100));
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(30000));
        const QByteArray now = filecontent(target);
        handling::recoverycopy copy;
        // Each helper writes its copy under its own name.
        const QStringList copies = handling::recoveryfiles(target);
        const bool hascopy = copies.size() == 1 && handling::readrecovery(copies.front(), copy).ok;
        const bool whole = now == old || now == complete;
        QVERIFY2(whole || (hascopy && copy.bytes() == complete.toStdString()),
                 qPrintable(QStringLiteral("round %1: %2 bytes, a mix").arg(round).arg(now.size())));
        if (hascopy)
            QCOMPARE(copy.path, target);
        (whole ? now == old ? keptold : gotnew : recoverable)++;
        if (linked)
            QCOMPARE(filecontent(other), now);
        for (const QString& file : copies)
            QFile::remove(file);
        // The new file is unnamed until it is complete; only a kill between giving it its short
        // temporary name and the rename over the target leaves it, whole, under that name.
        QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : left.filter(QRegularExpression(QStringLiteral("^\\.quorvel-")))) {
            QCOMPARE(filecontent(dir.filePath(name)), complete);
            QVERIFY(QFile::remove(dir.filePath(name)));
            left.removeOne(name);
        }
        QCOMPARE(left, linked ? texts({"handling.cfg", "other.cfg", "source.cfg"})
                              : texts({"handling.cfg", "source.cfg"}));
    }
    qInfo("killed saves: %d kept the old bytes, %d had the complete new bytes, %d were damaged beside a "
          "complete copy",
          keptold, gotnew, recoverable);

    // A later save to the same path is not tripped by anything a killed one left.
    recordingview view;
    handling::handlingdata data;
    QVERIFY(handling::loadfile(data, source, view));
    recordingsink sink;
    QVERIFY(handling::savefile(data, target, sink));
    QCOMPARE(filecontent(target), complete);
}

QTEST_GUILESS_MAIN(tst_killedsaves)
#include "tst_killedsaves.moc"
