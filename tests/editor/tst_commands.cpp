// Start-up, Open, Save, Save As and the choice of a vehicle, through the menus and the list.
#include "fixture.h"

#include "handling/load.h"
#include "handling/save.h"

#include <QDir>
#include <QPushButton>

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

namespace {

// Rows are numbered from 1 and the comment line takes none, so STALLION is row 1, ADMIRAL row 2
// and KESTREL row 3. Column 2 differs in each vehicle, which lets a test tell from that one box
// which row is shown. Tests rely on both the order and the values.
const std::string threecars = lines({
    "; three cars",
    vehicle("STALLION", {{2, "1500.0"}}),
    vehicle("ADMIRAL", {{2, "1650.0"}}),
    vehicle("KESTREL", {{2, "1400.0"}}),
});

// With an empty path the text reads "schreiben von . " and then the cause, which is what a Save
// without a file name is expected to show.
QString writeerror(const QString& path, const QString& cause) {
    return QStringLiteral("Fehler beim schreiben von ") + path + QStringLiteral(". ") + cause;
}

const QString nofilename = QStringLiteral("Es ist kein Dateiname angegeben.");

// Reads a written file back into a table of its own.
struct readback : handling::readerview {
    // The table is this struct's own, so a comparison sees what reached the disk and not what the
    // window holds in memory.
    handling::handlingdata data;
    explicit readback(const QString& path) { handling::loadfile(data, path, *this); }
    // Loading needs a view to report to; only the table matters here, so the three callbacks do
    // nothing.
    void clearfields() override {}
    void clearcarlist() override {}
    void addtocarlist(const std::string&) override {}
    // The tests also call this on a temporary readback inside a QCOMPARE, which works because the
    // temporary lives until the whole comparison has been evaluated.
    std::string_view cell(int row, int column) const { return data.cell(row, column); }
};

} // namespace

// Drives the main window from outside: each test builds its own editorwindow, queues the answer of
// the file dialog, triggers a menu entry or types, and then checks caption, controls, table,
// messages and the file on disk. No state passes between tests. The recurring theme is the path
// kept by the dialog, since Save writes there and an empty one makes Save fail with a message.
class tst_commands : public QObject {
    Q_OBJECT

private slots:
    void startupcancelled();
    void openshowsadmiral();
    void openwithoutadmiral();
    void cancelledopenlater();
    // Qt Test pairs the two slots by the suffix _data and runs failedread once for each row added
    // here.
    void failedread_data();
    void failedread();
    void savebeforeanyfile();
    void saveasthensave();
    void saveasfailing();
    void saveastakesnothingover();
    void cancelledsaveas();
    void refusedsaveisreportedonce();
    void listissorted();
    void choosingtakesover();
    void typingintolistrunsnothing();
    void infowindowsopen();
    void examplefileroundtrip();
};

void tst_commands::startupcancelled() {
    editorwindow w(false);
    // The answer has to be queued before load(), which asks for the file while it runs.
    w.dialogs.cancel();
    w.window->load();
    QCOMPARE(w.dialogs.asked(), QStringList{QStringLiteral("open")});
    QVERIFY(!w.window->isVisible());
    // load() leaves the window hidden after a cancel, so the test shows it itself to check the
    // state without a file.
    w.show();
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel"));
    QVERIFY(!w.cardropdown()->isEnabled());
    QCOMPARE(w.cardropdown()->text(), QStringLiteral("Fahrzeug auswählen"));
    QCOMPARE(w.titlelabel()->text(), QStringLiteral("Keine Datei geöffnet"));
    // Row 0 stands for no vehicle, as vehicles count from 1.
    QCOMPARE(w.window->currentcarnr(), 0);
    QVERIFY(w.messages.texts().isEmpty());
}

