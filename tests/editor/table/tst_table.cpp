// The table of every vehicle through the real windows: what it shows, edits from either side and
// from undo, sorting and the filter, namesakes, range marks and the settings it keeps.
#include "editor/table/vehicletable.h"
#include "tablefixture.h"

#include "tests/support/texts.h"
#include "toolkit/accessible.h"
#include "toolkit/ranges.h"

#include <QAccessible>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QUndoStack>

using fixture::lines;
using fixture::tabbed;
using fixture::tableeditor;
using fixture::vehicle;

namespace {

// Rows 1 to 6; a tab behind some identifiers, a lower-case code, a leading zero, a namesake.
const std::string sample = lines({
    "; every vehicle",
    tabbed("ADMIRAL"),
    vehicle("BIKE", {{2, "0500.0"}, {31, "1"}}),
    vehicle("ADMIRAL", {{16, "r"}}),
    tabbed("KESTREL", {{2, "900.0"}, {11, "1.5"}}),
    "% a marker line",
    vehicle("Bagger"),
    vehicle("BANSHEE", {{2, "2000.0"}, {20, "1"}}),
});

QByteArray line(const std::string& text) {
    return QByteArray::fromStdString(text + "\r\n");
}

// A line's fields, however the writer spaces them.
QList<QByteArray> fields(const QByteArray& line) {
    return line.simplified().split(' ');
}

} // namespace

class tst_table : public QObject {
    Q_OBJECT

    fixture::ownsettings settings;

private slots:
    void init() { fixture::forgettable(); }
    void shows();
    void shortcut();
    void celledits();
    void formandundo();
    void sorting_data();
    void sorting();
    void filter();
    void namesake();
    void marks();
    void kept();
};

void tst_table::shows() {
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    QVERIFY(w.table->isWindow() && !w.table->isModal());
    QCOMPARE(w.rows()->rowCount(), 6);
    QAbstractItemModel* model = w.view->model();
    QCOMPARE(model->columnCount(), 33);
    const QStringList heads = texts({"Fahrzeug", "Gewicht", "X (Maße)"});
    for (int c = 0; c < heads.size(); ++c)
        QCOMPARE(model->headerData(c, Qt::Horizontal).toString(), heads[c]);
    QCOMPARE(model->headerData(18, Qt::Horizontal).toString(), QStringLiteral("Neigung (Bremsen)"));
    QCOMPARE(model->headerData(30, Qt::Horizontal).toString(), QStringLiteral("Eigenschaften"));
    QCOMPARE(model->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
             QStringLiteral("[1.0 - 50000.0]"));
    // Codes as their words, an unknown one as it stands, ABS as a check box, the flags as text.
    QCOMPARE(w.shown(1, 16), QStringLiteral("Hinten"));
    QCOMPARE(w.shown(3, 16), QStringLiteral("r"));
    QCOMPARE(w.shown(1, 17), QStringLiteral("Benzin"));
    QCOMPARE(w.shown(2, 2), QStringLiteral("0500.0"));
    QCOMPARE(w.at(6, 20).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(w.at(1, 20).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(w.shown(2, 31), QStringLiteral("1"));
    // The vehicle the form shows is the current row.
    QCOMPARE(w.rows()->rowof(w.view->currentIndex()), 1);

    // What a screen reader hears: the headers name the columns, a cell says where it stands.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w.view);
    QVERIFY(iface && iface->tableInterface());
    QCOMPARE(iface->tableInterface()->columnDescription(1), QStringLiteral("Gewicht"));
    QAccessibleInterface* cell = iface->tableInterface()->cellAt(0, 1);
    QVERIFY(cell);
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Gewicht, ADMIRAL: 1650.0"));

    // Another file read: the table shows its vehicles.
    w.openbytes(lines({vehicle("SOLO"), tabbed("DUO")}));
    QCOMPARE(w.order(), (QList<int>{1, 2}));
    QCOMPARE(w.shown(2, 1), QStringLiteral("DUO"));
    QCOMPARE(w.rows()->rowof(w.view->currentIndex()), 0);
    // Closed with the editor window.
    w.window->close();
    QTRY_VERIFY(!w.table->isVisible());
}

// Ctrl+T, wherever the focus is in the editor, opens the table.
void tst_table::shortcut() {
    tableeditor w;
    w.openbytes(sample);
    w.activate();
    w.text(2)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.text(2)));
    QTest::keySequence(QApplication::focusWidget(), QKeySequence(Qt::CTRL | Qt::Key_T));
    auto* table = w.named<editor::tablewindow>(QStringLiteral("tablewindow"));
    QVERIFY(table);
    QTRY_VERIFY(table->isVisible());
}

