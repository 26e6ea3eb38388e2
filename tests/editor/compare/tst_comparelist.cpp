// The comparison's list places its rows by arithmetic: what a row shows, what a click or a key
// reaches, and the bar down stay right when the list is scrolled and rows come and go.
#include "editor/compare/comparelist.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

class tst_comparelist : public QObject {
    Q_OBJECT

private slots:
    void placesrows();
    void keys_data();
    void keys();
    void rowscomeandgo();
};

namespace {

constexpr int count = 3000;

// A list of count rows of three columns, "r<row>c<column>", shown in a window of its own.
struct shownlist {
    QStandardItemModel model{count, 3};
    editor::comparelist view{nullptr};
    shownlist() {
        for (int row = 0; row < count; ++row)
            for (int column = 0; column < 3; ++column)
                model.setItem(row, column, new QStandardItem(QStringLiteral("r%1c%2").arg(row).arg(column)));
        view.setModel(&model);
        view.setSelectionBehavior(QAbstractItemView::SelectRows);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.resize(400, 300);
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
    }
    QModelIndex at(int row, int column = 0) const { return model.index(row, column); }
};

} // namespace

void tst_comparelist::placesrows() {
    shownlist l;
    l.view.scrollTo(l.at(2500, 1));
    const QRect cell = l.view.visualRect(l.at(2500, 1));
    QVERIFY(l.view.viewport()->rect().contains(cell));
    QCOMPARE(l.view.indexAt(cell.center()), l.at(2500, 1));
    // A click there selects that row, whole.
    QTest::mouseClick(l.view.viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(l.view.currentIndex().row(), 2500);
    QCOMPARE(l.view.selectionModel()->selectedRows().size(), 1);
    QCOMPARE(l.view.selectionModel()->selectedRows().first().row(), 2500);
    // Shift and a click two rows further select the three.
    const QPoint further = l.view.visualRect(l.at(2502, 0)).center();
    QTest::mouseClick(l.view.viewport(), Qt::LeftButton, Qt::ShiftModifier, further);
    QCOMPARE(l.view.selectionModel()->selectedRows().size(), 3);
    // The row above the first shown is out of sight; a hidden column has no place.
    QVERIFY(!l.view.viewport()->rect().intersects(l.view.visualRect(l.at(l.view.indexAt({1, 1}).row() - 1))));
    l.view.setColumnHidden(2, true);
    QVERIFY(!l.view.visualRect(l.at(2500, 2)).isValid());
}

void tst_comparelist::keys_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to"); // -1: a page further, -2: a page back
    QTest::newRow("down") << 10 << int(Qt::Key_Down) << 11;
    QTest::newRow("up at the first") << 0 << int(Qt::Key_Up) << 0;
    QTest::newRow("down at the last") << count - 1 << int(Qt::Key_Down) << count - 1;
    QTest::newRow("page down") << 100 << int(Qt::Key_PageDown) << -1;
    QTest::newRow("page up") << 100 << int(Qt::Key_PageUp) << -2;
    QTest::newRow("end") << 5 << int(Qt::Key_End) << count - 1;
    QTest::newRow("home") << 2000 << int(Qt::Key_Home) << 0;
}

// The keys move the current row, and the row moved to is in sight.
void tst_comparelist::keys() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    shownlist l;
    l.view.setCurrentIndex(l.at(from));
    l.view.setFocus();
    const int page = l.view.viewport()->height() / l.view.verticalHeader()->defaultSectionSize();
    QTest::keyClick(&l.view, Qt::Key(key));
    const int expected = to == -1 ? from + page : to == -2 ? from - page : to;
    QCOMPARE(l.view.currentIndex().row(), expected);
    QVERIFY(l.view.viewport()->rect().contains(l.view.visualRect(l.view.currentIndex())));
}

// Rows that come or go behind those shown leave the shown ones in place; the bar down reaches
// the new last row, and rows that go from under the end bring the bar back.
void tst_comparelist::rowscomeandgo() {
    shownlist l;
    QScrollBar* bar = l.view.verticalScrollBar();
    const int most = bar->maximum();
    l.view.scrollTo(l.at(1000), QAbstractItemView::PositionAtTop);
    QCOMPARE(l.view.indexAt({1, 1}).row(), 1000);
    l.model.insertRow(2000, new QStandardItem(QStringLiteral("new")));
    QCOMPARE(bar->maximum(), most + 1);
    QCOMPARE(l.view.indexAt({1, 1}).row(), 1000);
    l.view.scrollToBottom();
    QCOMPARE(l.view.indexAt(l.view.visualRect(l.at(count)).center()), l.at(count));
    QVERIFY(l.view.viewport()->rect().contains(l.view.visualRect(l.at(count))));
    // Most rows go: the bar ends where the rows do, and the last one is still in sight.
    l.model.removeRows(10, count - 20);
    QCOMPARE(bar->maximum(),
             std::max(0, l.model.rowCount() -
                             l.view.viewport()->height() / l.view.verticalHeader()->defaultSectionSize()));
    QVERIFY(bar->value() <= bar->maximum());
    l.view.scrollTo(l.at(l.model.rowCount() - 1));
    QVERIFY(l.view.viewport()->rect().contains(l.view.visualRect(l.at(l.model.rowCount() - 1))));
}

QTEST_MAIN(tst_comparelist)
#include "tst_comparelist.moc"