void tst_commands::openshowsadmiral() {
    editorwindow w(false);
    // The second ADMIRAL lands in row 4 with 9.0 in column 2. Row 2 and 1650.0 below therefore
    // prove that the first match is shown.
    const QString path =
        w.write(QStringLiteral("handling.cfg"), threecars + lines({vehicle("ADMIRAL", {{2, "9.0"}})}));
    w.dialogs.answer(path);
    w.window->load();
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + path);
    QVERIFY(w.cardropdown()->isEnabled());
    QCOMPARE(w.cardropdown()->text(), QStringLiteral("ADMIRAL"));
    QCOMPARE(w.titlelabel()->text(), QStringLiteral("ADMIRAL"));
    QCOMPARE(w.window->currentcarnr(), 2); // the first of two
    QCOMPARE(w.text(2)->text(), QStringLiteral("1650.0"));
    QCOMPARE(w.dialog()->path(), path);
}

void tst_commands::openwithoutadmiral() {
    // A file with an ADMIRAL comes first, so that the test can tell what the second Open clears
    // and what it leaves standing.
    editorwindow w;
    w.openbytes(threecars);
    const QString other = w.write(QStringLiteral("other.cfg"), lines({vehicle("MOPED"), vehicle("BIKE")}));
    w.open(other);
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + other);
    // The text of the drop-down stays although ADMIRAL is not among the new entries.
    QCOMPARE(w.cardropdown()->text(), QStringLiteral("ADMIRAL"));
    QCOMPARE(w.cardropdown()->entries(), (QStringList{"BIKE", "MOPED"}));
    QCOMPARE(w.window->currentcarnr(), 0);
    QCOMPARE(w.titlelabel()->text(), QStringLiteral("ADMIRAL")); // only showing a vehicle sets it
    QCOMPARE(w.text(2)->text(), QString());
    QCOMPARE(w.combo(16)->text(), QString());
    // Save takes the empty controls over into the scratch row and every vehicle stays.
    w.trigger("menusave");
    QVERIFY(w.messages.texts().isEmpty());
    const readback saved(other);
    QCOMPARE(saved.data.carcount(), 2);
    // The first vehicle is compared over all 33 columns with the table in memory, so empty
    // controls written into a real row would show up.
    for (int column = 1; column <= 33; ++column)
        QCOMPARE(saved.cell(1, column), w.data.cell(1, column));
    QCOMPARE(saved.cell(2, 2), "1650.0");
}

// A cancelled Open keeps the document and its display but empties the dialog's path. The next Save
// thus has no target and reports that, and the file opened before keeps its bytes.
void tst_commands::cancelledopenlater() {
    editorwindow w;
    const QString path = w.openbytes(threecars);
    const QByteArray before = w.read(path);
    w.dialogs.cancel();
    w.trigger("menuopen");
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + path);
    QCOMPARE(w.window->currentcarnr(), 2);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1650.0"));
    QCOMPARE(w.cardropdown()->count(), 3);
    QCOMPARE(w.dialog()->path(), QString());
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList{writeerror(QString(), nofilename)});
    QCOMPARE(w.read(path), before);
}

void tst_commands::failedread_data() {
    // The name is relative to the test's temporary folder, and the cause is the last sentence of
    // the expected message.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cause");
    QTest::newRow("missing file") << "missing.cfg"
                                  << "Die Datei existiert nicht.";
    QTest::newRow("a folder") << "folder.cfg"
                              << "Der Pfad ist ein Ordner.";
}

void tst_commands::failedread() {
    QFETCH(QString, name);
    QFETCH(QString, cause);
    editorwindow w;
    const QString path = w.openbytes(threecars);
    const QByteArray before = w.read(path);
    // Made for both rows of data, though only "a folder" opens it; missing.cfg is not created, so
    // that row finds nothing.
    QVERIFY(QDir(w.dir.path()).mkdir(QStringLiteral("folder.cfg")));
    const QString unreadable = w.dir.filePath(name);
    w.open(unreadable);
    QCOMPARE(w.messages.take(),
             QStringList{QStringLiteral("Fehler beim lesen von ") + unreadable + ". " + cause});
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + path);
    // From here on the earlier document must be wholly intact: a failed read may not leave a
    // half-filled table, list or set of boxes.
    QCOMPARE(w.titlelabel()->text(), QStringLiteral("ADMIRAL"));
    QCOMPARE(w.window->currentcarnr(), 2);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1650.0"));
    QCOMPARE(w.cardropdown()->count(), 3);
    QCOMPARE(w.data.carcount(), 3);
    QCOMPARE(w.dialog()->path(), QString());
    // A later Save cannot overwrite any file.
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList{writeerror(QString(), nofilename)});
    QCOMPARE(w.read(path), before);
}

