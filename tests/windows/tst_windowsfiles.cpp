/*
 * Runs the handling functions that save, read, stamp, recover and lock files against real Windows
 * files, and checks what they report against what lies on disk. Before each test, and each row of
 * names, init makes a new temporary folder and points XDG_STATE_HOME into it. Where a second
 * program is needed, a helper process is started: its word "held" says that it has the file, and
 * the end of its input makes it let go.
 */
#include "handling/fileio.h"
#include "handling/filestamp.h"
#include "handling/recovery.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

namespace {

// 16 bytes against 20, so the size alone tells the old content from the new.
constexpr std::string_view oldbytes = "ADMIRAL 1650.0\r\n";
constexpr std::string_view newbytes = "ADMIRAL 1701.0 2.2\r\n";

std::wstring wide(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

// A failed read gives a text that is neither of the two contents, so the comparison in the test
// fails and shows it; QVERIFY cannot be used here, as it returns without a value.
QByteArray bytesof(const QString& path) {
    handling::bytebuffer bytes;
    if (!handling::readfilebytes(path, bytes).ok)
        return "(unreadable)";
    return QByteArray(bytes.view().data(), qsizetype(bytes.size()));
}

// The folder's names, apart from the file written: a temporary file left behind shows here.
QStringList others(const QString& folder, const QString& file) {
    // QDir::Files alone leaves out hidden and system files, so a leftover that carries the hidden
    // flag would go unseen.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.removeAll(file);
    return names;
}

} // namespace

class tst_windowsfiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void replacekeepsattributes();
    void readonlyrefused();
    void heldopen();
    void missingfolder();
    void names_data();
    void names();
    void recoverycopy();
    void instancelock();

private:
    std::unique_ptr<QTemporaryDir> dir;
};

void tst_windowsfiles::init() {
    // The new folder is made before the assignment deletes the old one with its contents.
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir->filePath(QStringLiteral("state"))));
}

// The old file's hidden and archive flags stay; the file is a new one with the new bytes, and
// its stamp says so.
void tst_windowsfiles::replacekeepsattributes() {
    const QString path = dir->filePath(QStringLiteral("handling.cfg"));
    QVERIFY(handling::writefilebytes(path, oldbytes).ok);
    QVERIFY(::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    // Taken after the flags are set, so that only the save lies between the two stamps.
    const handling::filestamp before = handling::stampof(path);
    QVERIFY(before.exists);
    QCOMPARE(before.size, qint64(oldbytes.size()));

    const handling::fileresult written = handling::writefilebytes(path, newbytes);
    QVERIFY2(written.ok, qPrintable(written.errorstring));
    QCOMPARE(written.inplace, handling::inplacereason::none);
    QCOMPARE(bytesof(path), QByteArray(newbytes.data(), qsizetype(newbytes.size())));
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    QVERIFY(attributes & FILE_ATTRIBUTE_HIDDEN);
    QVERIFY(attributes & FILE_ATTRIBUTE_ARCHIVE);
    const handling::filestamp after = handling::stampof(path);
    QVERIFY(after != before);
    QCOMPARE(after.size, qint64(newbytes.size()));
    QCOMPARE(after.device, before.device);
    // Two stamps of an untouched file must be equal, else the difference found above would prove
    // nothing about the save.
    QCOMPARE(handling::stampof(path), after);
    QCOMPARE(others(dir->path(), QStringLiteral("handling.cfg")), QStringList());
}

// A read-only file is neither replaced nor written: the save fails as denied, the file and its
// flag stay.
void tst_windowsfiles::readonlyrefused() {
    const QString path = dir->filePath(QStringLiteral("handling.cfg"));
    QVERIFY(handling::writefilebytes(path, oldbytes).ok);
    QVERIFY(::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    const handling::fileresult written = handling::writefilebytes(path, newbytes);
    QVERIFY(!written.ok);
    QCOMPARE(written.cause, handling::filecause::denied);
    QCOMPARE(written.after, handling::fileafter::old);
    QVERIFY(!written.errorstring.isEmpty());
    QCOMPARE(bytesof(path), QByteArray(oldbytes.data(), qsizetype(oldbytes.size())));
    QVERIFY(::GetFileAttributesW(wide(path).c_str()) & FILE_ATTRIBUTE_READONLY);
    QCOMPARE(others(dir->path(), QStringLiteral("handling.cfg")), QStringList());
    // Windows does not delete a read-only file, so the flag is cleared before the temporary folder
    // is removed.
    QVERIFY(::SetFileAttributesW(wide(path).c_str(), FILE_ATTRIBUTE_NORMAL));
}

// Another program holds the file open and shares it with no one, as a running game may: the
// save fails with the file as it was and no temporary file left, and works once it lets go.
void tst_windowsfiles::heldopen() {
    const QString path = dir->filePath(QStringLiteral("handling.cfg"));
    QVERIFY(handling::writefilebytes(path, oldbytes).ok);
    QProcess holder;
    holder.start(QStringLiteral(QUORVEL_HOLDFILE), {QDir::toNativeSeparators(path)});
    // Without this wait the save could run before the helper has opened the file.
    QVERIFY(holder.waitForReadyRead(30000));
    QCOMPARE(holder.readAll().trimmed(), QByteArray("held"));

    const handling::fileresult written = handling::writefilebytes(path, newbytes);
    QVERIFY(!written.ok);
    QCOMPARE(written.cause, handling::filecause::inuse);
    QCOMPARE(written.after, handling::fileafter::old);
    QVERIFY(!written.errorstring.isEmpty());
    handling::bytebuffer bytes;
    // Sharing nothing shuts out readers too, so the old bytes can be compared only after the
    // helper has ended.
    QCOMPARE(handling::readfilebytes(path, bytes).cause, handling::filecause::inuse);

    // The helper's getchar now meets the end of its input, and it closes the file and returns 0; 1
    // would mean that it could not open the file.
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(30000));
    QCOMPARE(holder.exitCode(), 0);
    QCOMPARE(bytesof(path), QByteArray(oldbytes.data(), qsizetype(oldbytes.size())));
    QCOMPARE(others(dir->path(), QStringLiteral("handling.cfg")), QStringList());
    QVERIFY(handling::writefilebytes(path, newbytes).ok);
    QCOMPARE(bytesof(path), QByteArray(newbytes.data(), qsizetype(newbytes.size())));
}

// Four causes are told apart: a missing folder, a file missing from a folder that exists, a folder
// in place of a file, and an empty name.
void tst_windowsfiles::missingfolder() {
    const QString path = dir->filePath(QStringLiteral("fehlt/handling.cfg"));
    const handling::fileresult written = handling::writefilebytes(path, newbytes);
    QVERIFY(!written.ok);
    QCOMPARE(written.cause, handling::filecause::nofolder);
    handling::bytebuffer bytes;
    QCOMPARE(handling::readfilebytes(path, bytes).cause, handling::filecause::nofolder);
    QCOMPARE(handling::readfilebytes(dir->filePath(QStringLiteral("fehlt.cfg")), bytes).cause,
             handling::filecause::nofile);
    QCOMPARE(handling::readfilebytes(dir->path(), bytes).cause, handling::filecause::isfolder);
    QCOMPARE(handling::writefilebytes(QString(), newbytes).cause, handling::filecause::noname);
}

void tst_windowsfiles::names_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("umlauts") << QStringLiteral("Fahrzeugwerte für Käfer und Öltanker.cfg");
    // Beyond MAX_PATH (260), in folders of their own.
    QString deep;
    // Six folders of 60 letters and a slash make 366 characters, 378 with the file name, before
    // the temporary folder's own path is added; each single name stays below the 255 that NTFS
    // allows.
    for (int i = 0; i < 6; ++i)
        deep += QString(60, QLatin1Char('a' + i)) + QLatin1Char('/');
    QTest::newRow("a long path") << deep + QStringLiteral("handling.cfg");
}

