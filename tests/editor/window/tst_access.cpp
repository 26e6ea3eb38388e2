// The window as screen readers and the keyboard alone reach it: names unique in each window,
// what the text boxes and the flags say, the arrow keys in the flag grid, the questions' access
// keys and the info windows as dialogs.
#include "fixture.h"

#include "editor/check/checkwords.h"
#include "editor/words/messages.h"
#include "infowindows/infowindows.h"
#include "toolkit/accessible.h"

#include <QAccessible>
#include <QDateTime>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

using fixture::editorwindow;
using fixture::lines;
using fixture::vehicle;

namespace {

bool labelledby(QAccessibleInterface* iface, QObject* by) {
    for (const auto& r : iface->relations(QAccessible::Label))
        if (r.first->object() == by)
            return true;
    return false;
}

// The names of the controls that take the focus, as a screen reader gets them.
QStringList focusablenames(QWidget* window) {
    QStringList names;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && w->focusPolicy() & Qt::TabFocus && !w->focusProxy() &&
            !qobject_cast<QComboBox*>(w->parentWidget()))
            names << QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    return names;
}

} // namespace

class tst_access : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void uniquenames();
    void textboxes();
    void outofrange();
    void announcements();
    void flagdescriptions();
    void flagarrows_data();
    void flagarrows();
    void questionkeys_data();
    void questionkeys();
    void infowindows();
};

void tst_access::cleanup() {
    fixture::closeall();
}

// No two focusable controls of a window share a name, and none is without one.
void tst_access::uniquenames() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL")}));
    const QStringList names = focusablenames(w.window.get());
    QVERIFY(names.size() > 60);
    QVERIFY2(!names.contains(QString()), qPrintable(names.join(QLatin1Char('|'))));
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
    for (const char* name :
         {"Neigung (Bremsen)", "Neigung (Traktion)", "Neigung (Aufhängung)", "X (Maße)", "Z (Schwerpunkt)"})
        QVERIFY2(names.contains(QString::fromUtf8(name)), name);
}

// A text box is labelled by its label and its frame, which is its group, and the label labels
// it; the whole value
// is the line at the caret wherever it stands, and the text field of a combo box is named as
// the box.
void tst_access::textboxes() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{26, "26000"}})}));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(w.text(26));
    QCOMPARE(box->role(), QAccessible::EditableText);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Geldwert"));
    QVERIFY(labelledby(box, w.named<QLabel>(QStringLiteral("Label11"))));
    QVERIFY(labelledby(box, w.named<QWidget>(QStringLiteral("Frame1"))));
    QAccessibleInterface* label =
        QAccessible::queryAccessibleInterface(w.named<QLabel>(QStringLiteral("Label11")));
    QCOMPARE(label->relations(QAccessible::Labelled).value(0).first, box);
    // The frame is its group: its parent, which lists it, and no longer the window's client area.
    QAccessibleInterface* frame =
        QAccessible::queryAccessibleInterface(w.named<QWidget>(QStringLiteral("Frame1")));
    QCOMPARE(frame->role(), QAccessible::Grouping);
    QCOMPARE(frame->text(QAccessible::Name), QStringLiteral("Verschiedenes"));
    QCOMPARE(box->parent(), frame);
    QCOMPARE(frame->child(frame->indexOfChild(box)), box);
    QCOMPARE(
        QAccessible::queryAccessibleInterface(w.named<QWidget>(QStringLiteral("client")))->indexOfChild(box),
        -1);

    QAccessibleTextInterface* text = box->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 5);
    for (int offset : {0, 3, 5}) {
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end),
                 QStringLiteral("26000"));
        QCOMPARE(start, 0);
        QCOMPARE(end, 5);
    }
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("26000"));

    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(w.combo(16)->lineEdit());
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Antriebsräder"));
    QVERIFY(labelledby(field, w.named<QLabel>(QStringLiteral("Label4"))));
    // The open list is the combo box's first child.
    QCOMPARE(QAccessible::queryAccessibleInterface(w.combo(16))->child(0)->object(), w.combo(16)->view());
}

// Typing a value out of range announces it at once; a value set by the program does not.
void tst_access::outofrange() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{11, "0.5"}})}));
    w.text(11)->setText(QStringLiteral("7"));
    QCOMPARE(toolkit::announced(w.window.get()), QString());
    w.retype(w.text(11), QStringLiteral("0.3"));
    QCOMPARE(toolkit::announced(w.window.get()), QString());
    w.retype(w.text(11), QStringLiteral("2"));
    QCOMPARE(toolkit::announced(w.window.get()), QStringLiteral("Verlust: Außerhalb des Bereichs"));
}

