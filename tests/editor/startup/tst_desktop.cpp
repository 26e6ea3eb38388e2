// The editor as a desktop program: its keys, the command line, the recent files across runs,
// Qt's own texts in German and the info windows closing with the editor.
#include "fixture.h"

#include "editor/settings/recent.h"
#include "editor/settings/settings.h"
#include "editor/startup/startup.h"
#include "tests/support/messages.h"
#include "tests/support/program.h"
#include "tests/support/texts.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

#include <functional>

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

namespace {

const std::string onecar = lines({"; one car", vehicle("ADMIRAL", {{2, "1650.0"}})});

QWidget* toplevel(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name) && window->isVisible())
            return window;
    return nullptr;
}

} // namespace

class tst_desktop : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shortcuts_data();
    void shortcuts();
    void beenden();
    void closeeditor();
    void enteronboatinfo();

    void commandlineparse_data();
    void commandlineparse();
    void startupfile();
    void recentafterpaint();
    void startupunreadable();
    void infooptions_data();
    void infooptions();

    void recentacrossruns();
    void recentlimit();
    void recentmissingfolder();

    void qttextsgerman_data();
    void qttextsgerman();

private:
    std::unique_ptr<QTemporaryDir> settingsdir;
};

void tst_desktop::init() {
    // Each test starts with settings of its own, in a folder of its own.
    settingsdir = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settingsdir->path()));
    // Qt keeps the folder of its own settings (the file dialog's QtProject.conf) from their first
    // use: without this they would go on into the first test's folder, made anew after it went.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsdir->path());
}

void tst_desktop::cleanup() {
    fixture::closeall();
    // The program loads its own texts at start: German in this C-locale test.
    editor::loadqttranslations(*qApp, QLocale::c());
}

void tst_desktop::shortcuts_data() {
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("action");
    QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << "menuopen";
    QTest::newRow("Ctrl+S") << QKeySequence(Qt::CTRL | Qt::Key_S) << "menusave";
    QTest::newRow("Ctrl+Shift+S") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) << "menusaveas";
    QTest::newRow("Ctrl+Q") << QKeySequence(Qt::CTRL | Qt::Key_Q) << "menuquit";
}

// The keys reach their commands from a field, as a user presses them while editing.
void tst_desktop::shortcuts() {
    QFETCH(QKeySequence, keys);
    QFETCH(QString, action);
    editorwindow w;
    const QString path = w.openbytes(onecar);
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.text(2)->setFocus();
    w.text(2)->end(false);
    QTest::keyClicks(w.text(2), QStringLiteral("5"));
    QSignalSpy triggered(w.named<QAction>(action), &QAction::triggered);
    w.dialogs.cancel();
    // Open and Quit ask first about the typed value; it is dropped.
    const bool asks = action == QLatin1String("menuopen") || action == QLatin1String("menuquit");
    if (asks)
        w.questions.answer(1);
    QTest::keySequence(w.text(2), keys);
    QCOMPARE(triggered.size(), 1);
    QCOMPARE(w.questions.asked().size(), asks ? 1 : 0);
    if (action == QLatin1String("menuopen"))
        QCOMPARE(w.dialogs.asked(), texts({"open", "open"}));
    if (action == QLatin1String("menusave"))
        QVERIFY(w.read(path).contains("1650.05"));
    if (action == QLatin1String("menusaveas"))
        QCOMPARE(w.dialogs.asked(), texts({"open", "save"}));
    if (action == QLatin1String("menuquit"))
        QVERIFY(!w.window->isVisible());
    else
        QVERIFY(w.window->isVisible());
}

// Beenden closes the window without a message.
void tst_desktop::beenden() {
    editorwindow w;
    w.trigger("menuquit");
    QVERIFY(!w.window->isVisible());
    QVERIFY(w.messages.texts().isEmpty());
}

