// The recovery copy beside other programs and earlier sessions: a copy left for later beside this
// session's own, two programs on one file, steady typing, and a signal while the window's thread
// is busy. Each editor runs in a process of its own (sessionhelper), ended as a crash or a
// shutdown ends it; the next start is a window in this process.
#include "../editor/fixture.h"
#include "sessionfile.h"

#include "editor/compare/comparewindow.h"
#include "handling/recovery.h"
#include "tests/support/unprivileged.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStatusBar>

#include <csignal>
#include <sys/stat.h>

using fixture::editorwindow;

namespace {

const QString offer = QStringLiteral("Für handling.cfg gibt es nicht gespeicherte Änderungen vom ");
const QString twice = QStringLiteral("handling.cfg ist schon in einem anderen Quorvel-Fenster offen");

// An editor of its own; its lines of output, read as they come.
struct helper {
    QProcess process;
    explicit helper(const QStringList& arguments) {
        process.start(QStringLiteral(QUORVEL_SESSIONHELPER), arguments);
    }
    ~helper() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }
    // Output up to and with the line last, or empty after the time out.
    QByteArray until(const QByteArray& last) {
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.endsWith(last + '\n') && clock.elapsed() < 30000)
            if (process.waitForReadyRead(1000) || process.bytesAvailable())
                out += process.readAll();
        return out;
    }
    void end(int how) {
        ::kill(pid_t(process.processId()), how);
        process.waitForFinished(30000);
    }
};

} // namespace

class tst_instances : public QObject {
    Q_OBJECT

private slots:
    void leftandown_data();
    void leftandown();
    void twoprograms_data();
    void twoprograms();
    void steadytyping();
    void busywindow();
    void olderthansave_data();
    void olderthansave();
    void unwritable();
    void unwritableasanother();
};

void tst_instances::leftandown_data() {
    QTest::addColumn<int>("how");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("kill -9") << int(SIGKILL);
}

// A copy left for later stays as it was, and the session's own edits get a copy of their own:
// the next start offers both, newest first.
void tst_instances::leftandown() {
    QFETCH(int, how);
    session s;
    {
        helper first({s.path, QStringLiteral("1702.0")});
        QVERIFY(first.until("kept").endsWith("kept\n"));
        first.end(SIGKILL);
    }
    QCOMPARE(s.copies().size(), 1);
    QTest::qWait(1100); // the two copies a second apart
    {
        helper later({QStringLiteral("--answer"), QStringLiteral("2"), s.path, QStringLiteral("1777.0")});
        const QByteArray out = later.until("kept");
        QVERIFY2(out.startsWith("asked " + offer.toUtf8()) && out.endsWith("kept\n"), out.constData());
        QCOMPARE(s.copies().size(), 2);
        later.end(how);
    }
    QCOMPARE(s.copies().size(), 2);

    editorwindow w;
    w.questions.answer(2);
    w.questions.answer(0);
    w.window->openpath(s.path);
    QCOMPARE(w.questions.asked().size(), 2);
    for (const QString& question : w.questions.asked())
        QVERIFY2(question.startsWith(offer), qPrintable(question));
    // The newer left for later, the older restored.
    QCOMPARE(w.text(2)->text(), QStringLiteral("1702.0"));
    w.trigger("menusave");
    QCOMPARE(w.read(s.path), s.edited("1702.0"));
    editorwindow again;
    again.questions.answer(0);
    again.window->openpath(s.path);
    QCOMPARE(again.questions.asked().size(), 1);
    QCOMPARE(again.text(2)->text(), QStringLiteral("1777.0"));
}

void tst_instances::twoprograms_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Trotzdem öffnen") << 0;
    QTest::newRow("Abbrechen") << 1;
}

// A second program on a file the first one holds says so, never offers or drops the first one's
// copy; once the first is gone, its copy is offered as any left behind.
void tst_instances::twoprograms() {
    QFETCH(int, answer);
    session s;
    helper first({s.path, QStringLiteral("1777.0")});
    QVERIFY(first.until("kept").endsWith("kept\n"));
    const QStringList kept = s.copies();
    QCOMPARE(kept.size(), 1);
    {
        editorwindow second;
        second.questions.answer(answer);
        second.questions.answer(1); // Verwerfen, were the first one's copy offered
        second.window->openpath(s.path);
        QCOMPARE(second.questions.asked().size(), 1);
        QVERIFY2(second.questions.asked().front().startsWith(twice),
                 qPrintable(second.questions.asked().front()));
        QCOMPARE(second.window->filepath(), answer == 0 ? s.path : QString());
        QCOMPARE(s.copies(), kept);
        if (answer == 0) {
            second.retype(second.text(3), QStringLiteral("2.5"));
            QTRY_COMPARE_WITH_TIMEOUT(s.copies().size(), 2, 5000);
            second.questions.answer(1);
            QVERIFY(second.window->close());
        }
    }
    QTRY_COMPARE(s.copies(), kept);
    first.end(SIGKILL);
    editorwindow next;
    next.questions.answer(0);
    next.window->openpath(s.path);
    QCOMPARE(next.questions.asked().size(), 1);
    QVERIFY(next.questions.asked().front().startsWith(offer));
    QCOMPARE(next.text(2)->text(), QStringLiteral("1777.0"));
}

