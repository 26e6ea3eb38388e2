// Copy and paste of tab-separated blocks in the table of every vehicle, as spreadsheets trade
// them: a paste is one undo step, and one that does not fit changes nothing.
#include "editor/document/document.h"
#include "editor/table/vehicletable.h"
#include "tablefixture.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QUndoStack>

using fixture::lines;
using fixture::tabbed;
using fixture::tableeditor;
using fixture::vehicle;

namespace {

const std::string sample = lines({
    "; four vehicles",
    tabbed("ADMIRAL"),
    vehicle("BIKE", {{2, "0500.0"}}),
    "! a marker",
    tabbed("KESTREL", {{2, "900.0"}, {16, "F"}}),
    vehicle("MOPED", {{2, "350.0"}}),
});

QString clipboard() {
    return QApplication::clipboard()->text();
}

// Every cell of the table, to tell that nothing changed.
std::vector<std::string> cells(const tableeditor& w) {
    std::vector<std::string> all;
    for (int row = 1; row <= w.data.carcount(); ++row)
        for (int column = 1; column <= 33; ++column)
            all.emplace_back(w.data.cell(row, column));
    return all;
}

} // namespace

class tst_tablepaste : public QObject {
    Q_OBJECT

    fixture::ownsettings settings;

private slots:
    void init() { fixture::forgettable(); }
    void copy();
    void block();
    void onevalue();
    void sorted();
    void stepsonce();
    void refused_data();
    void refused();
};

void tst_tablepaste::copy() {
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    // A block as it shows: codes as their words, cells not selected inside it empty.
    w.click(1, 2);
    w.click(2, 3, Qt::ShiftModifier);
    w.key(Qt::Key_C);
    QCOMPARE(clipboard(), QStringLiteral("1650.0\t2.2\n0500.0\t2.2\n"));
    w.click(3, 16);
    w.click(1, 15, Qt::ControlModifier);
    w.key(Qt::Key_C);
    QCOMPARE(clipboard(), QStringLiteral("22.0\t\n\t\n\tVorne\n"));
}

void tst_tablepaste::block() {
    tableeditor w;
    const QString path = w.openbytes(sample);
    w.opentable();
    const int steps = w.window->undostack()->count();
    w.click(3, 2);
    // From a spreadsheet: CR LF, a last line end, a word for a code.
    QApplication::clipboard()->setText(QStringLiteral("1000.0\t2.5\n1100.0\t2.6\r\n"));
    w.key(Qt::Key_V);
    QCOMPARE(w.data.cell(3, 2), "1000.0");
    QCOMPARE(w.data.cell(3, 3), "2.5");
    QCOMPARE(w.data.cell(4, 2), "1100.0");
    QCOMPARE(w.data.cell(4, 3), "2.6");
    QCOMPARE(w.window->undostack()->count(), steps + 1);
    QCOMPARE(w.named<QAction>(QStringLiteral("menuundo"))->text(),
             QStringLiteral("&Rückgängig: Einfügen: 4 Werte"));
    QVERIFY(w.table->isWindowModified());
    // The form shows the vehicle of the current row, with its new value.
    QCOMPARE(w.window->currentcarnr(), 3);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1000.0"));

    w.trigger("menuundo");
    QCOMPARE(w.data.cell(3, 2), "900.0");
    QCOMPARE(w.data.cell(4, 3), "2.2");
    QVERIFY(!w.window->isWindowModified());
    w.trigger("menuredo");
    w.trigger("menusave");
    QVERIFY(w.messages.texts().isEmpty());
    const QList<QByteArray> saved = w.read(path).split('\n');
    QCOMPARE(saved[4].simplified().split(' ').mid(1, 2), (QList<QByteArray>{"1000.0", "2.5"}));
    QCOMPARE(saved[5].simplified().split(' ').mid(1, 2), (QList<QByteArray>{"1100.0", "2.6"}));
    QCOMPARE(saved[3], QByteArray("! a marker\r"));
}

void tst_tablepaste::onevalue() {
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    // One value fills every selected cell; a code as the file writes it is taken too.
    w.click(1, 16);
    w.click(4, 16, Qt::ShiftModifier);
    QApplication::clipboard()->setText(QStringLiteral("4"));
    w.key(Qt::Key_V);
    for (int row = 1; row <= 4; ++row)
        QCOMPARE(w.data.cell(row, 16), "4");
    QCOMPARE(w.named<QAction>(QStringLiteral("menuundo"))->text(),
             QStringLiteral("&Rückgängig: Einfügen: 4 Werte"));
    QCOMPARE(w.shown(3, 16), QStringLiteral("Allrad"));
}

void tst_tablepaste::sorted() {
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    // Sorted by mass: MOPED, BIKE, KESTREL, ADMIRAL. A paste goes down the rows as they show.
    w.clickheader(2);
    QCOMPARE(w.order(), (QList<int>{4, 2, 3, 1}));
    w.click(2, 9);
    QApplication::clipboard()->setText(QStringLiteral("11\n12\n13\n"));
    w.key(Qt::Key_V);
    QCOMPARE(w.data.cell(2, 9), "11");
    QCOMPARE(w.data.cell(3, 9), "12");
    QCOMPARE(w.data.cell(1, 9), "13");
    QCOMPARE(w.data.cell(4, 9), "75");
}

