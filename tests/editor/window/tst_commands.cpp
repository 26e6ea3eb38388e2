// Start-up, Open, Save, Save As and the choice of a vehicle, through the menus and the list.
#include "fixture.h"

#include "handling/load.h"
#include "handling/save.h"
#include "tests/support/messages.h"
#include "tests/support/recorders.h"
#include "tests/support/texts.h"

#include <QDir>
#include <QPushButton>
#include <QWheelEvent>

#include <functional>
#include <vector>

using fixture::editorwindow;
using fixture::lines;
using fixture::readback;
using fixture::vehicle;

namespace {

const std::string threecars = lines({
    "; three cars",
    vehicle("STALLION", {{2, "1500.0"}}),
    vehicle("ADMIRAL", {{2, "1650.0"}}),
    vehicle("KESTREL", {{2, "1400.0"}}),
});

const QString nofilename = QStringLiteral("Es ist kein Dateiname angegeben.");

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot it is named after. Each test builds its own editorwindow, so no open file,
// recorded message or prepared answer passes from one to the next.
class tst_commands : public QObject {
    Q_OBJECT

private slots:
    void startupcancelled();
    void openadmiral();
    void openwithoutadmiral();
    void cancelleddialog_data();
    void cancelleddialog();
    void failedread_data();
    void failedread();
    void savebeforeanyfile();
    void saveasthensave();
    void saveasfailing();
    void saveastakesover();
    void refusedsave();
    void sortedlist();
    void choosing();
    void typedvehiclename();
    void infowindows();
    void examplefileroundtrip();
    void wheelfocus();
};

// Cancelling the dialog at start-up must leave a usable window without a file: empty caption
// suffix, vehicle list disabled, vehicle number 0 for none, and no message, since a cancel is not
// an error.
void tst_commands::startupcancelled() {
    editorwindow w(false);
    // The reply is prepared before load(), because the dialog is asked while load() runs. The
    // other tests set their answers ahead of the trigger for the same reason.
    w.dialogs.cancel();
    w.window->load();
    QCOMPARE(w.dialogs.asked(), QStringList{QStringLiteral("open")});
    // This has to be checked before w.show() below, which would make the window visible whatever
    // load() did.
    QVERIFY(!w.window->isVisible());
    w.show();
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel"));
    QVERIFY(!w.cardropdown()->isEnabled());
    QCOMPARE(w.cardropdown()->text(), QStringLiteral("Fahrzeug auswählen"));
    QCOMPARE(w.titlelabel()->text(), QStringLiteral("Keine Datei geöffnet"));
    QCOMPARE(w.window->currentcarnr(), 0);
    QVERIFY(w.messages.texts().isEmpty());
}

// The file gets a second ADMIRAL as its fourth vehicle, with mass 9.0. Vehicle number 2 and mass
// 1650.0 prove that start-up picks the first one, although the list marks it as overwritten.
void tst_commands::openadmiral() {
    editorwindow w(false);
    const QString path =
        w.write(QStringLiteral("handling.cfg"), threecars + lines({vehicle("ADMIRAL", {{2, "9.0"}})}));
    w.dialogs.answer(path);
    w.window->load();
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + path + QStringLiteral("[*]"));
    QVERIFY(w.cardropdown()->isEnabled());
    // The first of two, which the game overwrites with the second.
    QCOMPARE(w.cardropdown()->text(), QStringLiteral("ADMIRAL (Zeile 3, vom Spiel überschrieben)"));
    QCOMPARE(w.titlelabel()->text(), QStringLiteral("ADMIRAL"));
    QCOMPARE(w.window->currentcarnr(), 2);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1650.0"));
    QCOMPARE(w.dialog()->path(), path);
}