// Closing the editor ends the program: the About and the watercraft window go with it.
void tst_desktop::closeeditor() {
    editorwindow w;
    w.trigger("menuabout");
    QTest::mouseClick(w.named<QPushButton>(QStringLiteral("showboatinfo")), Qt::LeftButton);
    QPointer<QWidget> about = toplevel("About");
    QPointer<QWidget> boattip = toplevel("boattip");
    QVERIFY(about && boattip);
    QVERIFY(!about->testAttribute(Qt::WA_QuitOnClose) && !boattip->testAttribute(Qt::WA_QuitOnClose));
    w.window->close();
    QVERIFY(!toplevel("About") && !toplevel("boattip"));
    QTRY_VERIFY(about.isNull() && boattip.isNull());
}

// Enter on the focused "Wasserfahrzeug-Info" button opens the watercraft window, which Escape
// closes again.
void tst_desktop::enteronboatinfo() {
    editorwindow w;
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    auto* button = w.named<QPushButton>(QStringLiteral("showboatinfo"));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    QTRY_VERIFY(toplevel("boattip"));
    QPointer<QWidget> boattip = toplevel("boattip");
    QTest::keyClick(boattip, Qt::Key_Escape);
    QTRY_VERIFY(boattip.isNull());
    QVERIFY(w.window->isVisible());
}

void tst_desktop::commandlineparse_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("exitcode"); // -1: the program goes on
    const QString here = QDir::current().absoluteFilePath(QStringLiteral("handling.cfg"));
    QTest::newRow("nothing") << texts({"quorvel"}) << QString() << -1;
    QTest::newRow("a relative file") << texts({"quorvel", "handling.cfg"}) << here << -1;
    // The root is / on Linux, the current drive's on Windows.
    const QString absolute = QDir::rootPath() + QStringLiteral("data/handling.cfg");
    QTest::newRow("an absolute file") << QStringList{QStringLiteral("quorvel"), absolute} << absolute << -1;
    QTest::newRow("a file after --") << texts({"quorvel", "--", "-x.cfg"})
                                     << QDir::current().absoluteFilePath(QStringLiteral("-x.cfg")) << -1;
    QTest::newRow("two files") << texts({"quorvel", "a.cfg", "b.cfg"}) << QString() << 2;
    QTest::newRow("an unknown option") << texts({"quorvel", "--fast"}) << QString() << 2;
    // One word after one dash, as Qt reads its own: not -d -a -s -h ..., which held a help.
    QTest::newRow("a word after one dash") << texts({"quorvel", "-dash.cfg"}) << QString() << 2;
    QTest::newRow("--version") << texts({"quorvel", "--version"}) << QString() << 0;
    QTest::newRow("-h") << texts({"quorvel", "-h", "a.cfg"}) << QString() << 0;
}

void tst_desktop::commandlineparse() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(int, exitcode);
    const editor::commandline line = editor::parsecommandline(arguments);
    QCOMPARE(line.exitcode.value_or(-1), exitcode);
    QCOMPARE(line.file, file);
}

// A file named on the command line opens as if chosen in the open dialog, which is not shown.
void tst_desktop::startupfile() {
    editorwindow w(false);
    const QString path = w.write(QStringLiteral("handling.cfg"), onecar);
    w.window->load(path);
    QVERIFY(w.dialogs.asked().isEmpty());
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + path + QStringLiteral("[*]"));
    QCOMPARE(w.dialog()->path(), path);
    QVERIFY(w.cardropdown()->isEnabled());
    QCOMPARE(w.text(2)->text(), QStringLiteral("1650.0"));
    QCOMPARE(editor::recentmenu::files(), QStringList{path});
}

// The file of a start goes to the settings file once the window is painted (to a reader of the
// list before that: startupfile); one opened while the window shows, at once.
void tst_desktop::recentafterpaint() {
    editorwindow w(false);
    const QString path = w.write(QStringLiteral("erster.cfg"), onecar);
    w.window->load(path);
    QVERIFY(editor::recentfiles().isEmpty());
    w.show();
    QTRY_COMPARE(editor::recentfiles(), QStringList{path});
    const QString other = w.write(QStringLiteral("zweiter.cfg"), onecar);
    w.open(other);
    QCOMPARE(editor::recentfiles(), (QStringList{other, path}));
}

