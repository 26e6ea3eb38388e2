// One table of saves whose system calls fail where they are made: the helper saves with our
// preload library making one call (or two) fail, and each row says what the save must report,
// what the file holds after, whether a temporary file or a recovery copy is left, and that the
// next save, without the fault, works.
#include "faulttools.h"
#include "handling/recovery.h"
#include "tests/support/texts.h"

#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <memory>

using namespace faults;
using handling::filecause;
using handling::inplacereason;

namespace {

// What the user is told.
enum kind { saved, savedinplace, failed, unconfirmed };
// What the file holds after: the old bytes, the new ones, or neither with a complete copy.
enum after { oldfile, newfile, recoverable };
// How the target stands before the save: a file of one name (replaced), one with a second hard
// link (written in place) whose old bytes are shorter or longer than the new ones.
enum target { single, linked, linkedlonger };

} // namespace

Q_DECLARE_METATYPE(kind)
Q_DECLARE_METATYPE(after)
Q_DECLARE_METATYPE(target)

class tst_injectedfaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void injected_data();
    void injected();

private:
    helperresult save(const QString& inject);
    std::unique_ptr<QTemporaryDir> tempdir;
    QString folder, targetpath, source, copies;
    QByteArray newbytes;
};

void tst_injectedfaults::initTestCase() {
#if defined(__SANITIZE_ADDRESS__)
    qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":verify_asan_link_order=0");
#endif
    if (!isroot())
        QSKIP("needs root, to give the target another owner, so that every call of the replace is made");
}

void tst_injectedfaults::init() {
    tempdir = std::make_unique<QTemporaryDir>();
    QVERIFY(tempdir->isValid());
    const QString base = QFileInfo(tempdir->path()).canonicalFilePath();
    copies = usestatefolder(base);
    folder = base + QStringLiteral("/files");
    QVERIFY(QDir().mkpath(folder));
    source = base + QStringLiteral("/source.cfg");
    targetpath = folder + QStringLiteral("/handling.cfg");
    QVERIFY(writefile(source, filecontent(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"))));
    recordingview view;
    handling::handlingdata data;
    QVERIFY(handling::loadfile(data, source, view));
    handling::rebuildlines(data);
    newbytes = QByteArray::fromStdString(handling::filebytes(data));
}

helperresult tst_injectedfaults::save(const QString& inject) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!inject.isEmpty()) {
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUORVEL_INJECT));
        env.insert(QStringLiteral("QUORVEL_INJECT"), inject);
        env.insert(QStringLiteral("QUORVEL_INJECT_FILE"), folder);
        env.insert(QStringLiteral("QUORVEL_INJECT_COPY"), copies);
    }
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(QUORVEL_FAULTHELPER), {QStringLiteral("inject"), source, targetpath});
    helperresult result;
    if (child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit)
        result.exitcode = child.exitCode();
    result.output = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    // Every fault asked for was made.
    const QByteArray errors = child.readAllStandardError();
    if (errors.contains("quorvelinject: unused"))
        result.output += QStringLiteral("\n") + QString::fromUtf8(errors);
    return result;
}