// The first file leaves ADMIRAL shown, then a file without that identifier is opened. The list
// text stays ADMIRAL although it is no longer an entry, while the vehicle number drops to 0 and
// the fields go blank.
void tst_commands::openwithoutadmiral() {
    editorwindow w;
    w.openbytes(threecars);
    const QString other = w.write(QStringLiteral("other.cfg"), lines({vehicle("MOPED"), vehicle("BIKE")}));
    w.open(other);
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + other + QStringLiteral("[*]"));
    QCOMPARE(w.cardropdown()->text(), QStringLiteral("ADMIRAL"));
    QCOMPARE(w.cardropdown()->entries(), texts({"BIKE", "MOPED"}));
    QCOMPARE(w.window->currentcarnr(), 0);
    QCOMPARE(w.titlelabel()->text(), QString()); // names no vehicle until one is chosen
    QCOMPARE(w.text(2)->text(), QString());
    QCOMPARE(w.combo(16)->text(), QString());
    // Save with no vehicle shown writes nothing of the empty controls: every vehicle stays.
    w.trigger("menusave");
    QVERIFY(w.messages.texts().isEmpty());
    const readback saved(other);
    QCOMPARE(saved.data.carcount(), 2);
    // The first row is compared field by field with the data in memory, so a blank control written
    // into any of the 33 columns would show up here.
    for (int column = 1; column <= 33; ++column)
        QCOMPARE(saved.cell(1, column), w.data.cell(1, column));
    // Row 2 is BIKE, built without a mass of its own, so 1650.0 is the value that vehicle() fills
    // in.
    QCOMPARE(saved.cell(2, 2), "1650.0");
}

// Each row holds the object name of a menu action. Open and Save As share one test because a
// cancel must leave the same state behind in both.
void tst_commands::cancelleddialog_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Öffnen") << QStringLiteral("menuopen");
    QTest::newRow("Speichern unter") << QStringLiteral("menusaveas");
}

void tst_commands::cancelleddialog() {
    QFETCH(QString, action);
    editorwindow w;
    const QString path = w.openbytes(threecars);
    const QByteArray before = w.read(path);
    w.dialogs.cancel();
    // The temporary byte array lives until the end of this full expression, so the pointer stays
    // valid throughout the call. Keeping only the pointer in a variable would leave it dangling.
    w.trigger(action.toLatin1().constData());
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + path + QStringLiteral("[*]"));
    QCOMPARE(w.window->currentcarnr(), 2);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1650.0"));
    QCOMPARE(w.cardropdown()->count(), 3);
    QCOMPARE(w.read(path), before);
    // The window still holds its file: Save writes it.
    QCOMPARE(w.dialog()->path(), path);
    w.text(2)->selectAll();
    // The selection made just before lets the typed text replace 1650.0; without it the digits
    // would be inserted into the old value.
    QTest::keyClicks(w.text(2), QStringLiteral("1651.0"));
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList());
    QCOMPARE(readback(path).cell(2, 2), "1651.0");
}

// The two rows fail for different causes: missing.cfg is never created, while folder.cfg exists
// but is a directory. The test makes that directory for both rows, which does not affect the
// first.
void tst_commands::failedread_data() {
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
    QVERIFY(QDir(w.dir.path()).mkdir(QStringLiteral("folder.cfg")));
    const QString unreadable = w.dir.filePath(name);
    w.open(unreadable);
    // take() also empties the recorder, so the second take() further down sees only what Save
    // reported and not this read error again.
    QCOMPARE(w.messages.take(), QStringList{readerror(unreadable, cause)});
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + path + QStringLiteral("[*]"));
    QCOMPARE(w.titlelabel()->text(), QStringLiteral("ADMIRAL"));
    QCOMPARE(w.window->currentcarnr(), 2);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1650.0"));
    QCOMPARE(w.cardropdown()->count(), 3);
    QCOMPARE(w.data.carcount(), 3);
    // The window still holds its file; Save writes that one, never the one that failed.
    QCOMPARE(w.dialog()->path(), path);
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList());
    QCOMPARE(readback(path).cell(2, 2), "1650.0");
    // isFile() fits both rows: it is false for a path that does not exist and for a directory. A
    // check with exists() would fail for the folder, which is still there.
    QCOMPARE(QFileInfo(unreadable).isFile(), false);
    (void)before;
}

// No file has been opened, so the window has no path to write to. The error therefore carries an
// empty path together with the cause.
void tst_commands::savebeforeanyfile() {
    editorwindow w;
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList{writeerror(QString(), nofilename)});
}

// A successful Save As moves the window to the new file. The mass typed afterwards, 1700.5, must
// reach the copy through a plain Save, while the file opened first keeps its bytes.
void tst_commands::saveasthensave() {
    editorwindow w;
    const QString path = w.openbytes(threecars);
    const QByteArray before = w.read(path);
    const QString copy = w.dir.filePath(QStringLiteral("copy.cfg"));
    w.dialogs.answer(copy);
    w.trigger("menusaveas");
    // Only the last request is compared, since opening the first file has already recorded one of
    // its own.
    QCOMPARE(w.dialogs.asked().last(), QStringLiteral("save"));
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + copy + QStringLiteral("[*]"));
    QCOMPARE(readback(copy).cell(2, 2), "1650.0");
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1700.5"));
    w.trigger("menusave");
    QCOMPARE(readback(copy).cell(2, 2), "1700.5");
    QCOMPARE(w.read(path), before);
    QVERIFY(w.messages.texts().isEmpty());
}