void tst_table::celledits() {
    tableeditor w;
    const QString path = w.openbytes(sample);
    w.opentable();
    w.edit(1, 2, QStringLiteral("1700.0"));
    QCOMPARE(w.data.cell(1, 2), "1700.0");
    QCOMPARE(w.window->currentcarnr(), 1);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1700.0"));
    QCOMPARE(w.named<QAction>(QStringLiteral("menuundo"))->text(),
             QStringLiteral("&Rückgängig: Gewicht von ADMIRAL"));
    QVERIFY(w.window->isWindowModified() && w.table->isWindowModified());

    // The form's checks: a code box takes its words, the flags text its typing limit, every box
    // only what the file's code page holds.
    w.edit(1, 16, QStringLiteral("Allrad"));
    QCOMPARE(w.data.cell(1, 16), "4");
    QCOMPARE(w.combo(16)->text(), QStringLiteral("Allrad"));
    w.edit(2, 31, QStringLiteral("123456789"));
    QCOMPARE(w.data.cell(2, 31), "1234567");
    w.edit(2, 2, QStringLiteral("5Ω00.0"));
    QCOMPARE(w.data.cell(2, 2), "500.0");
    // Space on ABS turns its box, as a click on it does.
    w.click(6, 20);
    w.key(Qt::Key_Space, {});
    QCOMPARE(w.data.cell(6, 20), "0");
    QCOMPARE(w.window->currentcarnr(), 6);
    QVERIFY(!w.abs()->isChecked());
    QCOMPARE(w.window->undostack()->count(), 5);
    // Undo and redo in the table walk the editor's steps.
    w.key(Qt::Key_Z);
    QCOMPARE(w.data.cell(6, 20), "1");
    w.key(Qt::Key_Z);
    QCOMPARE(w.data.cell(2, 2), "0500.0");
    w.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    w.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.data.cell(6, 20), "0");

    w.trigger("menusave");
    QVERIFY(w.messages.texts().isEmpty());
    const QList<QByteArray> saved = w.read(path).split('\n');
    QCOMPARE(fields(saved[1]), fields(line(vehicle("ADMIRAL", {{2, "1700.0"}, {16, "4"}}))));
    QCOMPARE(fields(saved[2]), fields(line(vehicle("BIKE", {{2, "500.0"}, {31, "1234567"}}))));
    // What was not edited stays byte for byte.
    QCOMPARE(saved[4] + '\n', line(tabbed("KESTREL", {{2, "900.0"}, {11, "1.5"}})));
    QCOMPARE(saved[5], QByteArray("% a marker line\r"));
    QVERIFY(!w.table->isWindowModified());

    // A value out of its range goes in with its mark, as the form takes it.
    w.edit(1, 3, QStringLiteral("99"));
    QCOMPARE(w.data.cell(1, 3), "99");
}

void tst_table::formandundo() {
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    w.retype(w.text(2), QStringLiteral("1200.0"));
    QCOMPARE(w.shown(1, 2), QStringLiteral("1200.0"));
    w.trigger("menuundo");
    QCOMPARE(w.shown(1, 2), QStringLiteral("1650.0"));
    // An undo of another vehicle's edit shows that vehicle in both.
    w.choose(QStringLiteral("KESTREL"));
    QCOMPARE(w.rows()->rowof(w.view->currentIndex()), 4);
    w.retype(w.text(3), QStringLiteral("2.9"));
    w.choose(QStringLiteral("BIKE"));
    QCOMPARE(w.rows()->rowof(w.view->currentIndex()), 2);
    w.trigger("menuundo");
    QCOMPARE(w.shown(4, 3), QStringLiteral("2.2"));
    QCOMPARE(w.rows()->rowof(w.view->currentIndex()), 4);
    w.trigger("menuredo");
    QCOMPARE(w.shown(4, 3), QStringLiteral("2.9"));

    // A row chosen in the table shows its vehicle in the form and the list.
    w.click(2, 5);
    QCOMPARE(w.window->currentcarnr(), 2);
    QCOMPARE(w.text(2)->text(), QStringLiteral("0500.0"));
    QCOMPARE(w.cardropdown()->text(), QStringLiteral("BIKE"));
}

