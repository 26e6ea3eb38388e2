// Saves that fail for real: each must leave the target as it was, say so with the one message,
// and leave the core able to save again.
#include "faulttools.h"
#include "tests/support/texts.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>

#include <memory>

using namespace faults;

namespace {

// Drives handling::savefile into refusals made by the system itself: bad paths, missing
// permissions, a full file system, too little memory. It then compares the target's bytes, the
// folder's entries and the reported cause. Cases that need another user, a memory limit or a
// hidden /proc save in a child process and are judged by its output and exit code; the others call
// the core directly and read a recordingsink. Two tests cover saves that must succeed and check
// what the file keeps besides its bytes. All of them build on the folder and sample that init()
// sets up.
bool setmode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// What a save of source writes, as the core makes it.
QByteArray savedbytes(const QString& source) {
    recordingview view;
    handling::handlingdata data;
    // The marker matches no real save, so a caller's QCOMPARE fails and shows it as the reason.
    if (!handling::loadfile(data, source, view))
        return "<unreadable source>";
    // Nothing is saved here, so the lines have to be rebuilt by hand before filebytes() gives what
    // a save would write.
    handling::rebuildlines(data);
    return QByteArray::fromStdString(handling::filebytes(data));
}

} // namespace

class tst_savefaults : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and again for every data row, so no row sees
    // files or modes left by another.
    void init();
    void badtarget_data();
    void badtarget();
    void unwritabletarget_data();
    void unwritabletarget();
    void fulldisk_data();
    void fulldisk();
    void keepsfile_data();
    void keepsfile();
    void outofmemory();
    void withoutunnamedfiles();

private:
    // Loads the sample and checks that it still saves to a good path, with the right bytes.
    void checkstillsaves(handling::handlingdata& data);
    // The example file's bytes, used both as input and as the "old" content a failed save must
    // leave alone.
    QByteArray sample;
    // Replaced for each row; destroying the old object removes the previous row's folder.
    std::unique_ptr<QTemporaryDir> tempdir;
    QDir dir;
};

void tst_savefaults::init() {
    sample = filecontent(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"));
    // With an empty sample, a target that a failed save had emptied would still compare equal.
    QVERIFY(sample.size() > 100);
    tempdir = std::make_unique<QTemporaryDir>();
    QVERIFY(tempdir->isValid());
    dir = QDir(tempdir->path());
    // Needs dir to be set already. The state folder shows up among the entries that
    // withoutunnamedfiles() expects.
    usestatefolder(dir.path());
}

// Saves the very object the failed save was given, so damage done to it would show here. A failing
// QVERIFY returns only from this function, not from the test, which is why callers make it their
// last step.
void tst_savefaults::checkstillsaves(handling::handlingdata& data) {
    const QString good = dir.filePath(QStringLiteral("good.cfg"));
    recordingsink sink;
    QVERIFY(handling::savefile(data, good, sink));
    QVERIFY(sink.failures.empty());
    const std::string expected = handling::filebytes(data);
    QCOMPARE(filecontent(good), QByteArray::fromStdString(expected));
}

void tst_savefaults::badtarget_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<handling::filecause>("cause");
    QTest::addColumn<QFileDevice::FileError>("error");
    using handling::filecause;
    QTest::newRow("folder that does not exist")
        << "nowhere/handling.cfg" << filecause::nofolder << QFileDevice::WriteError;
    // inside.cfg is a regular file, so the path breaks at a component that exists but cannot be
    // entered.
    QTest::newRow("a file as folder")
        << "afolder/inside.cfg/handling.cfg" << filecause::nofolder << QFileDevice::WriteError;
    QTest::newRow("path is a folder") << "afolder" << filecause::isfolder << QFileDevice::WriteError;
    QTest::newRow("path is a folder with a trailing slash")
        << "afolder/" << filecause::isfolder << QFileDevice::WriteError;
    // Nothing reads this FIFO, so a plain blocking open for writing would hang the test; the save
    // has to notice the file type instead.
    QTest::newRow("a FIFO") << "fifo" << filecause::notregular << QFileDevice::OpenError;
    QTest::newRow("empty path") << "" << filecause::noname << QFileDevice::WriteError;
}