// Written new, replaced, read, stamped, at a name the ANSI functions cannot take.
void tst_windowsfiles::names() {
    QFETCH(QString, name);
    const QString path = dir->filePath(name);
    // A save makes no folders, as missingfolder shows, so the long path needs them made first;
    // mkpath also succeeds where the folder exists.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    // The first pass creates the file, the second replaces it.
    for (std::string_view bytes : {oldbytes, newbytes}) {
        const handling::fileresult written = handling::writefilebytes(path, bytes);
        QVERIFY2(written.ok, qPrintable(written.errorstring));
        QCOMPARE(bytesof(path), QByteArray(bytes.data(), qsizetype(bytes.size())));
        QCOMPARE(handling::stampof(path).size, qint64(bytes.size()));
    }
}

// The copy's folder is made where it is missing; the copy keeps a path with umlauts.
void tst_windowsfiles::recoverycopy() {
    // The test never creates this file: the copy is written and found by the path alone.
    const QString path = QStringLiteral("C:/Spiele/Käfer/handling.cfg");
    QVERIFY(handling::writerecovery(path, {}, newbytes).ok);
    handling::recoverycopy copy;
    QVERIFY(handling::readrecovery(handling::recoveryfile(path), copy).ok);
    QCOMPARE(copy.path, path);
    QCOMPARE(QByteArray(copy.bytes().data(), qsizetype(copy.bytes().size())),
             QByteArray(newbytes.data(), qsizetype(newbytes.size())));
    QCOMPARE(handling::recoverycopies().size(), std::size_t(1));
    QVERIFY(handling::removerecovery(path));
    QVERIFY(handling::recoverycopies().empty());
}

// Another program runs while it holds its lock; once it is gone, its lock file goes with the
// first look.
void tst_windowsfiles::instancelock() {
    // Writing a copy makes the recovery folder; the helper creates the lock file in it but would
    // make no folder.
    QVERIFY(handling::writerecovery(QStringLiteral("C:/Spiele/handling.cfg"), {}, newbytes).ok);
    const QString other = QStringLiteral("4242@elsewhere");
    const QString lock = handling::recoveryfolder() + QLatin1Char('/') + other + QStringLiteral(".lock");
    QProcess holder;
    holder.start(QStringLiteral(QUORVEL_HOLDFILE),
                 {QStringLiteral("--lock"), QDir::toNativeSeparators(lock)});
    QVERIFY(holder.waitForReadyRead(30000));
    QVERIFY(handling::instanceruns(other));
    // The look above must leave the file alone while its lock is held.
    QVERIFY(QFile::exists(lock));
    holder.closeWriteChannel();
    QVERIFY(holder.waitForFinished(30000));
    QCOMPARE(holder.exitCode(), 0);
    QVERIFY(!handling::instanceruns(other));
    QVERIFY(!QFile::exists(lock));
    QVERIFY(handling::instanceruns(handling::thisinstance()));
}

QTEST_GUILESS_MAIN(tst_windowsfiles)
#include "tst_windowsfiles.moc"
