// Undo and redo of the user's edits across vehicles, through the Bearbeiten menu.
#include "fixture.h"

#include <QUndoStack>

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

class tst_undo : public QObject {
    Q_OBJECT

private slots:
    void acrossthreevehicles();
    void typing();
    void afteropen();
};

namespace {

const std::string threecars = lines({
    "; three cars",
    vehicle("ADMIRAL", {{2, "1650.0"}, {20, "1"}, {31, "0"}}),
    vehicle("KESTREL", {{2, "1400.0"}, {20, "0"}, {31, "0000400"}}),
    vehicle("MOPED", {{2, "350.0"}, {13, "3"}, {31, "0"}}),
});

QAction* item(const editorwindow& w, const char* name) {
    return w.named<QAction>(QLatin1String(name));
}

} // namespace

void tst_undo::acrossthreevehicles() {
    editorwindow w;
    const QString path = w.openbytes(threecars);
    const QByteArray before = w.read(path);
    QVERIFY(!item(w, "menuundo")->isEnabled());

    w.text(2)->selectAll();
    QTest::keyClicks(w.text(2), QStringLiteral("1700.0"));
    w.choose(QStringLiteral("KESTREL"));
    QTest::mouseClick(w.abs(), Qt::LeftButton);
    w.clickflag(1);
    QCOMPARE(w.text(31)->text(), QStringLiteral("401"));
    w.trigger("menusave");
    QVERIFY(!w.window->isWindowModified());
    w.choose(QStringLiteral("MOPED"));
    w.retype(w.combo(13), QStringLiteral("4"));
    QVERIFY(w.window->isWindowModified());
    QCOMPARE(item(w, "menuundo")->text(), QStringLiteral("&Rückgängig: Anzahl der Gänge von MOPED"));

    // Back to the save: the mark goes.
    w.trigger("menuundo");
    QCOMPARE(w.combo(13)->text(), QStringLiteral("3"));
    QVERIFY(!w.window->isWindowModified());
    QCOMPARE(item(w, "menuundo")->text(), QStringLiteral("&Rückgängig: 1G_BOOST von KESTREL"));
    // A step of another vehicle shows that vehicle first; the flags text comes back as it stood.
    w.trigger("menuundo");
    QCOMPARE(w.window->currentcarnr(), 2);
    QCOMPARE(w.cardropdown()->text(), QStringLiteral("KESTREL"));
    QCOMPARE(w.text(31)->text(), QStringLiteral("0000400"));
    QCOMPARE(w.checkedflags(), QList<int>{11});
    QVERIFY(w.window->isWindowModified());
    w.trigger("menuundo");
    QVERIFY(!w.abs()->isChecked());
    w.trigger("menuundo");
    QCOMPARE(w.window->currentcarnr(), 1);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1650.0"));
    QVERIFY(!item(w, "menuundo")->isEnabled());
    QCOMPARE(w.data.cell(2, 31), "0000400"); // as read: showing a vehicle writes nothing

    // Redo walks forward again, vehicle by vehicle, and meets the saved state on its way.
    w.trigger("menuredo");
    QCOMPARE(w.text(2)->text(), QStringLiteral("1700.0"));
    w.trigger("menuredo");
    QCOMPARE(w.window->currentcarnr(), 2);
    QVERIFY(w.abs()->isChecked());
    w.trigger("menuredo");
    QCOMPARE(w.text(31)->text(), QStringLiteral("401"));
    QVERIFY(!w.window->isWindowModified());
    w.trigger("menuredo");
    QCOMPARE(w.window->currentcarnr(), 3);
    QCOMPARE(w.combo(13)->text(), QStringLiteral("4"));
    // Steps never reach the file by themselves; Save writes what is shown.
    QVERIFY(w.read(path) != before);
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList());
    QCOMPARE(w.data.cell(3, 13), "4");
    QCOMPARE(w.data.cell(1, 2), "1700.0");
    QCOMPARE(w.data.cell(2, 31), "401");
}

// Typing into one box is one step.
void tst_undo::typing() {
    editorwindow w;
    w.openbytes(threecars);
    QApplication::setActiveWindow(w.window.get());
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    w.text(3)->setFocus();
    w.text(3)->selectAll();
    QTest::keyClicks(w.text(3), QStringLiteral("4.75"));
    QTest::keyClicks(w.text(4), QStringLiteral("1"));
    QCOMPARE(w.window->undostack()->count(), 2);
    // The window's key, also inside a text box, undoes the window's steps.
    w.text(3)->setFocus();
    QTest::keySequence(w.text(3), QKeySequence::Undo);
    QCOMPARE(w.text(4)->text(), QStringLiteral("5.0"));
    QTest::keySequence(w.text(3), QKeySequence::Undo);
    QCOMPARE(w.text(3)->text(), QStringLiteral("2.2"));
    QVERIFY(!w.window->isWindowModified());
    QTest::keySequence(w.text(3), QKeySequence::Redo);
    QCOMPARE(w.text(3)->text(), QStringLiteral("4.75"));
}

// Open empties the stack.
void tst_undo::afteropen() {
    editorwindow w;
    w.openbytes(threecars);
    QTest::keyClicks(w.text(3), QStringLiteral("1"));
    w.trigger("menusave");
    QCOMPARE(w.window->undostack()->count(), 1);
    w.open(w.window->filepath());
    QCOMPARE(w.window->undostack()->count(), 0);
    QVERIFY(!item(w, "menuundo")->isEnabled());
    QVERIFY(!w.window->isWindowModified());
}

QTEST_MAIN(tst_undo)
#include "tst_undo.moc"