void tst_commands::saveasfailing() {
    editorwindow w;
    const QString path = w.openbytes(threecars);
    // The folder named missing is never created, so the write fails because of the folder and not
    // because of the file name.
    const QString nowhere = w.dir.filePath(QStringLiteral("missing/handling.cfg"));
    w.dialogs.answer(nowhere);
    w.trigger("menusaveas");
    QCOMPARE(w.messages.take(),
             QStringList{writeerror(nowhere, QStringLiteral("Der Ordner existiert nicht."))});
    // Nothing was written: the caption and the next Save stay on the file the window holds.
    QCOMPARE(w.window->windowTitle(), QStringLiteral("Quorvel - ") + path + QStringLiteral("[*]"));
    QCOMPARE(w.dialog()->path(), path);
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList());
    QVERIFY(!QFileInfo::exists(nowhere));
}

// Save As writes every edit, a clicked flag box among them.
void tst_commands::saveastakesover() {
    editorwindow w;
    const QString path = w.openbytes(threecars);
    const QByteArray before = w.read(path);
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1999.0"));
    // Clicking box 2 is expected to give 2 in column 31, the column that holds the flags as text.
    w.clickflag(2);
    const QString copy = w.dir.filePath(QStringLiteral("copy.cfg"));
    w.dialogs.answer(copy);
    w.trigger("menusaveas");
    QCOMPARE(readback(copy).cell(2, 2), "1999.0");
    QCOMPARE(readback(copy).cell(2, 31), "2");
    QCOMPARE(w.read(path), before);
    QVERIFY(!w.window->isWindowModified());
}

// savefile reports a row it cannot write; the window adds no report of its own.
void tst_commands::refusedsave() {
    editorwindow w;
    const QString path = w.openbytes(threecars);
    const QByteArray before = w.read(path);
    w.text(3)->selectAll();
    // Values in a line are separated by blanks, so "2 2" would read back as two values and shift
    // the ones after it. The save is therefore refused as a whole and the file's bytes stay as
    // they were.
    QTest::keyClicks(w.text(3), QStringLiteral("2 2"));
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList{QStringLiteral(
                                    "Das Fahrzeug ADMIRAL kann nicht gespeichert werden: Das Feld „X:“ im "
                                    "Rahmen „Maße“ enthält ein Leerzeichen. Es wurde nichts gespeichert.")});
    QCOMPARE(w.read(path), before);
}

void tst_commands::sortedlist() {
    editorwindow w;
    w.openbytes(lines({vehicle("ZEBRA"), "; marker", vehicle("ADMIRAL"), vehicle("MOPED"), vehicle("BIKE"),
                       vehicle("MOPED")}));
    QCOMPARE(w.cardropdown()->entries(),
             texts({"ADMIRAL", "BIKE", "MOPED", "MOPED (Zeile 4, vom Spiel überschrieben)", "ZEBRA"}));
    QCOMPARE(w.cardropdown()->text(), QStringLiteral("ADMIRAL"));
    // Each entry of a repeated identifier reaches its own row: the MOPED the game reads is row 5.
    w.cardropdown()->setFocus();
    w.choose(QStringLiteral("MOPED"));
    QCOMPARE(w.window->currentcarnr(), 5);
    // The plain MOPED is entry 2 and the overwritten one entry 3, so one step down the sorted list
    // goes from vehicle 5 back to vehicle 3. Entry and vehicle numbers must not be mixed up.
    QTest::keyClick(w.cardropdown(), Qt::Key_Down);
    QCOMPARE(w.window->currentcarnr(), 3);
    QCOMPARE(w.cardropdown()->currentIndex(), 3);
    QTest::keyClick(w.cardropdown(), Qt::Key_Up);
    QCOMPARE(w.window->currentcarnr(), 5);
}

// An edit is in the row at once; choosing a vehicle, the one shown too, shows its own values.
void tst_commands::choosing() {
    editorwindow w;
    w.openbytes(threecars);
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1655.0"));
    w.choose(QStringLiteral("KESTREL"));
    // The row is read from the data in memory. Nothing has been saved, so the edit got there by
    // typing alone and survived the change of vehicle.
    QCOMPARE(w.data.cell(2, 2), "1655.0");
    QCOMPARE(w.window->currentcarnr(), 3);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1400.0"));
    // The vehicle already shown: shown again as its row holds it.
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1401.0"));
    w.choose(QStringLiteral("KESTREL"));
    QCOMPARE(w.data.cell(3, 2), "1401.0");
    QCOMPARE(w.text(2)->text(), QStringLiteral("1401.0"));
}

