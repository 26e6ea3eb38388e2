// File names whose bytes are no valid UTF-8, as a Latin-1 system or an old archive leaves them:
// kept byte for byte from the command line to the system calls, shown with the replacement
// character.
#include "fixture.h"

#include "editor/startup/startup.h"
#include "handling/pathname.h"

#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using fixture::editorwindow;

namespace {

// Writes bytes to a file whose name is given as bytes, beside the folder's own names.
bool writebytes(const QByteArray& name, const std::string& bytes) {
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    return ::close(fd) == 0 && written;
}

QByteArray readbytes(const QByteArray& name) {
    QByteArray bytes;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    char buffer[4096];
    for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    if (fd >= 0)
        ::close(fd);
    return bytes;
}

} // namespace

class tst_filenames : public QObject {
    Q_OBJECT

private slots:
    void roundtrip_data();
    void roundtrip();
    void openandsave_data();
    void openandsave();
    void check();
};

// Every name comes back as the same bytes; a valid one is plain UTF-8 text.
void tst_filenames::roundtrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ascii") << QByteArray("/tmp/handling.cfg") << true;
    QTest::newRow("utf-8") << QByteArray("/tmp/\xc3\xa4.cfg") << true;
    QTest::newRow("four bytes") << QByteArray("\xf0\x9f\x9a\x97.cfg") << true;
    QTest::newRow("latin-1") << QByteArray("/tmp/\xe4.cfg") << false;
    QTest::newRow("lone continuation") << QByteArray("a\x80z") << false;
    QTest::newRow("cut short at the end") << QByteArray("a\xc3") << false;
    QTest::newRow("overlong") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("every high byte") << [] {
        QByteArray all;
        for (int b = 0x80; b < 0x100; ++b)
            all += char(b);
        return all;
    }() << false;
}

void tst_filenames::roundtrip() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    const QString text = handling::pathtext(bytes);
    QCOMPARE(handling::pathbytes(text), bytes);
    QCOMPARE(text == QString::fromUtf8(bytes), valid);
    QCOMPARE(handling::pathshown(text) == QString::fromUtf8(bytes), true);
}

// Named on the command line, a file or a folder with such a name opens and saves, and the
// caption shows the name with the replacement character.
void tst_filenames::openandsave_data() {
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("file") << QByteArray() << QByteArray("\xe4.cfg");
    QTest::newRow("folder") << QByteArray("\xe4rger") << QByteArray("handling.cfg");
}

void tst_filenames::openandsave() {
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, file);
    editorwindow w(false);
    QByteArray where = QFile::encodeName(w.dir.path()) + '/';
    if (!folder.isEmpty()) {
        where += folder + '/';
        QCOMPARE(::mkdir(where.constData(), 0755), 0);
    }
    const QByteArray name = where + file;
    QVERIFY(writebytes(name, fixture::lines({fixture::vehicle("ADMIRAL")})));
    QByteArray argument = name;
    char* argv[] = {const_cast<char*>("quorvel"), argument.data()};
    const editor::commandline line = editor::parsecommandline(editor::argumentsof(2, argv));
    QVERIFY(!line.exitcode);
    w.window->load(line.file);
    w.show();
    QCOMPARE(w.messages.take(), QStringList());
    QCOMPARE(w.text(2)->text(), QStringLiteral("1650.0"));
    QVERIFY(w.window->windowTitle().contains(QString(QChar::ReplacementCharacter)));
    w.retype(w.text(2), QStringLiteral("1700.0"));
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList());
    QVERIFY2(readbytes(name).contains(" 1700.0 2.2 "), readbytes(name).constData());
    // QTemporaryDir cannot name these for removal.
    ::unlink(name.constData());
    if (!folder.isEmpty())
        ::rmdir(where.constData());
}

// The program itself, given such a name by a shell, checks the file it names.
void tst_filenames::check() {
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.path()) + "/\xe4.cfg";
    QVERIFY(writebytes(name, fixture::lines({fixture::vehicle("ADMIRAL"), ";the end"})));
    QProcess shell;
    shell.setWorkingDirectory(dir.path());
    // printf makes the byte: QProcess would pass the argument as UTF-8.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --check \"$(printf '\\344.cfg')\""),
                 QStringLiteral(QUORVEL_APP)});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.readAllStandardError(), QByteArray());
    QCOMPARE(shell.exitCode(), 0);
    ::unlink(name.constData());
}

QTEST_MAIN(tst_filenames)
#include "tst_filenames.moc"