// A file that cannot be read: the read message, then the window with no file.
void tst_desktop::startupunreadable() {
    editorwindow w(false);
    const QString path = w.dir.filePath(QStringLiteral("fehlt.cfg"));
    w.window->load(path);
    QVERIFY(w.dialogs.asked().isEmpty());
    QCOMPARE(w.messages.texts().size(), 1);
    QCOMPARE(w.messages.texts().constFirst(), readerror(path, QStringLiteral("Die Datei existiert nicht.")));
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel"));
    QCOMPARE(w.dialog()->path(), QString());
    QVERIFY(!w.cardropdown()->isEnabled());
    QCOMPARE(w.titlelabel()->text(), QStringLiteral("Keine Datei geöffnet"));
    QVERIFY(editor::recentmenu::files().isEmpty());
}

void tst_desktop::infooptions_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("printed");
    QTest::newRow("--version") << "--version" << texts({"Quorvel 1.0\n"});
    QTest::newRow("-v") << "-v" << texts({"Quorvel 1.0\n"});
    QTest::newRow("--help") << "--help"
                            << texts({"Aufruf: ", " [Optionen] [Datei]", "-h, --help",
                                      "Zeigt die Versionsnummer an.", "Datei ",
                                      "Die handling.cfg, die beim Start geöffnet wird."});
}

// The real program prints and ends, without a display to open windows on.
void tst_desktop::infooptions() {
    QFETCH(QString, option);
    QFETCH(QStringList, printed);
    const programrun r = runprogram({option}, nodisplay());
    QCOMPARE(r.code, 0);
    for (const QString& piece : printed)
        QVERIFY2(QString::fromUtf8(r.out).contains(piece), r.out.constData());
    if (printed.size() == 1)
        QCOMPARE(QString::fromUtf8(r.out), printed.constFirst());
}

// Two runs, one after the other, with one settings file: the second lists what the first
// opened, newest first, opens it from the menu, and starts its open dialog in the last folder.
void tst_desktop::recentacrossruns() {
    QTemporaryDir files;
    QVERIFY(QDir(files.path()).mkpath(QStringLiteral("alt")) &&
            QDir(files.path()).mkpath(QStringLiteral("neu")));
    const QString older = files.filePath(QStringLiteral("alt/handling.cfg"));
    const QString newer = files.filePath(QStringLiteral("neu/handling.cfg"));
    {
        editorwindow first;
        QFile::copy(first.write(QStringLiteral("a.cfg"), onecar), older);
        QFile::copy(first.write(QStringLiteral("b.cfg"), lines({vehicle("ADMIRAL", {{2, "2000.0"}})})),
                    newer);
        QVERIFY(!first.named<QMenu>(QStringLiteral("menurecent"))->menuAction()->isEnabled());
        first.open(older);
        first.open(newer);
        first.open(older);
        first.open(newer);
    }
    // On disk, not only in this process's settings cache.
    QFile stored(QDir(settingsdir->path()).filePath(QStringLiteral("quorvel/quorvel.conf")));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QVERIFY(stored.readAll().contains(newer.toUtf8()));

    editorwindow second(false);
    auto* menu = second.named<QMenu>(QStringLiteral("menurecent"));
    QVERIFY(menu->menuAction()->isEnabled());
    emit menu->aboutToShow();
    QStringList entries;
    for (QAction* a : menu->actions())
        entries << a->text();
    QCOMPARE(entries, (QStringList{QStringLiteral("&1 ") + QDir::toNativeSeparators(newer),
                                   QStringLiteral("&2 ") + QDir::toNativeSeparators(older)}));

    second.dialogs.cancel();
    second.window->load();
    QCOMPARE(second.dialogs.startfolders(), QStringList{files.filePath(QStringLiteral("neu"))});

    second.named<QAction>(QStringLiteral("recent(2)"))->trigger();
    QCOMPARE(second.dialogs.asked(), texts({"open"}));
    QCOMPARE(second.window->windowTitle(), QStringLiteral("Quorvel - ") + older + QStringLiteral("[*]"));
    QCOMPARE(second.text(2)->text(), QStringLiteral("1650.0"));
    QCOMPARE(editor::recentmenu::files(), (QStringList{older, newer}));
    second.dialogs.cancel();
    second.trigger("menuopen");
    QCOMPARE(second.dialogs.startfolders().last(), files.filePath(QStringLiteral("alt")));

    // Over unsaved edits the question comes first; Abbrechen keeps the window on its file.
    second.text(2)->end(false);
    QTest::keyClicks(second.text(2), QStringLiteral("5"));
    emit menu->aboutToShow();
    second.named<QAction>(QStringLiteral("recent(2)"))->trigger();
    QCOMPARE(second.questions.asked().size(), 1);
    QCOMPARE(second.window->filepath(), older);
    QCOMPARE(second.text(2)->text(), QStringLiteral("1650.05"));
}

