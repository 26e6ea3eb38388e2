// Saves and opens that fail for real, driven through the editor window's menus: the target stays
// as it was, the window says so with its message, and nothing the user sees or typed is lost.
// Cases that need a user whom permissions apply to run in a child of this suite as nobody.
#include "../editor/fixture.h"
#include "faulttools.h"

#include <QApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include <sys/stat.h>

#include <algorithm>
#include <memory>

using namespace faults;

namespace {

const char* const childoption = "--child";
const QString typedmass = QStringLiteral("1234.5");

// Everything the window shows, one line per item, to compare before and after a fault.
QStringList shown(const fixture::editorwindow& w) {
    QStringList out{QStringLiteral("caption ") + w.window->windowTitle(),
                    QStringLiteral("title ") + w.titlelabel()->text(),
                    QStringLiteral("list ") + w.cardropdown()->text() +
                        (w.cardropdown()->isEnabled() ? QString() : QStringLiteral(" (disabled)")),
                    QStringLiteral("entries ") + w.cardropdown()->entries().join(QLatin1Char('|')),
                    QStringLiteral("current ") + QString::number(w.window->currentcarnr())};
    QStringList flags;
    for (int k : w.checkedflags())
        flags << QString::number(k);
    out << QStringLiteral("flags ") + flags.join(QLatin1Char(','));
    for (int column = 2; column <= 33; ++column) {
        if (const auto* box = w.text(column))
            out << QStringLiteral("Text(%1) %2").arg(column).arg(box->text());
        else if (const auto* combo = w.combo(column))
            out << QStringLiteral("combo(%1) %2").arg(column).arg(combo->text());
    }
    out << QStringLiteral("Check(20) %1").arg(w.abs()->isChecked());
    return out;
}

// What is at path: a file's bytes, a folder's entries or nothing, and the entries beside it.
QByteArray trace(const QString& path) {
    const QFileInfo info(path);
    const auto entries = [](const QString& folder) {
        return QDir(folder)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
            .join(QLatin1Char('|'))
            .toUtf8();
    };
    QByteArray out = info.isDir()    ? "folder " + entries(path)
                     : info.exists() ? "file " + filecontent(path)
                                     : "none";
    return out + "\nbeside " + entries(info.absolutePath());
}

// What a save writes for the sample with ADMIRAL's mass typed over, as the core alone makes it.
QByteArray expectedsave(const QString& source) {
    recordingview view;
    handling::handlingdata data;
    if (!handling::loadfile(data, source, view))
        return "<unreadable source>";
    data.setcell(data.findcar("ADMIRAL"), 2, toolkit::tobytes(typedmass));
    handling::rebuildlines(data);
    return QByteArray::fromStdString(handling::filebytes(data));
}

// The sample open with ADMIRAL shown and a mass typed in, the box keeping the focus.
void openwithedit(fixture::editorwindow& w, const QString& source) {
    w.open(source);
    QCOMPARE(w.messages.take(), QStringList());
    QCOMPARE(w.titlelabel()->text(), QStringLiteral("ADMIRAL"));
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), typedmass);
}

// After a fault: another vehicle and back shows the typed mass again, and Save As and Save to a
// good path write it with everything else.
void checkusable(fixture::editorwindow& w, const QString& source, const QString& goodfolder) {
    w.choose(QStringLiteral("KESTREL"));
    QCOMPARE(w.window->currentcarnr(), w.data.findcar("KESTREL"));
    QVERIFY2(w.titlelabel()->text().startsWith(QLatin1String("KESTREL")), qPrintable(w.titlelabel()->text()));
    w.choose(QStringLiteral("ADMIRAL"));
    QCOMPARE(w.window->currentcarnr(), w.data.findcar("ADMIRAL"));
    QCOMPARE(w.text(2)->text(), typedmass);

    const QString good = QDir(goodfolder).filePath(QStringLiteral("good.cfg"));
    const QByteArray expected = expectedsave(source);
    w.dialogs.answer(good);
    w.trigger("menusaveas");
    QCOMPARE(w.messages.take(), QStringList());
    QCOMPARE(filecontent(good), expected);
    QVERIFY(QFile::remove(good));
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList());
    QCOMPARE(filecontent(good), expected);
}

// Save As to a target that cannot be written.
void savescenario(fixture::editorwindow& w, const QString& source, const QString& target,
                  const QString& cause) {
    const QStringList before = shown(w);
    w.dialogs.answer(target);
    w.trigger("menusaveas");
    QCOMPARE(w.messages.take(), QStringList{writeerror(target, cause)});
    // Nothing was written, so the window stays on its own file; all else stays.
    QCOMPARE(w.window->windowTitle(),
             toolkit::applicationtitle() + QStringLiteral(" - ") + source + QStringLiteral("[*]"));
    QCOMPARE(w.dialog()->path(), source);
    QCOMPARE(shown(w).mid(1), before.mid(1));
}

// Open of a path that cannot be read.
void openscenario(fixture::editorwindow& w, const QString& source, const QString& target,
                  const QString& cause) {
    const QStringList before = shown(w);
    const QByteArray table = snapshot(w.data);
    w.questions.answer(1); // discard the typed edit
    w.open(target);
    QCOMPARE(w.messages.take(), QStringList{readerror(target, cause)});
    QCOMPARE(shown(w), before);
    QCOMPARE(snapshot(w.data), table);
    // The window stays on the file it holds, so a Save can never write over the one that could
    // not be read.
    QCOMPARE(w.dialog()->path(), source);
    QCOMPARE(w.window->windowTitle(),
             toolkit::applicationtitle() + QStringLiteral(" - ") + source + QStringLiteral("[*]"));
}

// Every scenario: the sample open with an edit typed in, the fault, and then the window still
// usable with nothing lost. The arguments: save or open, source, target, good folder, cause.
void runscenario(const QStringList& args) {
    const QString source = args.value(1), target = args.value(2), cause = args.value(4);
    fixture::editorwindow w;
    openwithedit(w, source);
    if (QTest::currentTestFailed())
        return;
    if (args.value(0) == QLatin1String("save"))
        savescenario(w, source, target, cause);
    else if (args.value(0) == QLatin1String("open"))
        openscenario(w, source, target, cause);
    else
        QFAIL(qPrintable(QStringLiteral("unknown scenario ") + args.value(0)));
    if (QTest::currentTestFailed())
        return;
    checkusable(w, source, args.value(3));
}

bool setmode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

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