// A paste and its undo and redo reach the views once, not once per cell: one change of the
// table's cells, one vehicle brought into sight; the order sorted by follows the new values.
void tst_tablepaste::stepsonce() {
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    w.clickheader(2);
    QCOMPARE(w.order(), (QList<int>{4, 2, 3, 1}));
    const auto* table = static_cast<const editor::vehicletable*>(w.rows()->sourceModel());
    QSignalSpy cells(&table->doc(), &editor::document::cellschanged);
    QSignalSpy stepped(&table->doc(), &editor::document::stepped);
    QSignalSpy changed(table, &QAbstractItemModel::dataChanged);
    // MOPED and BIKE become the heaviest.
    w.click(4, 2);
    QApplication::clipboard()->setText(QStringLiteral("3000\t1.0\n2500\t1.5\n"));
    w.key(Qt::Key_V);
    QCOMPARE(w.data.cell(4, 2), "3000");
    QCOMPARE(w.data.cell(2, 3), "1.5");
    QCOMPARE(w.order(), (QList<int>{3, 1, 2, 4}));
    QCOMPARE(cells.count(), 1);
    using places = std::vector<std::pair<int, int>>;
    QCOMPARE(cells.takeFirst().at(0).value<places>().size(), std::size_t(4));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(stepped.count(), 0);
    w.choose(QStringLiteral("KESTREL"));
    for (const char* walk : {"menuundo", "menuredo", "menuundo"}) {
        changed.clear();
        cells.clear();
        stepped.clear();
        w.trigger(walk);
        QCOMPARE(cells.count(), 1);
        QCOMPARE(changed.count(), 1);
        // The step's first vehicle in the file.
        QCOMPARE(stepped.count(), 1);
        QCOMPARE(stepped.at(0).at(0).toInt(), 2);
        QCOMPARE(w.window->currentcarnr(), 2);
    }
    QCOMPARE(w.order(), (QList<int>{4, 2, 3, 1}));
    QCOMPARE(w.data.cell(4, 2), "350.0");
}

void tst_tablepaste::refused_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("message");
    const QString none = QStringLiteral(" Es wurde nichts eingefügt.");
    // The first bad cell is named, in reading order, though later ones would fit.
    QTest::newRow("flags too long")
        << 1 << 30 << QStringLiteral("0\t12345678\t1")
        << QStringLiteral(
               "„12345678“ kann nicht in das Feld „Eigenschaften“ von ADMIRAL eingefügt werden: Es "
               "sind höchstens 7 Zeichen erlaubt.") +
               none;
    QTest::newRow("outside the code page")
        << 2 << 2 << QStringLiteral("1.0\t2.0\n3.0\t4Ω")
        << QStringLiteral(
               "„4Ω“ kann nicht in das Feld „X:“ im Rahmen „Maße“ von KESTREL eingefügt werden: Das "
               "Zeichen „Ω“ kommt im Zeichensatz der Datei (Windows-1252) nicht vor.") +
               none;
    QTest::newRow("no word of the box")
        << 3 << 16 << QStringLiteral("Links")
        << QStringLiteral(
               "„Links“ kann nicht in das Feld „Antriebsräder:“ im Rahmen „Übertragung“ von KESTREL "
               "eingefügt werden: Erlaubt sind nur Vorne, Hinten und Allrad.") +
               none;
    QTest::newRow("ABS")
        << 1 << 20 << QStringLiteral("ja")
        << QStringLiteral(
               "„ja“ kann nicht in das Feld „ABS:“ im Rahmen „Bremsen“ von ADMIRAL eingefügt werden: "
               "Erlaubt sind nur 0 und 1.") +
               none;
    QTest::newRow("identifier")
        << 4 << 1 << QStringLiteral("SCOOTER\t350.0")
        << QStringLiteral("„SCOOTER“ kann nicht eingefügt werden: Die Kennung von MOPED wird in der Tabelle "
                          "nicht geändert.") +
               none;
    QTest::newRow("past the last row")
        << 4 << 2 << QStringLiteral("1.0\n2.0\n")
        << QStringLiteral("Der eingefügte Block aus 2 Zeilen und 1 Spalte reicht über den Rand der Tabelle "
                          "hinaus.") +
               none;
    QTest::newRow("past the last column")
        << 1 << 33 << QStringLiteral("1\t1")
        << QStringLiteral("Der eingefügte Block aus 1 Zeile und 2 Spalten reicht über den Rand der Tabelle "
                          "hinaus.") +
               none;
}

void tst_tablepaste::refused() {
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, pasted);
    QFETCH(QString, message);
    tableeditor w;
    w.openbytes(sample);
    w.opentable();
    const std::vector<std::string> before = cells(w);
    const int steps = w.window->undostack()->count();
    w.click(row, column);
    QApplication::clipboard()->setText(pasted);
    w.key(Qt::Key_V);
    QCOMPARE(w.messages.take(), QStringList{message});
    QVERIFY(cells(w) == before);
    QCOMPARE(w.window->undostack()->count(), steps);
    QVERIFY(!w.window->isWindowModified());
}

QTEST_MAIN(tst_tablepaste)
#include "tst_tablepaste.moc"
