// Recovery copies: what goes in comes out byte for byte with its path and stamp, one copy per
// held path, and a copy that is not whole, or no file at all, is never taken for one.
#include "handling/recovery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <memory>

// Writes recovery copies into a fresh state folder and reads them back, singly and as a list. A
// copy is found by the path of the file it was made for, which gives the name of its own file, and
// it carries that path, the stamp, the time of writing and the bytes. The tests also replace,
// remove and damage copies, and check that a failed write or a damaged file does not pass for a
// copy. They share the environment of the process, so init points it to a new folder before each
// test.
class tst_recovery : public QObject {
    Q_OBJECT

private slots:
    void init();
    void roundtrip_data();
    void roundtrip();
    void onepercopy();
    void madeinpieces();
    void notacopy_data();
    void notacopy();
    void defaultfolder();

private:
    // Owned through a pointer so that init can put a new folder in place of the old one, which is
    // deleted with its contents.
    std::unique_ptr<QTemporaryDir> state;
};

// Qt Test calls init before each test function and each of its data rows, so no copy is left over
// from the one before. The nested folders do not exist yet, and the first write has to make them.
void tst_recovery::init() {
    state = std::make_unique<QTemporaryDir>();
    QVERIFY(state->isValid());
    qputenv("XDG_STATE_HOME", QFile::encodeName(state->path() + QStringLiteral("/nested/state")));
}

void tst_recovery::roundtrip_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("game-shaped lines")
        << "/daten/handling.cfg" << QByteArray("; Fahrzeuge\r\nADMIRAL\t1650.0 2.2 5.0\r\nlandstal 0.55\r\n");
    // The length of 10 keeps the bytes behind the NUL. Line feeds at both ends would show if
    // reading trimmed the content or took part of it for the header.
    QTest::newRow("every byte, an empty line first")
        << "/daten/über alles.cfg" << QByteArray("\n\n\0\r\xFF\xEF\xBB\xBF\n\n", 10);
    QTest::newRow("nothing") << "/daten/leer.cfg" << QByteArray();
    // An empty path is a key like others and must come back empty.
    QTest::newRow("a file not yet named") << "" << QByteArray("A 1\r\n");
}

void tst_recovery::roundtrip() {
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    handling::filestamp stamp;
    stamp.exists = true;
    stamp.device = 2049;
    // Needs more than 32 bits, so a stamp kept in a narrower number would not compare equal.
    stamp.inode = 1234567890123ULL;
    // Has nothing to do with the length of the bytes: the stamp is handed in and must come back as
    // it was given.
    stamp.size = 987654321;
    stamp.modifiedseconds = 1767225600;
    stamp.modifiednanoseconds = 999999999;
    // The second of slack lets a time of writing that was rounded down still pass.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    QVERIFY(
        handling::writerecovery(path, stamp, std::string_view(bytes.constData(), std::size_t(bytes.size())))
            .ok);

    handling::recoverycopy copy;
    QVERIFY(handling::readrecovery(handling::recoveryfile(path), copy).ok);
    QCOMPARE(copy.path, path);
    QVERIFY(copy.stamp == stamp);
    QVERIFY(copy.written >= before && copy.written <= QDateTime::currentDateTimeUtc());
    QCOMPARE(QByteArray(copy.bytes().data(), qsizetype(copy.bytes().size())), bytes);
    // The folder is the user's alone, made with the parents it needs.
    struct stat folder;
    // The system call needs the path in the file system's encoding, and the stat type needs the
    // word struct because the function has the same name.
    QVERIFY(::stat(QFile::encodeName(handling::recoveryfolder()).constData(), &folder) == 0);
    // The mask takes off the file type bits, which st_mode holds beside the permissions.
    QCOMPARE(folder.st_mode & 0777, mode_t(0700));
    QCOMPARE(handling::recoverycopies().size(), std::size_t(1));
    QCOMPARE(handling::recoverycopies()[0].path, path);

    QVERIFY(handling::removerecovery(path));
    QVERIFY(!QFileInfo::exists(handling::recoveryfile(path)));
    // Removing a copy that is no longer there counts as success.
    QVERIFY(handling::removerecovery(path));
    QVERIFY(handling::recoverycopies().empty());
}

