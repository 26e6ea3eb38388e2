// The table of every vehicle with the keyboard and a screen reader alone: the order by keys and
// by the column's menu, the cell heard again with its new value after Enter, the range in the
// cell's box and the names of the filter's controls.
#include "editor/table/vehicletable.h"
#include "tablefixture.h"
#include "toolkit/accessible.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using fixture::lines;
using fixture::tableeditor;
using fixture::vehicle;

namespace {

// Masses 1650.0, 0500.0, 900.0, 2000.0.
const std::string sample = lines({
    vehicle("ADMIRAL"),
    vehicle("BIKE", {{2, "0500.0"}}),
    vehicle("KESTREL", {{2, "900.0"}, {11, "0.5"}}),
    vehicle("BANSHEE", {{2, "2000.0"}}),
});

} // namespace

class tst_tablekeys : public QObject {
    Q_OBJECT

    fixture::ownsettings settings;

private slots:
    void init() { fixture::forgettable(); }
    void sortkeys();
    void sortmenu();
    void enterspeaks();
    void names();
};

// Ctrl+Shift+Up and Down sort by the current column, and say so; the current vehicle stays.
void tst_tablekeys::sortkeys() {
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    w.click(3, 2);
    w.key(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.order(), (QList<int>{2, 3, 1, 4}));
    QCOMPARE(toolkit::announced(w.table), QStringLiteral("Sortiert nach Gewicht, aufsteigend"));
    w.key(Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.order(), (QList<int>{4, 1, 3, 2}));
    QCOMPARE(w.table->view()->currentIndex(), w.at(3, 2));
    QCOMPARE(w.table->view()->horizontalHeader()->sortIndicatorSection(), editor::tablecolumn(2));
}

// Shift+F10 opens the current column's menu; its access keys sort, and bring back the file's order.
void tst_tablekeys::sortmenu() {
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    w.click(1, 2);
    w.key(Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QCOMPARE(menu->objectName(), QStringLiteral("tablemenu"));
    // Opened from the keyboard on its first item, which a reader hears as it gets the focus.
    QTRY_COMPARE(menu->activeAction(), menu->actions().value(0));
    QStringList captions;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            captions << a->text();
    QCOMPARE(captions, QString::fromUtf8("&Kopieren|&Einfügen|&Aufsteigend nach „Gewicht“ sortieren|"
                                         "A&bsteigend nach „Gewicht“ sortieren|&Reihenfolge der Datei")
                           .split(QLatin1Char('|')));
    QTest::keyClick(menu, Qt::Key_B);
    QTRY_COMPARE(w.order(), (QList<int>{4, 1, 3, 2}));
    // The menu key, as a context menu asked by the keyboard.
    QContextMenuEvent bykey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            w.view->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.view->viewport(), &bykey);
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QTRY_COMPARE(menu->activeAction(), menu->actions().value(0));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // A right click opens it as menus open by the mouse, on no item.
    QContextMenuEvent byclick(QContextMenuEvent::Mouse, QPoint(5, 5),
                              w.view->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w.view->viewport(), &byclick);
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
    QCOMPARE(menu->activeAction(), nullptr);
    QTest::keyClick(menu, Qt::Key_R);
    QTRY_COMPARE(w.order(), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(toolkit::announced(w.table), QStringLiteral("Reihenfolge der Datei"));
}

// After Enter the focus is on the cell again, named with its new value; the cell's box says
// its range.
void tst_tablekeys::enterspeaks() {
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    w.click(3, 11);
    QTest::keyClick(w.view, Qt::Key_F2);
    QTRY_VERIFY(QApplication::focusWidget() != w.view);
    QCOMPARE(QApplication::focusWidget()->accessibleDescription(), QStringLiteral("[0.0 - 1.0]"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0.7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), w.view);
    // What a reader hears with the focus event the window sends over the bus.
    QCOMPARE(w.view->currentIndex(), w.at(3, 11));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(w.view);
    QCOMPARE(table->tableInterface()->cellAt(2, 10)->text(QAccessible::Name),
             QStringLiteral("Verlust, KESTREL: 0.7"));
}

// The filter's clear button and the class box are named by what they are, not by a value.
void tst_tablekeys::names() {
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    auto* filter = w.table->findChild<QLineEdit*>(QStringLiteral("tablefilter"));
    filter->setText(QStringLiteral("A"));
    QToolButton* clear = filter->findChild<QToolButton*>();
    QVERIFY(clear);
    QCOMPARE(QAccessible::queryAccessibleInterface(clear)->text(QAccessible::Name),
             QStringLiteral("Filter leeren"));
    auto* classes = w.table->findChild<QComboBox*>(QStringLiteral("tableclass"));
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(classes);
    QCOMPARE(box->text(QAccessible::Name), QStringLiteral("Klasse"));
    QCOMPARE(box->text(QAccessible::Value), QStringLiteral("Alle Klassen"));
    QCOMPARE(QAccessible::queryAccessibleInterface(filter)->text(QAccessible::Name),
             QStringLiteral("Fahrzeug enthält:"));
}

QTEST_MAIN(tst_tablekeys)
#include "tst_tablekeys.moc"