// The list keeps the eight newest files.
void tst_desktop::recentlimit() {
    editorwindow w;
    QStringList opened;
    for (int i = 1; i <= 10; ++i) {
        opened.prepend(w.write(QStringLiteral("%1.cfg").arg(i), onecar));
        w.open(opened.constFirst());
    }
    QCOMPARE(editor::recentmenu::files(), opened.mid(0, 8));
    auto* menu = w.named<QMenu>(QStringLiteral("menurecent"));
    emit menu->aboutToShow();
    QCOMPARE(menu->actions().size(), 8);
}

// A recent file whose folder is gone since: the dialog starts where Qt starts it, and choosing
// the file shows the read message.
void tst_desktop::recentmissingfolder() {
    QString gone;
    {
        QTemporaryDir folder;
        gone = folder.filePath(QStringLiteral("handling.cfg"));
        editorwindow w;
        QFile::copy(w.write(QStringLiteral("a.cfg"), onecar), gone);
        w.open(gone);
    }
    editorwindow w;
    QCOMPARE(w.dialog()->folder(), QFileInfo(gone).absolutePath());
    QVERIFY(!QFileInfo(w.dialog()->build(nullptr, false)->directory().absolutePath())
                 .filePath()
                 .startsWith(QFileInfo(gone).absolutePath()));
    w.named<QAction>(QStringLiteral("recent(1)"))->trigger();
    QCOMPARE(w.messages.texts(), QStringList{readerror(gone, QStringLiteral("Der Ordner existiert nicht."))});
}

void tst_desktop::qttextsgerman_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("no language (C)") << QLocale::c() << "&Öffnen"
                                     << "Abbrechen";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Austria) << "&Öffnen"
                            << "Abbrechen";
    QTest::newRow("a language Qt has no texts for")
        << QLocale(QLocale::Icelandic, QLocale::Iceland) << "&Öffnen"
        << "Abbrechen";
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << "&Ouvrir"
                            << "Annuler";
}

// Qt's file dialog, as the program builds it, with the translations loaded as the program
// loads them.
void tst_desktop::qttextsgerman() {
    QFETCH(QLocale, locale);
    QFETCH(QString, open);
    QFETCH(QString, cancel);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (locale.language() == QLocale::French && !QFile::exists(folder + QStringLiteral("/qtbase_fr.qm")))
        QSKIP("Qt's French texts are not installed here (the Windows build brings the German ones only)");
    QVERIFY(!editor::loadqttranslations(*qApp, locale).isEmpty());
    toolkit::filedialog files;
    const std::unique_ptr<QFileDialog> dialog = files.build(nullptr, false);
    dialog->show();
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons);
    QCOMPARE(buttons->button(QDialogButtonBox::Open)->text(), open);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), cancel);
}

QTEST_MAIN(tst_desktop)
#include "tst_desktop.moc"
