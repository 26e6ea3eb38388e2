// The comparison and the findings with the keyboard and a screen reader alone: a conflict's
// choice by keys, the focus on the list after a take, access keys and names of every control,
// and the findings' cells heard with their column.
#include "compare/comparefixture.h"

#include "editor/check/checkwindow.h"
#include "toolkit/accessible.h"

#include <QAccessible>
#include <QTableView>

class tst_comparekeys : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void choicebykeys_data();
    void choicebykeys();
    void focusafteratake();
    void names();
    void findingnames();
};

void tst_comparekeys::cleanup() {
    fixture::closeall();
}

void tst_comparekeys::choicebykeys_data() {
    QTest::addColumn<int>("opener");
    QTest::addColumn<int>("pick");
    QTest::addColumn<QString>("weight"); // ADMIRAL's after the pick
    QTest::newRow("F2, left keeps hier") << int(Qt::Key_F2) << int(Qt::Key_Left) << "01700.0";
    QTest::newRow("Space, right takes dort") << int(Qt::Key_Space) << int(Qt::Key_Right) << "01800.0";
    QTest::newRow("Space, down: the first, hier") << int(Qt::Key_Space) << int(Qt::Key_Down) << "01700.0";
}

// The conflict's choice opens on its row by F2 or Space, named as its conflict, and takes a
// choice from the arrows at once; the focus is back on the list.
void tst_comparekeys::choicebykeys() {
    QFETCH(int, opener);
    QFETCH(int, pick);
    QFETCH(QString, weight);
    comparing w;
    w.open(w.cars);
    editor::comparewindow* c = w.compare(w.bikes);
    QVERIFY(c->setbase(w.base));
    QApplication::setActiveWindow(c);
    QVERIFY(QTest::qWaitForWindowActive(c));
    QTRY_COMPARE(QApplication::focusWidget(), c->list());
    c->list()->setCurrentIndex(c->list()->model()->index(0, 0));
    QCOMPARE(w.rows(c).first(), QStringLiteral("ADMIRAL|Gewicht|01700.0|01800.0|01650.0|Konflikt"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(opener));
    QComboBox* box = nullptr;
    QTRY_VERIFY((box = c->list()->viewport()->findChild<QComboBox*>(QStringLiteral("choice"))));
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name),
             QStringLiteral("Stand: ADMIRAL, Gewicht"));
    QTest::keyClick(box, Qt::Key(pick));
    QTRY_VERIFY(!c->list()->viewport()->findChild<QComboBox*>(QStringLiteral("choice")));
    QCOMPARE(w.cell(1, 2), weight);
    if (weight == QLatin1String("01700.0"))
        QTRY_COMPARE(w.rows(c).first(),
                     QStringLiteral("ADMIRAL|Gewicht|01700.0|01800.0|01650.0|Konflikt: hier"));
    QTRY_COMPARE(QApplication::focusWidget(), c->list());
}

// "Übernehmen" by its access key leaves the focus on the list, not on "Alle übernehmen", where a
// second Enter would take everything.
void tst_comparekeys::focusafteratake() {
    comparing w;
    w.open(w.base);
    editor::comparewindow* c = w.compare(w.cars);
    QApplication::setActiveWindow(c);
    QVERIFY(QTest::qWaitForWindowActive(c));
    w.click(c, QStringLiteral("TAXI|Antriebsräder"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Udiaeresis, Qt::AltModifier);
    QTRY_COMPARE(w.cell(2, 16), QStringLiteral("4"));
    QTRY_COMPARE(QApplication::focusWidget(), c->list());
    QVERIFY(c->list()->currentIndex().isValid());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.rows(c).size(), 4);
}

// Every button has an access key, no two the same; every cell of the list is named, those of
// the columns a comparison without a base hides too; a changed selection is said.
void tst_comparekeys::names() {
    comparing w;
    w.open(w.base);
    editor::comparewindow* c = w.compare(w.cars);
    QSet<QChar> keys;
    for (QPushButton* b : c->findChildren<QPushButton*>()) {
        const auto amp = b->text().indexOf(QLatin1Char('&'));
        QVERIFY2(amp >= 0, qPrintable(b->text()));
        keys.insert(b->text().at(amp + 1).toLower());
    }
    QCOMPARE(keys.size(), c->findChildren<QPushButton*>().size());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(c->list());
    QAccessibleTableInterface* table = list->tableInterface();
    QVERIFY(table);
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            QVERIFY2(!table->cellAt(row, column)->text(QAccessible::Name).isEmpty(),
                     qPrintable(QStringLiteral("%1, %2").arg(row).arg(column)));
    QCOMPARE(table->cellAt(0, 2)->text(QAccessible::Name), QStringLiteral("Hier: 01650.0"));
    QCOMPARE(table->cellAt(0, 4)->text(QAccessible::Name), QStringLiteral("Gemeinsamer Stand"));

    QApplication::setActiveWindow(c);
    QVERIFY(QTest::qWaitForWindowActive(c));
    w.click(c, QStringLiteral("ADMIRAL|Gewicht"));
    QTest::keyClick(c->list(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(toolkit::announced(c), QStringLiteral("2 von 5 ausgewählt"));
}

// Each finding's cell is heard with its column; the summary labels the list and describes it.
void tst_comparekeys::findingnames() {
    comparing w;
    w.openbytes(fixture::lines({fixture::vehicle("BIKE", {{4, "1.5"}})}));
    w.trigger("menucheck");
    auto* window = w.named<editor::checkwindow>(QStringLiteral("checkwindow"));
    auto* view = window->findChild<QTableView*>(QStringLiteral("checklist"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = list->tableInterface();
    QVERIFY(table->rowCount() > 0);
    QVERIFY(table->cellAt(0, editor::findingmodel::field)
                ->text(QAccessible::Name)
                .startsWith(QStringLiteral("Feld")));
    QCOMPARE(table->cellAt(0, editor::findingmodel::line)->text(QAccessible::Name).left(7),
             QStringLiteral("Zeile: "));
    auto* summary = window->findChild<QLabel*>(QStringLiteral("checksummary"));
    QCOMPARE(summary->buddy(), view);
    QCOMPARE(list->text(QAccessible::Description), summary->text());
    // With nothing found, "Keine Befunde." is the list's description.
    w.openbytes(fixture::lines({fixture::vehicle("ADMIRAL"), ";the end"}));
    window->refresh();
    QCOMPARE(summary->text(), QStringLiteral("Keine Befunde."));
    QCOMPARE(list->text(QAccessible::Description), QStringLiteral("Keine Befunde."));
}

QTEST_MAIN(tst_comparekeys)
#include "tst_comparekeys.moc"