void tst_table::sorting_data() {
    QTest::addColumn<QList<int>>("clicks"); // on the headers of these columns, in turn
    QTest::addColumn<QList<int>>("order");
    // Masses 1650.0, 0500.0, 1650.0, 900.0, 1650.0, 2000.0: by value, equals in the file's order.
    QTest::newRow("numbers ascending") << QList<int>{2} << QList<int>{2, 4, 1, 3, 5, 6};
    QTest::newRow("numbers descending") << QList<int>{2, 2} << QList<int>{6, 1, 3, 5, 4, 2};
    QTest::newRow("third click: the file's order") << QList<int>{2, 2, 2} << QList<int>{1, 2, 3, 4, 5, 6};
    // "Bagger" before "BANSHEE": case does not count.
    QTest::newRow("texts ascending") << QList<int>{1} << QList<int>{1, 3, 5, 6, 2, 4};
    QTest::newRow("texts descending") << QList<int>{1, 1} << QList<int>{4, 2, 6, 5, 1, 3};
    // Equals keep the file's order, not the one of the sort before.
    QTest::newRow("after another sort") << QList<int>{1, 1, 2} << QList<int>{2, 4, 1, 3, 5, 6};
    // Hinten for five, the unknown "r" after it.
    QTest::newRow("codes by their words") << QList<int>{16} << QList<int>{1, 2, 4, 5, 6, 3};
}

void tst_table::sorting() {
    QFETCH(QList<int>, clicks);
    QFETCH(QList<int>, order);
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    for (int column : clicks)
        w.clickheader(column);
    QCOMPARE(w.order(), order);
}

void tst_table::filter() {
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    w.activatetable();
    auto* text = w.table->findChild<QLineEdit*>(QStringLiteral("tablefilter"));
    auto* classes = w.table->findChild<QComboBox*>(QStringLiteral("tableclass"));
    text->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), text);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("aDm"));
    QCOMPARE(w.order(), (QList<int>{1, 3}));
    w.key(Qt::Key_A);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b"));
    QCOMPARE(w.order(), (QList<int>{2, 5, 6}));
    // The form stays on the vehicle it shows, which no row stands for now.
    QCOMPARE(w.window->currentcarnr(), 1);
    QVERIFY(!w.view->currentIndex().isValid());
    // The class choice, all classes first: Autos, then Zweiräder.
    classes->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), classes);
    w.key(Qt::Key_Down, {});
    QCOMPARE(w.order(), (QList<int>{5, 6}));
    w.key(Qt::Key_Down, {});
    QCOMPARE(classes->currentText(), QStringLiteral("Zweiräder"));
    QCOMPARE(w.order(), QList<int>{2});
    // A vehicle the filter hides is still shown in the form when chosen there.
    w.choose(QStringLiteral("KESTREL"));
    QCOMPARE(w.window->currentcarnr(), 4);
    QCOMPARE(w.order(), QList<int>{2});
    // Back to every class: the row of the vehicle shown is current again.
    classes->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), classes);
    w.key(Qt::Key_Home, {});
    QCOMPARE(w.order(), (QList<int>{2, 5, 6}));
    text->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), text);
    w.key(Qt::Key_A);
    w.key(Qt::Key_Delete, {});
    QCOMPARE(w.rows()->rowof(w.view->currentIndex()), 4);
}