void tst_commands::savebeforeanyfile() {
    editorwindow w;
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList{writeerror(QString(), nofilename)});
}

// A successful Save As moves the target: the later Save changes copy.cfg to 1700.5, while the file
// first opened keeps its bytes.
void tst_commands::saveasthensave() {
    editorwindow w;
    const QString path = w.openbytes(threecars);
    const QByteArray before = w.read(path);
    const QString copy = w.dir.filePath(QStringLiteral("copy.cfg"));
    w.dialogs.answer(copy);
    w.trigger("menusaveas");
    QCOMPARE(w.dialogs.asked().last(), QStringLiteral("save"));
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + copy);
    QCOMPARE(readback(copy).cell(2, 2), "1650.0");
    // Without the selection the typed keys would be inserted into 1650.0 instead of replacing it.
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1700.5"));
    w.trigger("menusave");
    QCOMPARE(readback(copy).cell(2, 2), "1700.5");
    QCOMPARE(w.read(path), before);
    QVERIFY(w.messages.texts().isEmpty());
}

void tst_commands::saveasfailing() {
    editorwindow w;
    w.openbytes(threecars);
    // The folder "missing" is not created, so the write has to fail on the folder and not on the
    // file.
    const QString nowhere = w.dir.filePath(QStringLiteral("missing/handling.cfg"));
    w.dialogs.answer(nowhere);
    w.trigger("menusaveas");
    QCOMPARE(w.messages.take(),
             QStringList{writeerror(nowhere, QStringLiteral("Der Ordner existiert nicht."))});
    // The caption and the dialog name the path, so the next Save tries it again.
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + nowhere);
    w.trigger("menusave");
    QCOMPARE(w.messages.take(),
             QStringList{writeerror(nowhere, QStringLiteral("Der Ordner existiert nicht."))});
    QVERIFY(!QFileInfo::exists(nowhere));
}

// Save As writes the table as it stands, so the copy still has 1650.0 while the box shows 1999.0.
// Only the Save after it takes the box over and writes 1999.0 to the same copy.
void tst_commands::saveastakesnothingover() {
    editorwindow w;
    w.openbytes(threecars);
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1999.0"));
    const QString copy = w.dir.filePath(QStringLiteral("copy.cfg"));
    w.dialogs.answer(copy);
    w.trigger("menusaveas");
    QCOMPARE(readback(copy).cell(2, 2), "1650.0");
    QCOMPARE(w.text(2)->text(), QStringLiteral("1999.0"));
    w.trigger("menusave");
    QCOMPARE(readback(copy).cell(2, 2), "1999.0");
}

// Cancelling Save As has the same effect on the path as cancelling Open: the caption still names
// the file, yet Save has no target.
void tst_commands::cancelledsaveas() {
    editorwindow w;
    const QString path = w.openbytes(threecars);
    const QByteArray before = w.read(path);
    w.dialogs.cancel();
    w.trigger("menusaveas");
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + path);
    QCOMPARE(w.dialog()->path(), QString());
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList{writeerror(QString(), nofilename)});
    QCOMPARE(w.read(path), before);
}

// savefile reports a row it cannot write; the window adds no report of its own.
void tst_commands::refusedsaveisreportedonce() {
    editorwindow w;
    const QString path = w.openbytes(threecars);
    const QByteArray before = w.read(path);
    // Blanks separate the fields of a line, so "2 2" would be read back as two fields and shift
    // the ones behind it. The row is refused, the message names its vehicle and the file stays as
    // it was.
    w.text(3)->selectAll();
    QTest::keyClicks(w.text(3), QStringLiteral("2 2"));
    w.trigger("menusave");
    const QStringList shown = w.messages.take();
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().contains(QStringLiteral("ADMIRAL")));
    QCOMPARE(w.read(path), before);
}

