// Saves and opens that fail for real, driven through the editor window's menus: the target stays
// as it was, the window says so with its message, and nothing the user sees or typed is lost.
// Cases that need a user whom permissions apply to run in a child of this suite as nobody.
#include "editorscenarios.h"

#include <QApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

using namespace faults;

using namespace editorscenarios;

// This suite's child: one scenario as a test of its own, its result in the exit code.
class childcase : public QObject {
    Q_OBJECT
public:
    explicit childcase(QStringList arguments) : args(std::move(arguments)) {}

private slots:
    void scenario() { runscenario(args); }

private:
    QStringList args;
};

class tst_editorfaults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void savefaults_data();
    void savefaults();
    void openunreadable_data();
    void openunreadable();
    void openhostile_data();
    void openhostile();
    void unconfirmed();

private:
    // Runs the scenario here or, for permissions, in a child as nobody.
    void run(const QStringList& args, bool unprivileged);
    // The rows of savefaults and openunreadable: a path in the test folder, the fixture it needs
    // and the cause the message names.
    struct faultcase {
        QString target;
        int kind;
        QString cause;
    };
    static void addcasecolumns();
    faultcase fetchcase() const;
    // Runs the scenario against the case's target, which must stay as it was.
    void runkeeping(const QString& scenario, const faultcase& fault, bool unprivileged);
    std::unique_ptr<QTemporaryDir> tempdir;
    QDir dir;
    QString source, good;
};

enum setup { plain, fulldisk, readonlyfile, noread, special };

void tst_editorfaults::init() {
    tempdir = std::make_unique<QTemporaryDir>();
    QVERIFY(tempdir->isValid());
    dir = QDir(tempdir->path());
    source = dir.filePath(QStringLiteral("source.cfg"));
    good = dir.filePath(QStringLiteral("good"));
    QVERIFY(writefile(source, filecontent(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"))));
    QVERIFY(dir.mkpath(QStringLiteral("good")) && dir.mkpath(QStringLiteral("afolder")) &&
            dir.mkpath(QStringLiteral("locked")));
    QVERIFY(writefile(dir.filePath(QStringLiteral("afolder/inside.cfg")), "; inside\r\n"));
    QVERIFY(
        writefile(dir.filePath(QStringLiteral("locked/handling.cfg")), "; old bytes\r\nOLD      1.0\r\n"));
    // Readable for the child that runs as nobody, and the good folder writable for it.
    QVERIFY(setmode(dir.path(), 0755) && setmode(source, 0644) && setmode(good, 0777));
}

void tst_editorfaults::run(const QStringList& args, bool unprivileged) {
    if (!unprivileged) {
        runscenario(args);
        return;
    }
    const helperresult result = runprogram(QCoreApplication::applicationFilePath(),
                                           QStringList{QString::fromLatin1(childoption)} + args, true);
    QVERIFY2(
        result.exitcode == 0,
        qPrintable(
            QStringLiteral("child as nobody, exit code %1:\n%2").arg(result.exitcode).arg(result.output)));
}

void tst_editorfaults::addcasecolumns() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("cause");
}

tst_editorfaults::faultcase tst_editorfaults::fetchcase() const {
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, cause);
    return {dir.filePath(name), kind, cause};
}

void tst_editorfaults::runkeeping(const QString& scenario, const faultcase& fault, bool unprivileged) {
    const QByteArray before = trace(fault.target);
    run({scenario, source, fault.target, good, fault.cause}, unprivileged);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(trace(fault.target), before);
}

void tst_editorfaults::savefaults_data() {
    addcasecolumns();
    QTest::newRow("full disk") << "small/handling.cfg" << int(fulldisk) << "Der Datenträger ist voll.";
    QTest::newRow("folder that does not exist")
        << "nowhere/handling.cfg" << int(plain) << "Der Ordner existiert nicht.";
    QTest::newRow("path is a folder") << "afolder" << int(plain) << "Der Pfad ist ein Ordner.";
    // A writable folder would let the atomic replace swap in a new file; the save must refuse.
    QTest::newRow("read-only file, writable folder")
        << "locked/handling.cfg" << int(readonlyfile) << "Die Datei ist anscheinend schreibgeschützt.";
}

void tst_editorfaults::savefaults() {
    const faultcase fault = fetchcase();
    std::unique_ptr<tinytmpfs> disk;
    if (fault.kind == fulldisk) {
        QVERIFY(dir.mkpath(QStringLiteral("small")));
        disk = std::make_unique<tinytmpfs>(dir.filePath(QStringLiteral("small")));
        if (!disk->error().isEmpty())
            QSKIP(qPrintable(disk->error()));
        QVERIFY(writefile(fault.target, filecontent(source)));
        disk->fill();
    }
    const bool unprivileged = fault.kind == readonlyfile;
    if (unprivileged) {
        skipunlessunprivileged();
        QVERIFY(setmode(fault.target, 0444) && setmode(dir.filePath(QStringLiteral("locked")), 0777));
    }
    runkeeping(QStringLiteral("save"), fault, unprivileged);
}

void tst_editorfaults::openunreadable_data() {
    addcasecolumns();
    QTest::newRow("missing file") << "missing.cfg" << int(plain) << "Die Datei existiert nicht.";
    QTest::newRow("a folder") << "afolder" << int(plain) << "Der Pfad ist ein Ordner.";
    QTest::newRow("a FIFO") << "fifo" << int(special) << "Der Pfad ist keine gewöhnliche Datei.";
    QTest::newRow("/dev/zero") << "/dev/zero" << int(special) << "Der Pfad ist keine gewöhnliche Datei.";
    QTest::newRow("no read permission")
        << "locked/handling.cfg" << int(noread) << "Die Datei ist anscheinend lesegeschützt.";
}

void tst_editorfaults::openunreadable() {
    const faultcase fault = fetchcase();
    if (fault.kind == noread) {
        skipunlessunprivileged();
        QVERIFY(setmode(fault.target, 0200) && setmode(dir.filePath(QStringLiteral("locked")), 0755));
    }
    if (fault.kind == special) {
        // A read that blocked would hang the window: the scenario runs in a child with a timeout.
        if (!QFileInfo::exists(dir.filePath(QStringLiteral("fifo"))))
            QVERIFY(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0644) == 0);
        run({QStringLiteral("open"), source, fault.target, good, fault.cause}, true);
        return;
    }
    runkeeping(QStringLiteral("open"), fault, fault.kind == noread);
}