void tst_table::namesake() {
    tableeditor w;
    const QString path = w.openbytes(sample);
    w.opentable();
    w.edit(3, 2, QStringLiteral("1750.0"));
    QCOMPARE(w.window->currentcarnr(), 3);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1750.0"));
    QCOMPARE(w.data.cell(1, 2), "1650.0");
    w.trigger("menusave");
    const QList<QByteArray> saved = w.read(path).split('\n');
    QCOMPARE(saved[1] + '\n', line(tabbed("ADMIRAL")));
    QCOMPARE(fields(saved[3]), fields(line(vehicle("ADMIRAL", {{2, "1750.0"}, {16, "r"}}))));
    // Choosing the first namesake in the list goes to the first row, not the edited one; the plain
    // identifier leads to the line the game reads.
    w.choose(QStringLiteral("ADMIRAL (Zeile 2, vom Spiel überschrieben)"));
    QCOMPARE(w.rows()->rowof(w.view->currentIndex()), 1);
    w.choose(QStringLiteral("ADMIRAL"));
    QCOMPARE(w.rows()->rowof(w.view->currentIndex()), 3);
}

void tst_table::marks() {
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    const QString outside = QStringLiteral("Außerhalb des Bereichs");
    QCOMPARE(w.shown(4, 11, editor::vehicletable::markrole), outside);
    QCOMPARE(w.shown(4, 11, Qt::ToolTipRole), QStringLiteral("[0.0 - 1.0]\n") + outside);
    QCOMPARE(w.shown(1, 11, editor::vehicletable::markrole), QString());
    QCOMPARE(w.shown(1, 11, Qt::ToolTipRole), QStringLiteral("[0.0 - 1.0]"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w.view);
    QCOMPARE(iface->tableInterface()->cellAt(3, 10)->text(QAccessible::Description),
             QStringLiteral("[0.0 - 1.0]\n") + outside);

    // Drawn as the form's box draws it: its filled corner, and dashes just inside its left edge.
    const auto framed = [&](int row, int column) {
        w.view->scrollTo(w.at(row, column));
        const QRect rect = w.view->visualRect(w.at(row, column));
        const QImage image = w.view->viewport()->grab().toImage();
        const QColor mark = toolkit::markcolour(w.view->palette());
        int dashes = 0;
        for (int y = rect.top() + 3; y < rect.bottom() - 2; ++y)
            dashes += image.pixelColor(rect.left() + 2, y) == mark;
        return dashes >= (rect.height() - 6) / 3 &&
               image.pixelColor(rect.right() - 1, rect.top() + 1) == mark;
    };
    QVERIFY(framed(4, 11));
    QVERIFY(!framed(1, 11));

    // Acceleration has no range; traction bias does, and "x" is no number to atof.
    w.edit(1, 15, QStringLiteral("99.0"));
    QCOMPARE(w.shown(1, 15, editor::vehicletable::markrole), QString());
    w.edit(1, 12, QStringLiteral("x"));
    QCOMPARE(w.shown(1, 12, editor::vehicletable::markrole), QStringLiteral("Keine Zahl"));
    // Typed into the cell's box, the mark is said with the cell's name.
    QCOMPARE(toolkit::announced(w.table), QStringLiteral("Neigung (Traktion), ADMIRAL: Keine Zahl"));
    // A value brought into range in the form loses its mark in the table.
    w.choose(QStringLiteral("KESTREL"));
    w.retype(w.text(11), QStringLiteral("0.5"));
    QCOMPARE(w.shown(4, 11, editor::vehicletable::markrole), QString());
    QVERIFY(!framed(4, 11));
}

void tst_table::kept() {
    {
        tableeditor w;
        w.openbytes(sample);
        w.opentable();
        w.table->resize(640, 300);
        w.view->horizontalHeader()->resizeSection(1, 150);
        w.clickheader(2);
        w.clickheader(2);
        w.window->close();
    }
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    QCOMPARE(w.table->size(), QSize(640, 300));
    QCOMPARE(w.view->horizontalHeader()->sectionSize(1), 150);
    QCOMPARE(w.view->horizontalHeader()->sortIndicatorSection(), 1);
    QCOMPARE(w.view->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(w.order(), (QList<int>{6, 1, 3, 5, 4, 2}));
}

QTEST_MAIN(tst_table)
#include "tst_table.moc"