// One key every 1.5 seconds never gives the copy its pause: it is written within ten seconds
// all the same.
void tst_instances::steadytyping() {
    session s;
    helper typist({QStringLiteral("--typing"), s.path});
    QVERIFY(typist.until("typing").endsWith("typing\n"));
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(!s.copies().isEmpty(), 12000);
    QVERIFY2(clock.elapsed() > 3000, "written in a pause that never came");
    typist.end(SIGKILL);
    editorwindow w;
    w.questions.answer(0);
    w.window->openpath(s.path);
    QCOMPARE(w.questions.asked().size(), 1);
    QVERIFY2(w.text(2)->text().startsWith(QLatin1String("111")), qPrintable(w.text(2)->text()));
}

// SIGTERM ends the program within two seconds while its window's thread never answers, and the
// copy holds the edit made just before.
void tst_instances::busywindow() {
    session s;
    helper stuck({QStringLiteral("--busy"), s.path, QStringLiteral("1778.0")});
    QVERIFY(stuck.until("busy").endsWith("busy\n"));
    QVERIFY(s.copies().isEmpty());
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(stuck.process.processId()), SIGTERM);
    QVERIFY(stuck.process.waitForFinished(5000));
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(stuck.process.exitCode(), 128 + SIGTERM);
    editorwindow w;
    w.questions.answer(0);
    w.window->openpath(s.path);
    QCOMPARE(w.questions.asked().size(), 1);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1778.0"));
}

void tst_instances::olderthansave_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Wiederherstellen") << 0;
    QTest::newRow("Änderungen anzeigen") << 3;
}

// A copy older than the file's last Save says so, and how many fields differ, before anything
// is taken; its differences can be looked at in the comparison, the copy staying.
void tst_instances::olderthansave() {
    QFETCH(int, answer);
    session s;
    {
        helper first({s.path, QStringLiteral("1702.0")});
        QVERIFY(first.until("kept").endsWith("kept\n"));
        first.end(SIGKILL);
    }
    QTest::qWait(20);
    {
        // Saved since, by another window: another mass and a second field.
        QFile file(s.path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(editing::coresave(s.original, {{{1, 2}, "1600.0"}, {{1, 3}, "2.5"}}));
    }
    editorwindow w;
    w.questions.answer(answer);
    w.window->openpath(s.path);
    QCOMPARE(w.questions.asked().size(), 1);
    QVERIFY2(
        w.questions.asked().front().contains(QStringLiteral(
            "Die Sicherung ist älter als die zuletzt gespeicherte Datei und unterscheidet sich von ihr in "
            "2 Feldern.")),
        qPrintable(w.questions.asked().front()));
    if (answer == 0) {
        QCOMPARE(w.text(2)->text(), QStringLiteral("1702.0"));
        QCOMPARE(w.text(3)->text(), QStringLiteral("2.2"));
        QVERIFY(w.window->isWindowModified());
        return;
    }
    auto* comparison = w.named<editor::comparewindow>(QStringLiteral("comparewindow"));
    QVERIFY(comparison && comparison->isVisible());
    QTRY_COMPARE(comparison->entries().size(), std::size_t(2));
    QCOMPARE(w.text(2)->text(), QStringLiteral("1600.0"));
    QVERIFY(!w.window->isWindowModified());
    QCOMPARE(s.copies().size(), 1);
}

// A file where the folder of the copies belongs: the status line says so once, and again when
// the copy can be written again.
void tst_instances::unwritable() {
    session s;
    const QString folder = handling::recoveryfolder();
    QVERIFY(QDir().mkpath(QFileInfo(folder).path()));
    {
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    editorwindow w;
    w.window->openpath(s.path);
    w.retype(w.text(2), QStringLiteral("1779.0"));
    QTRY_VERIFY_WITH_TIMEOUT(w.window->findChild<QStatusBar*>(), 5000);
    QStatusBar* line = w.window->findChild<QStatusBar*>();
    QVERIFY2(line->currentMessage().startsWith(QStringLiteral("Keine Sicherungskopie möglich: ") + folder),
             qPrintable(line->currentMessage()));
    // Said once: another failed copy leaves the line as it is.
    line->clearMessage();
    w.retype(w.text(2), QStringLiteral("1780.0"));
    QTest::qWait(2500);
    QCOMPARE(line->currentMessage(), QString());
    QVERIFY(QFile::remove(folder));
    w.retype(w.text(2), QStringLiteral("1781.0"));
    QTRY_COMPARE_WITH_TIMEOUT(line->currentMessage(),
                              QStringLiteral("Die Sicherungskopie ist wieder möglich."), 5000);
    QCOMPARE(s.copies().size(), 1);
    w.questions.answer(1);
}

// The folder of the copies without write permission for the user: the window says so.
void tst_instances::unwritableasanother() {
    if (!isroot() || !canrununprivileged())
        QSKIP("needs root and setpriv, to run the editor as a user the folder's permissions apply to");
    session s;
    const QString folder = handling::recoveryfolder();
    QVERIFY(QDir().mkpath(folder));
    for (const QString& open : {s.dir.path(), QFileInfo(folder).path(), folder})
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0755) == 0);
    QVERIFY(::chmod(QFile::encodeName(s.path).constData(), 0644) == 0);
    const programresult result =
        runprogram(QStringLiteral(QUORVEL_SESSIONHELPER),
                   {QStringLiteral("--status"), s.path, QStringLiteral("1782.0")}, true);
    QCOMPARE(result.exitcode, 0);
    QVERIFY2(result.output.startsWith(QStringLiteral("Keine Sicherungskopie möglich: ") + folder),
             qPrintable(result.output));
    QVERIFY(s.copies().isEmpty());
}

QTEST_MAIN(tst_instances)
#include "tst_instances.moc"