void tst_editorfaults::openhostile_data() {
    QTest::addColumn<QByteArray>("bytes");
    QByteArray noise(64 * 1024, '\0');
    QRandomGenerator random(11);
    for (char& c : noise)
        c = char(random.bounded(256));
    QTest::newRow("binary noise") << noise;
    QTest::newRow("only terminators") << QByteArray("\r\n\r\n\n\r\r\n\r");
}

// Files that read but are no handling file: the window takes them as they are, lists what it
// found, and writes them back as the core alone would, or says why it cannot.
void tst_editorfaults::openhostile() {
    QFETCH(QByteArray, bytes);
    const QString hostile = dir.filePath(QStringLiteral("hostile.cfg"));
    QVERIFY(writefile(hostile, bytes));
    fixture::editorwindow w;
    w.open(source);
    w.open(hostile);
    QCOMPARE(w.messages.take(), QStringList());
    QCOMPARE(w.window->windowTitle(),
             toolkit::applicationtitle() + QStringLiteral(" - ") + hostile + QStringLiteral("[*]"));
    QStringList ids;
    for (int row = 1; row <= w.data.carcount(); ++row)
        ids << w.cell(row, 1);
    QStringList entries = w.cardropdown()->entries();
    std::sort(ids.begin(), ids.end());
    std::sort(entries.begin(), entries.end());
    QCOMPARE(entries, ids);
    QCOMPARE(w.window->currentcarnr(), w.data.findcar("ADMIRAL"));
    if (!ids.isEmpty()) {
        // With the arrow key: the entries are wider than the open list, out of a click's reach.
        QTest::keyClick(w.cardropdown(), Qt::Key_Down);
        QVERIFY(w.window->currentcarnr() != 0);
        QCOMPARE(w.data.cell(w.window->currentcarnr(), 1), w.cardropdown()->bytes());
    }

    // Save As writes what the core alone writes for the same file, or refuses as it does.
    recordingview view;
    handling::handlingdata data;
    QVERIFY(handling::loadfile(data, hostile, view));
    const QString saved = dir.filePath(QStringLiteral("good/saved.cfg"));
    recordingsink sink;
    bool written = false;
    try {
        written = handling::savefile(data, saved, sink);
    } catch (const std::exception&) {
    }
    const QByteArray expected = trace(saved);
    QFile::remove(saved);
    w.dialogs.answer(saved);
    // Rebuilt noise may give lines too long for the game: the window asks, and saves.
    w.questions.answer(0);
    w.trigger("menusaveas");
    // A save the core did not make is one message in the window.
    QCOMPARE(w.messages.take().size(), written ? 0 : 1);
    QCOMPARE(trace(saved), expected);
}

// A Save whose bytes are in place though the folder's sync failed says so, and takes the new
// file's stamp: the next Save asks nothing about changes outside the editor.
void tst_editorfaults::unconfirmed() {
    const QString path = good + QStringLiteral("/handling.cfg");
    QVERIFY(writefile(path, filecontent(source)));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUORVEL_INJECT));
    env.insert(QStringLiteral("QUORVEL_INJECT"), QStringLiteral("fsync:EIO:2:file"));
    env.insert(QStringLiteral("QUORVEL_INJECT_FILE"), good);
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
#if defined(__SANITIZE_ADDRESS__)
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               qEnvironmentVariable("ASAN_OPTIONS") + QStringLiteral(":verify_asan_link_order=0"));
#endif
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(QUORVEL_SESSIONHELPER), {QStringLiteral("--twosaves"), path});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList out =
        QString::fromUtf8(child.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
    const QString told = QStringLiteral(" wurde geschrieben, aber nicht bestätigt: Input/output error.");
    QCOMPARE(out, (QStringList{path + told, QStringLiteral("asked 0"), QStringLiteral("modified 0")}));
    QVERIFY(!child.readAllStandardError().contains("quorvelinject: unused"));
    QVERIFY(filecontent(path).contains(" 1888.0 "));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (argc == 7 && qstrcmp(argv[1], childoption) == 0) {
        childcase child({QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                         QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]),
                         QString::fromUtf8(argv[6])});
        char* plainargs[] = {argv[0], nullptr};
        return QTest::qExec(&child, 1, plainargs);
    }
    tst_editorfaults suite;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&suite, argc, argv);
}

#include "tst_editorfaults.moc"