// A second copy for a path replaces the first; copies of other paths stay, oldest first.
void tst_recovery::onepercopy() {
    const handling::filestamp none;
    QVERIFY(handling::writerecovery(QStringLiteral("/a.cfg"), none, "first").ok);
    // The pauses keep the times of writing apart, as the order of the list depends on them.
    QTest::qWait(5);
    QVERIFY(handling::writerecovery(QStringLiteral("/b.cfg"), none, "other").ok);
    QTest::qWait(5);
    QVERIFY(handling::writerecovery(QStringLiteral("/a.cfg"), none, "second").ok);
    const std::vector<handling::recoverycopy> copies = handling::recoverycopies();
    QCOMPARE(copies.size(), std::size_t(2));
    // The second write gave /a.cfg a newer time, so it now comes after /b.cfg although it was
    // written first.
    QCOMPARE(copies[0].path, QStringLiteral("/b.cfg"));
    QCOMPARE(copies[1].path, QStringLiteral("/a.cfg"));
    handling::recoverycopy copy;
    QVERIFY(handling::readrecovery(copies[1].copyfile, copy).ok);
    QCOMPARE(copy.bytes(), std::string_view("second"));
    // Counts the files themselves, since a replaced copy left in the folder might not show in the
    // list.
    QCOMPARE(QDir(handling::recoveryfolder())
                 .entryList({QStringLiteral("*.recovery")}, QDir::Files | QDir::Hidden)
                 .size(),
             2);
}

// A copy made piece by piece is the same copy; pieces that cannot all be made, or are not as
// many bytes as said, leave the copy before as it was and nothing beside it.
void tst_recovery::madeinpieces() {
    const QString path = QStringLiteral("/a.cfg");
    // Makes a writer that hands over two pieces of 8 bytes, 16 in all, and stops at the first one
    // that put refuses. With made false it reports failure after both pieces went through.
    const auto pieces = [](bool made) {
        return [made](const std::function<bool(std::string_view)>& put) {
            return put("ADMIRAL ") && put("1650.0\r\n") && made;
        };
    };
    QVERIFY(handling::writerecovery(path, {}, 16, pieces(true)).ok);
    handling::recoverycopy copy;
    QVERIFY(handling::readrecovery(handling::recoveryfile(path), copy).ok);
    QCOMPARE(copy.bytes(), std::string_view("ADMIRAL 1650.0\r\n"));
    // All 16 bytes arrive here, so the writer's own answer is what has to stop the copy.
    QVERIFY(!handling::writerecovery(path, {}, 16, pieces(false)).ok);
    // The writer reports success but delivers 16 of the 17 bytes announced.
    QVERIFY(!handling::writerecovery(path, {}, 17, pieces(true)).ok);
    QVERIFY(handling::readrecovery(handling::recoveryfile(path), copy).ok);
    QCOMPARE(copy.bytes(), std::string_view("ADMIRAL 1650.0\r\n"));
    // Hidden is needed because a name that begins with a dot is otherwise not listed.
    QCOMPARE(QDir(handling::recoveryfolder())
                 .entryList(QDir::Files | QDir::Hidden)
                 .filter(QStringLiteral(".quorvel-")),
             QStringList());
}

void tst_recovery::notacopy_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("bytes cut short") << "short";
    QTest::newRow("bytes added") << "long";
    QTest::newRow("no header") << "foreign";
    QTest::newRow("a FIFO") << "fifo";
}

void tst_recovery::notacopy() {
    QFETCH(QString, kind);
    const QString path = QStringLiteral("/daten/handling.cfg");
    // The damaged kinds start from a genuine copy, so that just the one change can be the reason
    // for refusing it.
    QVERIFY(handling::writerecovery(path, {}, "ADMIRAL 1650.0\r\n").ok);
    const QString file = handling::recoveryfile(path);
    QByteArray content;
    {
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        content = in.readAll();
    }
    // mkfifo fails if the name is already taken.
    QVERIFY(QFile::remove(file));
    if (kind == QLatin1String("fifo")) {
        // Opening a FIFO to read waits until someone writes to it, so a reader that did not refuse
        // it would hang here.
        QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0600) == 0);
    } else {
        // Closed at the end of this block, which puts the buffered bytes into the file before it
        // is read.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(kind == QLatin1String("short")  ? content.chopped(1)
                  : kind == QLatin1String("long") ? content + "x"
                                                  : QByteArray("ADMIRAL 1650.0\r\n"));
    }
    handling::recoverycopy copy;
    QVERIFY(!handling::readrecovery(file, copy).ok);
    // The third argument must not make the check any looser.
    QVERIFY(!handling::readrecovery(file, copy, true).ok);
    QVERIFY(handling::recoverycopies().empty());
}

void tst_recovery::defaultfolder() {
    // Kept for putting back at the end, because init sets the state folder again but not HOME.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", "/home/quorveltest");
    // On Unix an empty QByteArray leaves the variable set but empty. That and a relative path must
    // both lead to the folder below HOME.
    for (const QByteArray& unset : {QByteArray(), QByteArray("relative/state")}) {
        qputenv("XDG_STATE_HOME", unset);
        QCOMPARE(handling::recoveryfolder(), QStringLiteral("/home/quorveltest/.local/state/quorvel"));
    }
    qputenv("HOME", home);
}

QTEST_GUILESS_MAIN(tst_recovery)
#include "tst_recovery.moc"