void tst_commands::typedvehiclename() {
    editorwindow w;
    w.openbytes(threecars);
    toolkit::combobox* list = w.cardropdown();
    // Keys go where a real key goes: to the focus widget, the list itself.
    const auto type = [&](const QString& text) { w.retype(list, text); };
    // The focus widget is looked up at each call and not captured once, so Enter follows the focus
    // if it has moved.
    const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    // A text that is no entry stays on Enter, and goes back to the vehicle shown on leaving the
    // list.
    w.retype(w.text(2), QStringLiteral("1.0"));
    type(QStringLiteral("NOSUCHCAR"));
    enter();
    QCOMPARE(list->text(), QStringLiteral("NOSUCHCAR"));
    w.text(3)->setFocus();
    QCOMPARE(list->text(), QStringLiteral("ADMIRAL"));
    QCOMPARE(w.window->currentcarnr(), 2);
    // The mass typed before the failed name is still in the row: neither Enter on an unknown name
    // nor the return to ADMIRAL reloads or discards it.
    QCOMPARE(w.data.cell(2, 2), "1.0");
    // Enter on an entry chooses it, as a click in the open list does.
    type(QStringLiteral("KESTREL"));
    enter();
    QCOMPARE(w.window->currentcarnr(), 3);
    QCOMPARE(list->text(), QStringLiteral("KESTREL"));
    // The text alone could be just what was typed. Comparing the entry at the current index shows
    // that the selection itself moved to KESTREL.
    QCOMPARE(list->itemText(list->currentIndex()), QStringLiteral("KESTREL"));
    QCOMPARE(w.text(2)->text(), QStringLiteral("1400.0"));
}

void tst_commands::infowindows() {
    editorwindow w;
    // The list of top-level widgets includes hidden ones, so visibility is checked besides the
    // name. The result is null when no such window is open, which the QVERIFY after each call
    // catches.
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
    QVERIFY(QFile::copy(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"), path));
    // QFile::copy carries over the permissions of its source. A read-only sample would give a copy
    // that Save could not write, so the owner's write permission is set explicitly.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    w.open(path);
    w.choose(QStringLiteral("STINGER"));
    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1450.5"));
    w.clickflag(1);
    // The macro keeps processing events and retries until the text matches or its time runs out,
    // so the flag field may follow the click with a delay. Saving starts only after that.
    QTRY_COMPARE(w.text(31)->text(), QStringLiteral("2801"));
    w.trigger("menusave");
    QVERIFY(w.messages.texts().isEmpty());
    QFile expected(QStringLiteral(QUORVEL_TESTDATA "/example-edited.cfg"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    QCOMPARE(w.read(path), expected.readAll());
}

namespace {

// Sends a wheel event to the centre of the widget, without a button or modifier. One notch is 120
// units, and positive steps turn downwards: 1 step gives -120, 2 steps give -240.
void wheel(QWidget* widget, int steps) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

} // namespace

// A wheel turned over a combo box on the way through the window changes nothing.
void tst_commands::wheelfocus() {
    editorwindow w;
    w.openbytes(threecars);
    // A widget gets the keyboard focus only in the active window. The test waits for activation so
    // that the mass field really holds the focus while the wheel turns over the boxes.
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.text(2)->setFocus();
    for (toolkit::combobox* box : {w.combo(13), w.combo(16), w.combo(17), w.combo(32), w.cardropdown()}) {
        const QString before = box->text();
        wheel(box, 1);
        QCOMPARE(box->text(), before);
    }
    QCOMPARE(w.window->currentcarnr(), 2);
    QVERIFY(!w.window->isWindowModified());
    // The counterpart to the loop: with the focus on it, the same wheel step must move the box off
    // Hinten. Without this, the loop would also pass if the events had no effect on any box.
    w.combo(16)->setFocus();
    wheel(w.combo(16), 1);
    QVERIFY(w.combo(16)->text() != QStringLiteral("Hinten"));
}

// The macro supplies main() with the QApplication that the widgets need. As the class is declared
// in a source file, the code that moc generates for it is included after the class.
QTEST_MAIN(tst_commands)
#include "tst_commands.moc"