void tst_injectedfaults::injected_data() {
    QTest::addColumn<target>("before");
    QTest::addColumn<QString>("inject"); // call:ERRNO:nth:where, "where" the target's or the copies' folder
    QTest::addColumn<kind>("told");
    QTest::addColumn<filecause>("cause");
    QTest::addColumn<inplacereason>("reason");
    QTest::addColumn<after>("holds");
    QTest::addColumn<bool>("temporary"); // a temporary file is left, and named
    QTest::addColumn<bool>("copy");      // a complete recovery copy of the new bytes is left
    const auto row = [](const char* name, target before, const char* inject, kind told, filecause cause,
                        inplacereason reason, after holds, bool temporary = false, bool copy = false) {
        QTest::newRow(name) << before << QString::fromLatin1(inject) << told << cause << reason << holds
                            << temporary << copy;
    };
    const filecause none = filecause::none, sys = filecause::system, full = filecause::diskfull;
    const inplacereason replaced = inplacereason::none;
    // The replace: open the folder, an unnamed new file, its owner, mode and attributes, the
    // bytes, its sync, a temporary name, the rename, its close, the folder's sync.
    row("open folder EIO", single, "open:EIO:1:file", failed, sys, replaced, oldfile);
    row("open folder EACCES", single, "open:EACCES:1:file", savedinplace, none, inplacereason::folder,
        newfile);
    row("O_TMPFILE EIO", single, "tmpfile:EIO:1:file", failed, sys, replaced, oldfile);
    row("O_TMPFILE ENOSPC", single, "tmpfile:ENOSPC:1:file", failed, full, replaced, oldfile);
    row("O_TMPFILE EDQUOT", single, "tmpfile:EDQUOT:1:file", failed, full, replaced, oldfile);
    row("O_TMPFILE EACCES", single, "tmpfile:EACCES:1:file", savedinplace, none, inplacereason::folder,
        newfile);
    row("O_TMPFILE EPERM", single, "tmpfile:EPERM:1:file", savedinplace, none, inplacereason::folder,
        newfile);
    row("O_TMPFILE EOPNOTSUPP: named", single, "tmpfile:EOPNOTSUPP:1:file", saved, none, replaced, newfile);
    row("fstat new EIO", single, "fstat:EIO:1:file", failed, sys, replaced, oldfile);
    row("fchown EPERM", single, "fchown:EPERM:1:file", savedinplace, none, inplacereason::owner, newfile);
    row("fchown EIO", single, "fchown:EIO:1:file", failed, sys, replaced, oldfile);
    row("fchmod EIO", single, "fchmod:EIO:1:file", failed, sys, replaced, oldfile);
    row("listxattr EIO", single, "listxattr:EIO:1:file", failed, sys, replaced, oldfile);
    row("getxattr EIO", single, "getxattr:EIO:1:file", failed, sys, replaced, oldfile);
    row("fsetxattr EIO", single, "fsetxattr:EIO:1:file", failed, sys, replaced, oldfile);
    row("fsetxattr EPERM", single, "fsetxattr:EPERM:1:file", savedinplace, none, inplacereason::attribute,
        newfile);
    row("fsetxattr ENOTSUP", single, "fsetxattr:ENOTSUP:1:file", savedinplace, none, inplacereason::attribute,
        newfile);
    row("pwrite EIO", single, "pwrite:EIO:1:file", failed, sys, replaced, oldfile);
    row("pwrite ENOSPC", single, "pwrite:ENOSPC:1:file", failed, full, replaced, oldfile);
    row("pwrite EDQUOT", single, "pwrite:EDQUOT:1:file", failed, full, replaced, oldfile);
    row("pwrite EINTR", single, "pwrite:EINTR:1:file", saved, none, replaced, newfile);
    row("pwrite short, then ENOSPC", single, "pwrite:SHORT:1:file,pwrite:ENOSPC:2:file", failed, full,
        replaced, oldfile);
    row("fsync new EIO", single, "fsync:EIO:1:file", failed, sys, replaced, oldfile);
    row("fsync new EINTR", single, "fsync:EINTR:1:file", failed, sys, replaced, oldfile);
    row("linkat EIO", single, "linkat:EIO:1:file", failed, sys, replaced, oldfile);
    row("linkat ENOSPC", single, "linkat:ENOSPC:1:file", failed, full, replaced, oldfile);
    row("linkat EEXIST: another name", single, "linkat:EEXIST:1:file", saved, none, replaced, newfile);
    row("linkat EACCES", single, "linkat:EACCES:1:file", savedinplace, none, inplacereason::folder, newfile);
    row("renameat EIO", single, "renameat:EIO:1:file", failed, sys, replaced, oldfile);
    row("renameat EXDEV", single, "renameat:EXDEV:1:file", failed, sys, replaced, oldfile);
    row("renameat ENOSPC", single, "renameat:ENOSPC:1:file", failed, full, replaced, oldfile);
    row("renameat and unlinkat EIO", single, "renameat:EIO:1:file,unlinkat:EIO:1:file", failed, sys, replaced,
        oldfile, true);
    row("close after rename EIO", single, "close:EIO:1:file", unconfirmed, sys, replaced, newfile);
    row("fsync folder EIO", single, "fsync:EIO:2:file", unconfirmed, sys, replaced, newfile);
    row("close folder EIO", single, "close:EIO:2:file", saved, none, replaced, newfile);

    // In place: open and look at the file, take the room, the copy (its folder, an unnamed
    // file, its bytes, its sync, its name, its close, the folder's sync), the file's bytes, the
    // truncate, the sync, the close, the copy's removal.
    const inplacereason links = inplacereason::hardlinks;
    row("in place: open EIO", linked, "open:EIO:1:file", failed, sys, replaced, oldfile);
    row("in place: fstat EIO", linked, "fstat:EIO:1:file", failed, sys, replaced, oldfile);
    row("in place: fallocate ENOSPC", linked, "fallocate:ENOSPC:1:file", failed, full, replaced, oldfile);
    row("in place: copy O_TMPFILE EIO", linked, "tmpfile:EIO:1:copy", failed, filecause::norecovery, replaced,
        oldfile);
    row("in place: copy pwrite ENOSPC", linked, "pwrite:ENOSPC:1:copy", failed, filecause::norecovery,
        replaced, oldfile);
    row("in place: copy fsync EIO", linked, "fsync:EIO:1:copy", failed, filecause::norecovery, replaced,
        oldfile);
    // The copy is named, but its folder not synced: not trusted, though there.
    row("in place: copy folder fsync EIO", linked, "fsync:EIO:2:copy", failed, filecause::norecovery,
        replaced, oldfile, false, true);
    row("in place: pwrite EIO", linked, "pwrite:EIO:1:file", failed, sys, replaced, oldfile, false, true);
    row("in place: pwrite EINTR", linked, "pwrite:EINTR:1:file", savedinplace, none, links, newfile);
    row("in place: pwrite short, then ENOSPC", linked, "pwrite:SHORT:1:file,pwrite:ENOSPC:2:file", failed,
        full, links, recoverable, false, true);
    row("in place: ftruncate EIO, shorter", linkedlonger, "ftruncate:EIO:1:file", failed, sys, links,
        recoverable, false, true);
    row("in place: ftruncate EIO, longer", linked, "ftruncate:EIO:1:file", unconfirmed, sys, links, newfile,
        false, true);
    row("in place: fsync EIO", linked, "fsync:EIO:1:file", unconfirmed, sys, links, newfile, false, true);
    row("in place: close EIO", linked, "close:EIO:1:file", unconfirmed, sys, links, newfile, false, true);
    // A copy that cannot be removed is left beside a whole file: stale, not harmful.
    row("in place: copy unlink EIO", linked, "unlink:EIO:1:copy", savedinplace, none, links, newfile, false,
        true);
}