void tst_savefaults::badtarget() {
    QFETCH(QString, name);
    QFETCH(handling::filecause, cause);
    QVERIFY(dir.mkpath(QStringLiteral("afolder")));
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0644) == 0);
    QVERIFY(writefile(dir.filePath(QStringLiteral("afolder/inside.cfg")), sample));
    // filePath() of an empty name gives the folder itself, which would turn the "empty path" row
    // into a second isfolder case.
    const QString target = name.isEmpty() ? QString() : dir.filePath(name);
    // Hidden entries are included so that a leftover temporary file with a leading dot would be
    // noticed too.
    const QStringList before = dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    recordingview view;
    handling::handlingdata data;
    QVERIFY(handling::loadfile(data, QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"), view));
    QFETCH(QFileDevice::FileError, error);
    recordingsink sink;
    handling::fileresult result;
    // This overload reports twice, through the sink and through result; both must name the same
    // cause.
    QVERIFY(!handling::savefile(data, target, sink, result));
    QCOMPARE(sink.failures.size(), std::size_t(1));
    QCOMPARE(sink.failures[0].path, target);
    QCOMPARE(sink.failures[0].result.cause, cause);
    QCOMPARE(result.cause, cause);
    QCOMPARE(result.error, error);
    QVERIFY(!result.errorstring.isEmpty());
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
    QCOMPARE(filecontent(dir.filePath(QStringLiteral("afolder/inside.cfg"))), sample);
    // entryList() does not descend into folders, so afolder needs its own check for leftovers.
    QCOMPARE(QDir(dir.filePath(QStringLiteral("afolder")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             texts({"inside.cfg"}));
    // A save must not create the missing folder on the way to failing.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("nowhere"))));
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
    // Root passes over permission bits, so the refusal can only be seen from an unprivileged
    // process.
    skipunlessunprivileged();
    const QString folder = dir.filePath(QStringLiteral("locked"));
    const QString target = folder + QStringLiteral("/handling.cfg");
    const QString source = dir.filePath(QStringLiteral("source.cfg"));
    QVERIFY(dir.mkpath(QStringLiteral("locked")));
    QVERIFY(writefile(target, "; old bytes\r\nOLD      1.0\r\n"));
    QVERIFY(writefile(source, sample));
    const QByteArray old = filecontent(target);
    // QTemporaryDir makes its folder for the owner alone; without 0755 the unprivileged helper
    // could not even reach the source.
    QVERIFY(setmode(dir.path(), 0755) && setmode(source, 0644));
    QVERIFY(setmode(target, 0444));
    QVERIFY(setmode(folder, folderwritable ? 0777 : 0555));

    const helperresult result = runhelper({QStringLiteral("save"), source, target}, true);
    QCOMPARE(result.exitcode, 1);
    // The leading "loaded" shows that reading the source worked and that the refusal came from the
    // save.
    QCOMPARE(result.output, QStringLiteral("loaded\n") + failureline(target, handling::filecause::denied));
    QCOMPARE(filecontent(target), old);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             texts({"handling.cfg"}));

    // Once the file may be written, the same save goes through.
    QVERIFY(setmode(target, 0666));
    // In the 0555 row no new file can be made in the folder, so this save can only succeed by
    // writing into the existing file.
    QCOMPARE(runhelper({QStringLiteral("save"), source, target}, true).exitcode, 0);
    QCOMPARE(filecontent(target), savedbytes(source));
}

// At about 130 bytes a line (outofmemory() counts 13 MB for 100000), 4000 lines come to roughly
// 520 KB. That is too much for the filled disk, yet fits into 1 MB once the filler is gone.
void tst_savefaults::fulldisk_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("inodes"); // out of inodes instead of room
    // The small file fits into a write buffer, so a full disk shows only when it is flushed.
    QTest::newRow("4000 lines") << 4000 << false;
    QTest::newRow("10 lines") << 10 << false;
    QTest::newRow("no free inodes") << 10 << true;
}

void tst_savefaults::fulldisk() {
    QFETCH(int, lines);
    QFETCH(bool, inodes);
    const QString mountpoint = dir.filePath(QStringLiteral("small"));
    QVERIFY(dir.mkpath(QStringLiteral("small")));
    // The inode row gets 8 MB, so that the 16 inodes run out while there is still room; the other
    // rows have 1 MB and run out of room.
    const tinytmpfs disk(mountpoint, inodes ? "size=8m,nr_inodes=16,mode=0755" : "size=1m,mode=0755");
    if (!disk.error().isEmpty())
        QSKIP(qPrintable(disk.error()));

    const QString target = mountpoint + QStringLiteral("/handling.cfg");
    QVERIFY(writefile(target, sample));
    // Filled only after the target is written, so that the save meets an existing file on a full
    // disk.
    inodes ? disk.fillinodes() : disk.fill();
    // Taken after the fill, so the filler counts as present before the save; the list later also
    // tells which files to remove to make room.
    const QStringList entries =
        QDir(mountpoint).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    recordingview view;
    handling::handlingdata data;
    // Lies outside the small mount, which has no room left for it.
    const QString big = dir.filePath(QStringLiteral("big.cfg"));
    QVERIFY(writefile(big, generatedfile(lines)));
    QVERIFY(handling::loadfile(data, big, view));
    recordingsink sink;
    QVERIFY(!handling::savefile(data, target, sink));
    QCOMPARE(sink.failures.size(), std::size_t(1));
    QCOMPARE(sink.failures[0].path, target);
    QCOMPARE(sink.failures[0].result.cause, handling::filecause::diskfull);
    QCOMPARE(filecontent(target), sample);
    QCOMPARE(QDir(mountpoint).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entries);

    // With room again the same data saves to the same path: nothing of the failure is in the way.
    for (const QString& name : entries)
        if (name != QLatin1String("handling.cfg"))
            QVERIFY(QFile::remove(mountpoint + QStringLiteral("/") + name));
    sink.failures.clear();
    QVERIFY(handling::savefile(data, target, sink));
    QCOMPARE(filecontent(target), QByteArray::fromStdString(handling::filebytes(data)));
    checkstillsaves(data);
}

namespace {

// What a save must keep of a file besides its bytes: owner, group, mode and every extended
// attribute (the ACLs among them), of the file a link points at.
QByteArray metadata(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat info;
    if (::stat(name.constData(), &info) != 0)
        return "<missing>";
    // The mode is octal and includes the file type: the "group" row of keepsfile() gives
    // "65534:4242 100640".
    QByteArray out = QByteArray::number(info.st_uid) + ":" + QByteArray::number(info.st_gid) + " " +
                     QByteArray::number(info.st_mode, 8);
    char names[4096];
    const ssize_t size = ::listxattr(name.constData(), names, sizeof names);
    // Each name in the list ends with a NUL, so the split leaves an empty last part, which is
    // dropped next. A failed call counts as no attributes.
    QList<QByteArray> attributes = QByteArray(names, size > 0 ? size : 0).split('\0');
    attributes.removeAll(QByteArray());
    // The kernel promises no order, and the text is compared as a whole.
    std::sort(attributes.begin(), attributes.end());
    for (const QByteArray& attribute : attributes) {
        char value[4096];
        const ssize_t length = ::getxattr(name.constData(), attribute.constData(), value, sizeof value);
        // Hex keeps binary values such as ACLs readable in a failure message; "kept" becomes
        // 6b657074.
        out += " " + attribute + "=" + QByteArray(value, length > 0 ? length : 0).toHex();
    }
    return out;
}

// Tells a file written in place (same number) from one replaced by a new file (another number).
// Gives 0 where the file cannot be examined.
ino_t inode(const QString& path) {
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

void tst_savefaults::keepsfile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("asroot"); // else as nobody, who owns the file
    // Whether the inode must stay the same, that is, whether the save has to write into the old
    // file.
    QTest::addColumn<bool>("inplace");
    // Nobody may not give the file a group it is not in: the replace would lose it.
    QTest::newRow("group") << "group" << false << true;
    // Root may give a new file any owner and group, so here a replace loses nothing.
    QTest::newRow("owner and group, as root") << "group" << true << false;
    QTest::newRow("ACL") << "acl" << false << false;
    QTest::newRow("extended attribute") << "xattr" << false << false;
    // A replace would give only this name the new bytes and leave the other name with the old
    // ones.
    QTest::newRow("hard link") << "hardlink" << false << true;
    QTest::newRow("read-only folder") << "readonlyfolder" << false << true;
    // Linux file systems commonly allow 255 bytes a name, so a temporary name made by adding more
    // than 4 characters to this one would be refused.
    QTest::newRow("name of 251 characters") << "longname" << false << false;
    QTest::newRow("symbolic link") << "symlink" << false << false;
}

void tst_savefaults::keepsfile() {
    QFETCH(QString, kind);
    QFETCH(bool, asroot);
    QFETCH(bool, inplace);
    if (!isroot() || !canrununprivileged())
        QSKIP("needs root, to give the file to nobody and another group, and setpriv");
    const QString folder = dir.filePath(QStringLiteral("keep"));
    const QString source = dir.filePath(QStringLiteral("source.cfg"));
    QVERIFY(dir.mkpath(QStringLiteral("keep")));
    QVERIFY(writefile(source, sample));
    QVERIFY(setmode(dir.path(), 0755) && setmode(source, 0644) && setmode(folder, 0777));
    const QString name =
        kind == QLatin1String("longname") ? QString(251, QLatin1Char('h')) : QStringLiteral("handling.cfg");
    const QString target = folder + QStringLiteral("/") + name;
    // target is the path handed to the save, written the file that holds the bytes; they differ
    // only for the symbolic link.
    const QString written = kind == QLatin1String("symlink") ? folder + QStringLiteral("/real.cfg") : target;
    QVERIFY(writefile(written, "; old bytes\r\nOLD      1.0\r\n"));
    const QByteArray file = QFile::encodeName(written);
    QVERIFY(::chown(file.constData(), 65534, kind == QLatin1String("group") ? 4242 : 65534) == 0);
    // Set before the ACL is added, because a later chmod would change the ACL's mask.
    QVERIFY(setmode(written, kind == QLatin1String("group") ? 0640 : 0664));
    if (kind == QLatin1String("acl")) {
        const QString setfacl = QStandardPaths::findExecutable(QStringLiteral("setfacl"));
        if (setfacl.isEmpty())
            QSKIP("setfacl is missing (Debian package acl)");
        QCOMPARE(
            QProcess::execute(setfacl, {QStringLiteral("-m"), QStringLiteral("u:4242:rw,g:4243:r"), written}),
            0);
    } else if (kind == QLatin1String("xattr")) {
        QVERIFY(::setxattr(file.constData(), "user.quorvel.note", "kept", 4, 0) == 0);
    } else if (kind == QLatin1String("hardlink")) {
        QVERIFY(::link(file.constData(),
                       QFile::encodeName(folder + QStringLiteral("/other.cfg")).constData()) == 0);
    } else if (kind == QLatin1String("symlink")) {
        // The link is relative, so it resolves within its own folder.
        QVERIFY(QFile::link(QStringLiteral("real.cfg"), target));
    }
    if (kind == QLatin1String("readonlyfolder"))
        QVERIFY(setmode(folder, 0555));
    const QByteArray before = metadata(written);
    const ino_t oldinode = inode(written);
    const QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    const helperresult result = runhelper({QStringLiteral("save"), source, target}, !asroot);
    // Compared before the exit code, so that a failure shows the helper's message and not just a
    // number.
    QCOMPARE(result.output, QStringLiteral("loaded"));
    QCOMPARE(result.exitcode, 0);
    const QByteArray expected = savedbytes(source);
    QCOMPARE(filecontent(written), expected);
    QCOMPARE(metadata(written), before);
    QCOMPARE(inode(written) == oldinode, inplace);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entries);
    if (kind == QLatin1String("hardlink"))
        QCOMPARE(filecontent(folder + QStringLiteral("/other.cfg")), expected);
    // The save must go through the link, not put a regular file in its place.
    if (kind == QLatin1String("symlink"))
        QVERIFY(QFileInfo(target).isSymLink());
}

// Where unnamed files cannot be linked in (no /proc, or a file system without O_TMPFILE), the
// new file has a temporary name from the start; it must still keep what the file had and leave
// nothing behind. The child runs with an empty /proc in a mount namespace of its own.
void tst_savefaults::withoutunnamedfiles() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the sanitizer runtime reads its options and checks leaks through /proc");
#endif
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (!isroot() || unshare.isEmpty())
        QSKIP("needs root and unshare, to hide /proc from the child");
    const QString source = dir.filePath(QStringLiteral("source.cfg"));
    const QString target = dir.filePath(QStringLiteral("handling.cfg"));
    QVERIFY(writefile(source, sample));
    QVERIFY(writefile(target, "; old bytes\r\n"));
    QVERIFY(setmode(target, 0640));
    QVERIFY(::setxattr(QFile::encodeName(target).constData(), "user.quorvel.note", "kept", 4, 0) == 0);
    const QByteArray before = metadata(target);
    const ino_t oldinode = inode(target);
    // With sh -c, the first argument after the script becomes $0 and the rest "$@", so exec starts
    // the helper with save, source and target. Private propagation keeps the empty /proc from
    // showing outside the child's namespace.
    const helperresult result =
        runprogram(unshare,
                   {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                    QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("mount -t tmpfs none /proc && exec \"$0\" \"$@\""),
                    QStringLiteral(QUORVEL_FAULTHELPER), QStringLiteral("save"), source, target},
                   false);
    // The helper prints "loaded" before it saves, so no output at all points to unshare or mount
    // having failed.
    if (result.exitcode == -1 || result.output.isEmpty())
        QSKIP("cannot make a mount namespace here");
    QCOMPARE(result.output, QStringLiteral("loaded"));
    QCOMPARE(result.exitcode, 0);
    QCOMPARE(filecontent(target), savedbytes(source));
    QCOMPARE(metadata(target), before);
    // Without unnamed files the save must still replace the file, not fall back to writing in
    // place.
    QVERIFY(inode(target) != oldinode);
    QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             texts({"handling.cfg", "source.cfg", "state"}));
}

// An allocation failure for real: the child saves with only a little address space to spare.
void tst_savefaults::outofmemory() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer reserves address space beyond any small limit");
#endif
    const QString source = dir.filePath(QStringLiteral("source.cfg"));
    const QString target = dir.filePath(QStringLiteral("handling.cfg"));
    QVERIFY(writefile(source, generatedfile(100000)));
    // Starts with other bytes than the source gives, so the last comparison proves that the
    // helper's second save was written.
    QVERIFY(writefile(target, sample));
    // 8 MiB cannot hold the 13 MB of new lines; the helper checks that the target was not touched
    // and that the same save then goes through.
    const helperresult result =
        runhelper({QStringLiteral("savelimited"), source, target, QStringLiteral("8")}, false);
    QCOMPARE(result.output, failureline(target, handling::filecause::outofmemory));
    // The exit code reports the first, failed save, even though the second one goes through.
    QCOMPARE(result.exitcode, 1);
    QCOMPARE(filecontent(target), savedbytes(source));
}

// Runs with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_savefaults)
#include "tst_savefaults.moc"