// The comment line gives no entry, and the two vehicles called MOPED both stay in the list, side
// by side after sorting.
void tst_commands::listissorted() {
    editorwindow w;
    w.openbytes(lines({vehicle("ZEBRA"), "; marker", vehicle("ADMIRAL"), vehicle("MOPED"), vehicle("BIKE"),
                       vehicle("MOPED")}));
    QCOMPARE(w.cardropdown()->entries(), (QStringList{"ADMIRAL", "BIKE", "MOPED", "MOPED", "ZEBRA"}));
    QCOMPARE(w.cardropdown()->text(), QStringLiteral("ADMIRAL"));
}

// Choosing first stores the boxes in the row being left, then shows the new one: 1655.0 goes to
// row 2 before row 3 brings 1400.0. In the other order the typed value would be lost or end up in
// the wrong row.
void tst_commands::choosingtakesover() {
    editorwindow w;
    w.openbytes(threecars);
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1655.0"));
    w.choose(QStringLiteral("KESTREL"));
    QCOMPARE(w.data.cell(2, 2), "1655.0");
    QCOMPARE(w.window->currentcarnr(), 3);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1400.0"));
    // The vehicle already shown: taken over and shown again.
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1401.0"));
    // Showing row 3 again without storing first would bring back 1400.0, so 1401.0 in both table
    // and box proves the order.
    w.choose(QStringLiteral("KESTREL"));
    QCOMPARE(w.data.cell(3, 2), "1401.0");
    QCOMPARE(w.text(2)->text(), QStringLiteral("1401.0"));
}

void tst_commands::typingintolistrunsnothing() {
    editorwindow w;
    w.openbytes(threecars);
    // Keyboard focus only takes effect in the active window, and the setFocus calls below depend
    // on it.
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1.0"));
    w.cardropdown()->setFocus();
    w.cardropdown()->edit()->selectAll();
    QTest::keyClicks(w.cardropdown()->edit(), QStringLiteral("KESTREL"));
    QTest::keyClick(w.cardropdown()->edit(), Qt::Key_Return);
    // Moving the focus away checks that leaving the list's edit box chooses nothing either, just
    // like Return before it.
    w.text(3)->setFocus();
    QCOMPARE(w.window->currentcarnr(), 2);
    QCOMPARE(w.data.cell(2, 2), "1650.0");
    QCOMPARE(w.text(2)->text(), QStringLiteral("1.0"));
}

void tst_commands::infowindowsopen() {
    editorwindow w;
    // Finds a window by its object name among all top-level widgets. Visibility is checked because
    // a hidden window can still be listed there.
    const auto toplevel = [](const char* name) -> QWidget* {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String(name) && window->isVisible())
                return window;
        return nullptr;
    };
    w.trigger("menuabout");
    QWidget* about = toplevel("About");
    QVERIFY(about);
    QTest::mouseClick(w.named<QPushButton>(QStringLiteral("showboatinfo")), Qt::LeftButton);
    QWidget* boattip = toplevel("boattip");
    QVERIFY(boattip);
    about->close();
    boattip->close();
}

// The sample file through the real Open: one field of one vehicle and one flag edited, saved,
// and the whole file compared byte for byte.
void tst_commands::examplefileroundtrip() {
    editorwindow w;
    const QString path = w.dir.filePath(QStringLiteral("handling.cfg"));
    // The test edits a copy, so the example itself stays unchanged for other tests.
    QVERIFY(QFile::copy(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"), path));
    // QFile::copy carries the permissions over as well; a read-only example would give a copy that
    // Save cannot write.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    w.open(path);
    w.choose(QStringLiteral("KESTREL"));
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1450.5"));
    // Flag k is bit k - 1 of the hexadecimal text in column 31, so flag 1 turns KESTREL's 2800
    // into 2801.
    w.clickflag(1);
    // Waits for the box, as the new text may only appear once events have been handled; Save
    // follows after that.
    QTRY_COMPARE(w.text(31)->text(), QStringLiteral("2801"));
    w.trigger("menusave");
    QVERIFY(w.messages.texts().isEmpty());
    QFile expected(QStringLiteral(QUORVEL_TESTDATA "/example-edited.cfg"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(w.read(path), expected.readAll());
}

// The moc output is included below because a class with Q_OBJECT defined in a source file needs it
// in the same translation unit.
QTEST_MAIN(tst_commands)
#include "tst_commands.moc"
