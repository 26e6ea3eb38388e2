// Unsaved edits when the session goes wrong: the recovery copy the editor keeps, what ends it
// (kill -9, SIGTERM, SIGHUP, SIGINT, the X server going away), and the copy offered at the next
// start or Open, restored as unsaved edits, dropped, or left for later.
#include "../editor/fixture.h"
#include "sessionfile.h"

#include "editor/recovery/keeper.h"
#include "handling/recovery.h"

#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using fixture::editorwindow;

namespace {

const QString question = QStringLiteral("Für handling.cfg gibt es nicht gespeicherte Änderungen vom ");

// A virtual X server of the test's own, on a display no other X server holds, which Xvfb picks
// and writes to its output: another run of the suites may have one of its own. Ended with
// SIGTERM, it removes its socket (and lock) itself; where it had to be killed, the test removes
// exactly those of its display, unless another server has taken the display since.
struct xserver {
    QProcess process;
    QString number;

    ~xserver() { end(); }
    // The display's name (":N"), or an empty string where the server did not start.
    QString start(const QString& program) {
        process.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!process.waitForStarted() || !process.waitForReadyRead(30000))
            return QString();
        number = QString::fromLatin1(process.readAllStandardOutput().trimmed());
        return QLatin1Char(':') + number;
    }
    void end() {
        const qint64 pid = process.processId();
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            // A server that does not end within ten seconds has hung: then it is killed.
            if (!process.waitForFinished(10000)) {
                process.kill();
                process.waitForFinished();
            }
        }
        if (number.isEmpty())
            return;
        const QString socket = QStringLiteral("/tmp/.X11-unix/X") + number;
        if (QFileInfo::exists(socket) && !listening(socket))
            QFile::remove(socket);
        QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(number));
        if (lock.open(QIODevice::ReadOnly) && lock.readAll().trimmed().toLongLong() == pid)
            lock.remove();
        number.clear();
    }
    // Whether a server answers on the socket: one that took the display after this one ended.
    static bool listening(const QString& path) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        if (name.size() >= qsizetype(sizeof address.sun_path))
            return true;
        std::copy(name.begin(), name.end(), address.sun_path);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return true;
        const bool answered = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return answered;
    }
};

// Opens the session's file in a new window, as the next start does, answering the offer.
void reopen(editorwindow& w, const session& s, int answer) {
    w.questions.answer(answer);
    w.window->openpath(s.path);
}

} // namespace

class tst_sessionend : public QObject {
    Q_OBJECT

private slots:
    void ended_data();
    void ended();
    void endedatdialog();
    void offer_data();
    void offer();
    void leftforlater();
    void atstartup();
    void changedsince();
    void savedordiscarded();
};

// The program ended with unsaved edits: the next Open offers them, Wiederherstellen shows them as
// unsaved edits with the file untouched, and Save writes what a Save without the end would have.
void tst_sessionend::ended_data() {
    QTest::addColumn<int>("how"); // a signal's number, or 0 for the X server going away
    QTest::addColumn<int>("exitcode");
    QTest::newRow("kill -9") << int(SIGKILL) << -1;
    QTest::newRow("SIGTERM") << int(SIGTERM) << 128 + SIGTERM;
    QTest::newRow("SIGHUP") << int(SIGHUP) << 128 + SIGHUP;
    QTest::newRow("SIGINT") << int(SIGINT) << 128 + SIGINT;
    QTest::newRow("X server gone") << 0 << 1;
}

void tst_sessionend::ended() {
    QFETCH(int, how);
    QFETCH(int, exitcode);
    session s;
    xserver x;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (how == 0) {
#ifdef QUORVEL_SANITIZE
        QSKIP("libxkbcommon-x11 reads past a buffer of the X server's under AddressSanitizer");
#endif
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed; scripts/checks/30-infowindows-x11 installs it");
        const QString name = x.start(xvfb);
        QVERIFY2(!name.isEmpty(), x.process.readAllStandardError().constData());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), name);
    }
    QProcess editor;
    editor.setProcessEnvironment(env);
    editor.start(QStringLiteral(QUORVEL_SESSIONHELPER), {s.path, QStringLiteral("1777.0")});
    QVERIFY(editor.waitForStarted());
    QVERIFY2(editor.waitForReadyRead(30000), editor.readAllStandardError().constData());
    QCOMPARE(editor.readAllStandardOutput(), QByteArray("kept\n"));
    if (how == 0) {
        x.end();
        QCOMPARE(x.process.exitStatus(), QProcess::NormalExit);
    } else {
        ::kill(pid_t(editor.processId()), how);
    }
    QVERIFY(editor.waitForFinished(30000));
    if (exitcode < 0)
        QCOMPARE(editor.exitStatus(), QProcess::CrashExit);
    else
        QCOMPARE(editor.exitCode(), exitcode);
    QCOMPARE(s.ondisk(), s.original);
    QVERIFY(s.hascopy());

    editorwindow w;
    reopen(w, s, 0);
    QCOMPARE(w.questions.asked().size(), 1);
    QVERIFY2(w.questions.asked().first().startsWith(question), qPrintable(w.questions.asked().first()));
    QCOMPARE(w.text(2)->text(), QStringLiteral("1777.0"));
    QVERIFY(w.window->isWindowModified());
    QCOMPARE(s.ondisk(), s.original);
    w.trigger("menusave");
    QCOMPARE(s.ondisk(), s.edited("1777.0"));
    QVERIFY(!w.window->isWindowModified());
    QVERIFY(!s.hascopy());
}