void tst_injectedfaults::injected() {
    QFETCH(target, before);
    QFETCH(QString, inject);
    QFETCH(kind, told);
    QFETCH(filecause, cause);
    QFETCH(inplacereason, reason);
    QFETCH(after, holds);
    QFETCH(bool, temporary);
    QFETCH(bool, copy);
    const QByteArray old =
        before == linkedlonger ? QByteArray(newbytes.size() + 17, 'o') : "; old bytes\r\nOLD 1.0\r\n";
    QVERIFY(writefile(targetpath, old));
    const QByteArray name = QFile::encodeName(targetpath);
    const QString other = folder + QStringLiteral("/other.cfg");
    if (before != single) {
        QVERIFY(::link(name.constData(), QFile::encodeName(other).constData()) == 0);
    } else {
        // Another owner and an attribute, so the replace makes every call it can.
        QVERIFY(::chown(name.constData(), 4242, 4242) == 0);
        QVERIFY(::setxattr(name.constData(), "user.quorvel.note", "kept", 4, 0) == 0);
    }

    const helperresult result = save(inject);
    const bool ok = told == saved || told == savedinplace;
    QCOMPARE(result.exitcode, ok ? 0 : 1);
    const handling::fileafter state = told == unconfirmed    ? handling::fileafter::unconfirmed
                                      : holds == recoverable ? handling::fileafter::damaged
                                                             : handling::fileafter::old;
    handling::fileresult expected;
    expected.ok = ok;
    expected.cause = cause;
    expected.after = ok ? handling::fileafter::old : state;
    expected.inplace = reason;
    if (temporary)
        expected.leftover = QStringLiteral("left");
    QCOMPARE(result.output, resultline(expected));

    const QByteArray now = filecontent(targetpath);
    handling::recoverycopy kept;
    // The helper that saved wrote it, under its own name.
    const QStringList copies = handling::recoveryfiles(targetpath);
    const bool hascopy = copies.size() == 1 && handling::readrecovery(copies.front(), kept).ok;
    QCOMPARE(hascopy, copy);
    if (hascopy) {
        QCOMPARE(QByteArray(kept.bytes().data(), qsizetype(kept.bytes().size())), newbytes);
        QCOMPARE(kept.path, targetpath);
    }
    switch (holds) {
    case oldfile:
        QCOMPARE(now, old);
        break;
    case newfile:
        QCOMPARE(now, newbytes);
        break;
    case recoverable:
        QVERIFY(now != old && now != newbytes);
        break;
    }
    if (before != single)
        QCOMPARE(filecontent(other), now);
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    const QStringList temporaries = left.filter(QRegularExpression(QStringLiteral("^\\.quorvel-")));
    QCOMPARE(temporaries.size(), temporary ? 1 : 0);
    for (const QString& file : temporaries)
        QVERIFY(QFile::remove(folder + QStringLiteral("/") + file));

    // Nothing the fault left is in the way of the next save.
    const helperresult again = save(QString());
    QCOMPARE(again.exitcode, 0);
    QCOMPARE(filecontent(targetpath), newbytes);
    if (before != single)
        QVERIFY(handling::recoveryfiles(targetpath).isEmpty());
    QCOMPARE(QDir(folder)
                 .entryList(QDir::Files | QDir::Hidden)
                 .filter(QRegularExpression(QStringLiteral("^\\.quorvel-"))),
             QStringList());
}

QTEST_GUILESS_MAIN(tst_injectedfaults)
#include "tst_injectedfaults.moc"