// A reader hears the vehicle chosen, a Save and each step undone or redone, with its name.
void tst_access::announcements() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL"), vehicle("KESTREL")}));
    w.retype(w.cardropdown(), QStringLiteral("KESTREL"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(toolkit::announced(w.window.get()), QStringLiteral("Fahrzeug KESTREL"));
    w.retype(w.text(2), QStringLiteral("1700.0"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(toolkit::announced(w.window.get()), QStringLiteral("handling.cfg gespeichert."));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(toolkit::announced(w.window.get()), QStringLiteral("Rückgängig: Gewicht von KESTREL"));
    w.trigger("menuredo");
    QCOMPARE(toolkit::announced(w.window.get()), QStringLiteral("Wiederholen: Gewicht von KESTREL"));
    // The announcer is a notification, named by its words, as Orca reads one that shows.
    auto* line = w.window->findChild<QWidget*>(QStringLiteral("announcer"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(line);
    QCOMPARE(iface->role(), QAccessible::Notification);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Wiederholen: Gewicht von KESTREL"));
}

// Each flag says what it does, not only where it stands.
void tst_access::flagdescriptions() {
    editorwindow w;
    QStringList descriptions;
    for (int k = 1; k <= 28; ++k) {
        const QString d = QAccessible::queryAccessibleInterface(w.flag(k))->text(QAccessible::Description);
        QVERIFY2(!d.isEmpty() && d != QStringLiteral("Eigenschaften"), qPrintable(w.flag(k)->text()));
        descriptions << d;
    }
    QCOMPARE(QSet<QString>(descriptions.begin(), descriptions.end()).size(), 28);
    QCOMPARE(w.flag(20)->accessibleDescription(), w.flag(20)->toolTip());
}

void tst_access::flagarrows_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("down a column") << 1 << int(Qt::Key_Down) << 2;
    QTest::newRow("up a column") << 9 << int(Qt::Key_Up) << 8;
    QTest::newRow("right across") << 3 << int(Qt::Key_Right) << 10;
    QTest::newRow("left across") << 24 << int(Qt::Key_Left) << 17;
    QTest::newRow("the bottom stays") << 7 << int(Qt::Key_Down) << 7;
    QTest::newRow("the top stays") << 15 << int(Qt::Key_Up) << 15;
    QTest::newRow("the right edge stays") << 22 << int(Qt::Key_Right) << 22;
}

// The arrows move within the grid of flags and toggle nothing.
void tst_access::flagarrows() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL")}));
    w.activate();
    w.flag(from)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w.flag(from));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(QApplication::focusWidget(), w.flag(to));
    QCOMPARE(w.checkedflags(), QList<int>{});
    QVERIFY(!w.window->isWindowModified());
}

void tst_access::questionkeys_data() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("answer");
    const auto add = [](const char* name, const char* which, Qt::Key key, Qt::KeyboardModifiers modifiers,
                        int answer) {
        QTest::newRow(name) << QString::fromLatin1(which) << int(key) << int(modifiers) << answer;
    };
    add("Alt+S saves", "save", Qt::Key_S, Qt::AltModifier, 0);
    add("Alt+V discards", "save", Qt::Key_V, Qt::AltModifier, 1);
    add("Escape cancels", "save", Qt::Key_Escape, {}, 2);
    add("Alt+Ü overwrites", "overwrite", Qt::Key_Udiaeresis, Qt::AltModifier, 0);
    add("Escape keeps the file", "overwrite", Qt::Key_Escape, {}, 1);
    add("Alt+W restores", "recovery", Qt::Key_W, Qt::AltModifier, 0);
    add("Alt+V drops the copy", "recovery", Qt::Key_V, Qt::AltModifier, 1);
    add("Alt+S asks later", "recovery", Qt::Key_S, Qt::AltModifier, 2);
    add("Escape asks later", "recovery", Qt::Key_Escape, {}, 2);
    add("Alt+S saves what the game cannot read", "checksave", Qt::Key_S, Qt::AltModifier, 0);
    add("Escape does not save it", "checksave", Qt::Key_Escape, {}, 1);
}

// The questions' buttons answer to their access keys, as the program builds the box.
void tst_access::questionkeys() {
    QFETCH(QString, which);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, answer);
    const QString name = QStringLiteral("handling.cfg");
    handling::finding found;
    found.line = 7;
    found.rule = handling::findingrule::longline;
    found.kind = handling::findingkind::error;
    found.vehicle = "ADMIRAL";
    found.count = 214;
    const editor::question q = which == QLatin1String("save")        ? editor::savequestion(name)
                               : which == QLatin1String("overwrite") ? editor::overwritequestion(name)
                               : which == QLatin1String("recovery")
                                   ? editor::recoveryquestion(name, QDateTime::currentDateTime())
                                   : editor::checksavequestion(name, found);
    const std::unique_ptr<QMessageBox> box = toolkit::questionbox(nullptr, q.text, q.buttons);
    box->show();
    QApplication::setActiveWindow(box.get());
    QVERIFY(QTest::qWaitForWindowActive(box.get()));
    QTest::keyClick(box.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // A button's access key clicks it a moment later, as the eye sees it pressed.
    QTRY_VERIFY(box->clickedButton());
    QCOMPARE(box->clickedButton()->property("quorvelbutton").toInt(), answer);
}

// About and the watercraft window are dialogs with names; the picture is named, and Tab
// reaches the watercraft text.
void tst_access::infowindows() {
    QWidget* about = infowindows::showabout();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(about);
    QCOMPARE(iface->role(), QAccessible::Dialog);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Über Quorvel"));
    QVERIFY(!about->findChild<QLabel*>(QStringLiteral("picIcon"))->accessibleName().isEmpty());

    QWidget* tip = infowindows::showboattip();
    iface = QAccessible::queryAccessibleInterface(tip);
    QCOMPARE(iface->role(), QAccessible::Dialog);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Wasserfahrzeug-Info"));
    QCOMPARE(tip->windowTitle(), QStringLiteral("Quorvel"));
    QVERIFY(QTest::qWaitForWindowActive(tip));
    auto* first = tip->findChild<QLabel*>(QStringLiteral("Label1(0)"));
    first->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tip->findChild<QLabel*>(QStringLiteral("Label1(14)")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!tip->isVisible());
}

QTEST_MAIN(tst_access)
#include "tst_access.moc"