// A signal while a dialog runs its own loop, before the program's: the open dialog at start-up.
void tst_sessionend::endedatdialog() {
    session s;
    QProcess editor;
    editor.start(QStringLiteral(QUORVEL_SESSIONHELPER), {QStringLiteral("--atdialog")});
    QVERIFY(editor.waitForStarted());
    QVERIFY2(editor.waitForReadyRead(30000), editor.readAllStandardError().constData());
    QCOMPARE(editor.readAllStandardOutput(), QByteArray("asking\n"));
    ::kill(pid_t(editor.processId()), SIGTERM);
    QVERIFY(editor.waitForFinished(30000));
    QCOMPARE(editor.exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.exitCode(), 128 + SIGTERM);
}

// The three answers to the offer.
void tst_sessionend::offer_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("copyleft");
    QTest::newRow("Wiederherstellen") << 0 << true << true;
    QTest::newRow("Verwerfen") << 1 << false << false;
    QTest::newRow("Später") << 2 << false << true;
}

void tst_sessionend::offer() {
    QFETCH(int, answer);
    QFETCH(bool, restored);
    QFETCH(bool, copyleft);
    session s;
    {
        editorwindow before;
        before.window->openpath(s.path);
        before.retype(before.text(2), QStringLiteral("1701.0"));
        // Written within two seconds of the edit.
        QTRY_VERIFY_WITH_TIMEOUT(s.hascopy(), 5000);
    }
    editorwindow w;
    reopen(w, s, answer);
    QCOMPARE(w.text(2)->text(), restored ? QStringLiteral("1701.0") : QStringLiteral("1650.0"));
    QCOMPARE(w.window->isWindowModified(), restored);
    QCOMPARE(s.hascopy(), copyleft);
    QCOMPARE(s.ondisk(), s.original);
}

// A copy left for later stays as it was while its file is edited and saved, and is offered again.
void tst_sessionend::leftforlater() {
    session s;
    const std::string left = s.edited("1702.0").toStdString();
    QVERIFY(s.leave(left));
    {
        editorwindow w;
        reopen(w, s, 2);
        QCOMPARE(w.questions.asked().size(), 1);
        w.retype(w.text(3), QStringLiteral("2.5"));
        QTest::qWait(editor::keeper::delay + 500);
        handling::recoverycopy copy;
        QVERIFY(handling::readrecovery(s.leftfile(), copy).ok);
        QCOMPARE(copy.bytes(), left);
        w.trigger("menusave");
        QVERIFY(s.hascopy());
    }
    editorwindow again;
    reopen(again, s, 0);
    QCOMPARE(again.questions.asked().size(), 1);
    QCOMPARE(again.text(2)->text(), QStringLiteral("1702.0"));
}

// Started without a file, the editor offers a copy left behind before its open dialog.
void tst_sessionend::atstartup() {
    session s;
    QVERIFY(s.leave(s.edited("1702.0").toStdString()));
    editorwindow w(false);
    w.questions.answer(0);
    w.window->load();
    QCOMPARE(w.window->filepath(), s.path);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1702.0"));
    QVERIFY(w.window->isWindowModified());
}

// A file changed since its copy was written: the copy is restored, and the window says so.
void tst_sessionend::changedsince() {
    session s;
    QVERIFY(s.leave(s.edited("1703.0").toStdString()));
    QTest::qWait(20);
    {
        QFile file(s.path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(s.edited("1600.0"));
    }
    editorwindow w;
    reopen(w, s, 0);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1703.0"));
    QCOMPARE(w.messages.take(), QStringList{QStringLiteral(
                                    "handling.cfg wurde geändert, nachdem die nicht gespeicherten Änderungen "
                                    "gesichert wurden. Wiederhergestellt ist der Stand der Sicherung; die "
                                    "Datei selbst bleibt, wie sie ist, bis Sie speichern.")});
}

// The copy goes when the edits are saved, undone, or discarded on closing.
void tst_sessionend::savedordiscarded() {
    session s;
    editorwindow w;
    w.window->openpath(s.path);
    w.retype(w.text(2), QStringLiteral("1704.0"));
    QTRY_VERIFY_WITH_TIMEOUT(s.hascopy(), 5000);
    w.trigger("menusave");
    // Removed by the copy's writer thread, at once.
    QTRY_VERIFY_WITH_TIMEOUT(!s.hascopy(), 1000);
    w.retype(w.text(2), QStringLiteral("1705.0"));
    QTRY_VERIFY_WITH_TIMEOUT(s.hascopy(), 5000);
    w.trigger("menuundo");
    QTRY_VERIFY_WITH_TIMEOUT(!s.hascopy(), 5000);
    w.retype(w.text(2), QStringLiteral("1706.0"));
    QTRY_VERIFY_WITH_TIMEOUT(s.hascopy(), 5000);
    w.questions.answer(1); // Verwerfen
    QVERIFY(w.window->close());
    QTRY_VERIFY_WITH_TIMEOUT(!s.hascopy(), 1000);
}

QTEST_MAIN(tst_sessionend)
#include "tst_sessionend.moc"
