// "Datei > Prüfen…" through the real window: the list of findings beside the editor, a
// double-click into the field, the list following edits, and the question before a Save that
// would make the file unreadable for the game.
#include "check/checkfixture.h"
#include "editor/document/kindfields.h"
#include "tablefixture.h"

#include "tests/support/texts.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>

using fixture::checkwindowof;
using fixture::editorwindow;
using fixture::lines;
using fixture::opencheck;
using fixture::vehicle;

namespace {

QTableView* checklist(const editorwindow& w) {
    return checkwindowof(w)->findChild<QTableView*>(QStringLiteral("checklist"));
}

QString summary(const editorwindow& w) {
    return checkwindowof(w)->findChild<QLabel*>(QStringLiteral("checksummary"))->text();
}

// The rows as the user reads them, the cells of each joined by " | ".
QStringList shownrows(const editorwindow& w) {
    const QAbstractItemModel* model = checklist(w)->model();
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// A double-click on the row of the list, where the user makes it.
void doubleclickon(const editorwindow& w, int row) {
    QTableView* list = checklist(w);
    const QModelIndex index = list->model()->index(row, 3);
    list->scrollTo(index);
    // The events of a real double-click: QTest's own sends the second press alone.
    const QPoint at = list->visualRect(index).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
}

const std::string theend = ";the end";

} // namespace

class tst_checkwindow : public QObject {
    Q_OBJECT

private slots:
    void list();
    void doubleclick_data();
    void doubleclick();
    void indented();
    void kindcells();
    void followsedits();
    void savequestion_data();
    void savequestion();
    void marks();
};

// The findings of a file shaped like the game's, one a row in the order of the lines.
void tst_checkwindow::list() {
    editorwindow w;
    // Before any file the list has nothing to check.
    opencheck(w);
    QCOMPARE(shownrows(w), QStringList());
    QCOMPARE(summary(w), QStringLiteral("Keine Datei geöffnet."));
    QVERIFY(!checkwindowof(w)->isModal());
    QStringList headers;
    for (int c = 0; c < checklist(w)->model()->columnCount(); ++c)
        headers << checklist(w)->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(headers, texts({"Zeile", "Fahrzeug", "Feld", "Text", "Das Spiel liest", "Art"}));

    // A tab behind an identifier and leading zeros read as meant; no ";the end" at the end.
    w.openbytes("; cars\r\n" + lines({"ADMIRAL\t" + vehicle("ADMIRAL", {{2, "1,5"}}).substr(8),
                                      vehicle("STINGER", {{9, "075"}, {19, "2.5"}}), " ",
                                      vehicle("ADMIRAL", {{16, "RW"}})}));
    QTRY_COMPARE(
        shownrows(w),
        texts(
            {"2 | ADMIRAL |  | steht später noch einmal – das Spiel nimmt die Werte aus Zeile 5 |  | Fehler",
             "2 | ADMIRAL | Gewicht | 1,5 | 1 | Hinweis",
             "3 | STINGER | Neigung (Bremsen) | 2.5 | 2.5 (außerhalb von 0.0 bis 1.0) | Hinweis",
             "4 | STINGER |  | Zeile nur aus Leerzeichen – das Spiel rechnet die Werte von STINGER ein "
             "zweites Mal um |  "
             "| Fehler",
             "5 | ADMIRAL | Antriebsräder | RW | R | Hinweis",
             "5 |  |  | die Zeile „;the end“ fehlt – das Spiel liest über das Ende der Datei hinaus |  | "
             "Fehler"}));
    QCOMPARE(summary(w),
             QStringLiteral("3 Fehler, 3 Hinweise. Ein Doppelklick zeigt das Fahrzeug und sein Feld."));

    // Another file replaces the list.
    w.openbytes(lines({vehicle("ADMIRAL"), theend}));
    QTRY_COMPARE(shownrows(w), QStringList());
    QCOMPARE(summary(w), QStringLiteral("Keine Befunde."));
}

void tst_checkwindow::doubleclick_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("control");
    // STINGER's findings in the order of its columns; then STALLION's line that is too long.
    QTest::newRow("text box") << 0 << QStringLiteral("Text(2)");
    QTest::newRow("combo box") << 1 << QStringLiteral("combo(16)");
    QTest::newRow("ABS") << 2 << QStringLiteral("Check(20)");
    QTest::newRow("flags text") << 3 << QStringLiteral("Text(31)");
    QTest::newRow("whole line") << 4 << QString();
}

// A double-click shows the finding's vehicle, not the one the editor showed, and puts the focus
// into the field the finding names; a finding of the whole line shows the vehicle only.
void tst_checkwindow::doubleclick() {
    QFETCH(int, entry);
    QFETCH(QString, control);
    editorwindow w;
    w.openbytes(
        lines({vehicle("ADMIRAL"), vehicle("STINGER", {{2, "1,5"}, {16, "rw"}, {20, "1.5"}, {31, "G1"}}),
               vehicle("STALLION") + " " + std::string(200, 'x'), theend}));
    QCOMPARE(w.window->currentcarnr(), 1);
    opencheck(w);
    QCOMPARE(checklist(w)->model()->rowCount(), 5);
    doubleclickon(w, entry);
    const int row = entry < 4 ? 2 : 3;
    QTRY_COMPARE(w.window->currentcarnr(), row);
    QCOMPARE(w.titlelabel()->text(), w.cell(row, 1));
    QCOMPARE(w.cardropdown()->text(), w.cell(row, 1));
    if (control.isEmpty()) {
        QCOMPARE(QApplication::activeWindow(), checkwindowof(w));
        return;
    }
    QTRY_COMPARE(QApplication::focusWidget(), w.named<QWidget>(control));
    QCOMPARE(QApplication::activeWindow(), w.window.get());
}

// An indented line's fields stand where the game reads them: its mass in the box of the mass,
// and a Save of an edit there keeps its blanks and every other byte.
void tst_checkwindow::indented() {
    editorwindow w;
    const std::string indented = " \t" + vehicle("STINGER", {{2, "1,5"}});
    const QString path = w.openbytes(lines({vehicle("ADMIRAL"), indented, theend}));
    QCOMPARE(w.cell(2, 1), QStringLiteral("STINGER"));
    opencheck(w);
    QCOMPARE(shownrows(w),
             texts({"2 | STINGER |  | Zeile beginnt mit Leerzeichen – das Spiel liest sie wie jede "
                    "andere |  | Hinweis",
                    "2 | STINGER | Gewicht | 1,5 | 1 | Hinweis"}));
    doubleclickon(w, 1);
    QTRY_COMPARE(w.window->currentcarnr(), 2);
    QTRY_COMPARE(QApplication::focusWidget(), w.named<QWidget>(QStringLiteral("Text(2)")));
    QCOMPARE(w.text(2)->text(), QStringLiteral("1,5"));
    QCOMPARE(w.text(3)->text(), QStringLiteral("2.2"));
    w.retype(w.text(2), QStringLiteral("1500.0"));
    w.trigger("menusave");
    QTRY_VERIFY(!w.window->isWindowModified());
    QCOMPARE(w.read(path), QByteArray::fromStdString(lines(
                               {vehicle("ADMIRAL"), " \t" + vehicle("STINGER", {{2, "1500.0"}}), theend})));
}

// A finding on a bike or boat line opens the table on that kind, on the line's cell: a value's
// own, the identifier's for the whole line. A later line of an identifier stays the current one
// while the form shows its vehicle, and a filter that hides the line gives way.
void tst_checkwindow::kindcells() {
    fixture::tableeditor w;
    const std::string boat = " 0.4 3.0 0.2 1.0 5.0 0.5 0.4 0.06 0.7 2.5 0.9 0.9 0.8 4.5";
    w.openbytes(lines({vehicle("ADMIRAL"), vehicle("REEFER"), vehicle("ANGEL"), "%\tRIO" + boat,
                       "% REEFER" + boat, "% REEFER 0.4 3,0" + boat.substr(8), "! ANGEL 0.1 1.0", theend}));
    opencheck(w);
    QCOMPARE(shownrows(w), texts({"6 | REEFER | Schub Z | 3,0 | 3 | Hinweis",
                                  "7 | ANGEL |  | nur 2 von 15 Werten – das Spiel behält für Schwerpunkt "
                                  "zurückgelehnt bis Stoppie-Stabilität die "
                                  "Werte, die es vorher hatte (beim ersten Mal 0) |  | Fehler"}));
    doubleclickon(w, 0);
    w.table = w.named<editor::tablewindow>(QStringLiteral("tablewindow"));
    QVERIFY(w.table);
    w.view = w.table->view();
    QTRY_VERIFY(w.table->isVisible());
    auto* values = w.table->findChild<QComboBox*>(QStringLiteral("tablevalues"));
    QCOMPARE(values->currentText(), QStringLiteral("Boote"));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.view));
    QCOMPARE(w.view->currentIndex(), w.at(3, editor::kindcolumn(handling::linekind::boat, 2)));
    QCOMPARE(w.window->currentcarnr(), 2);

    w.table->findChild<QLineEdit*>(QStringLiteral("tablefilter"))->setText(QStringLiteral("RIO"));
    doubleclickon(w, 1);
    QTRY_COMPARE(values->currentText(), QStringLiteral("Motorräder"));
    QCOMPARE(w.view->currentIndex(), w.at(1, editor::kindcolumn(handling::linekind::bike, 0)));
    QCOMPARE(w.window->currentcarnr(), 3);
}

// The list follows the document: an edit that makes or mends a finding, its undo, and a change
// while the list is closed; the finding the user was on stays the current one.
void tst_checkwindow::followsedits() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{14, "165.0km"}}), vehicle("STINGER"), theend}));
    opencheck(w);
    const QString speed = QStringLiteral("1 | ADMIRAL | Höchstgeschwindigkeit | 165.0km | 165 | Hinweis");
    QCOMPARE(shownrows(w), QStringList{speed});
    checklist(w)->setCurrentIndex(checklist(w)->model()->index(0, 3));

    w.retype(w.text(2), QStringLiteral("1,5"));
    const QString mass = QStringLiteral("1 | ADMIRAL | Gewicht | 1,5 | 1 | Hinweis");
    QTRY_COMPARE(shownrows(w), (QStringList{mass, speed}));
    QCOMPARE(checklist(w)->currentIndex().row(), 1);
    w.trigger("menuundo");
    QTRY_COMPARE(shownrows(w), QStringList{speed});
    w.trigger("menuredo");
    QTRY_COMPARE(shownrows(w), (QStringList{mass, speed}));

    // Many changes in one turn of the event loop: one mends a finding, one makes another. The
    // list follows them in place, not made anew.
    QSignalSpy resets(checklist(w)->model(), &QAbstractItemModel::modelReset);
    w.text(14)->selectAll();
    w.text(14)->insert(QStringLiteral("165.0"));
    w.text(11)->selectAll();
    w.text(11)->insert(QStringLiteral("1.5"));
    const QString loss =
        QStringLiteral("1 | ADMIRAL | Verlust | 1.5 | 1.5 (außerhalb von 0.0 bis 1.0) | Hinweis");
    QTRY_COMPARE(shownrows(w), (QStringList{mass, loss}));
    QCOMPARE(resets.size(), 0);

    // Closed, it checks nothing; shown again, it lists the document as it stands.
    checkwindowof(w)->close();
    w.retype(w.text(2), QStringLiteral("1.5"));
    QTest::qWait(0);
    QCOMPARE(shownrows(w), (QStringList{mass, loss}));
    opencheck(w);
    QCOMPARE(shownrows(w), QStringList{loss});
}

void tst_checkwindow::savequestion_data() {
    QTest::addColumn<std::string>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("asked");
    const std::string clean = lines({vehicle("ADMIRAL"), theend});
    const QString longmass = QString(150, QLatin1Char('1'));
    QTest::newRow("line grows over 200")
        << clean << longmass
        << QStringLiteral("Das Spiel kann handling.cfg so nicht lesen: Zeile 1, "
                          "ADMIRAL: Zeile mit 284 Zeichen – das Spiel verträgt "
                          "höchstens 200. Trotzdem speichern?");
    // Only errors ask, and only those the file on disk does not have yet.
    QTest::newRow("a hint") << clean << QStringLiteral("1,5") << QString();
    QTest::newRow("line over 200 already")
        << lines({vehicle("ADMIRAL") + " " + std::string(200, 'x'), theend}) << longmass << QString();
}

// The question before a Save: cancelled, nothing is written; answered, the file is saved as
// the user asked.
void tst_checkwindow::savequestion() {
    QFETCH(std::string, file);
    QFETCH(QString, typed);
    QFETCH(QString, asked);
    editorwindow w;
    const QString path = w.openbytes(file);
    w.retype(w.text(2), typed);
    const QByteArray before = w.read(path);
    w.trigger("menusave");
    QCOMPARE(w.messages.take(), QStringList());
    if (asked.isEmpty()) {
        QCOMPARE(w.questions.asked(), QStringList());
        QVERIFY(w.read(path).contains(" " + typed.toLatin1() + " "));
        QVERIFY(!w.window->isWindowModified());
        return;
    }
    QCOMPARE(w.questions.asked(), QStringList{asked});
    QCOMPARE(w.read(path), before);
    QVERIFY(w.window->isWindowModified());

    w.questions.answer(0);
    w.trigger("menusave");
    QCOMPARE(w.questions.asked(), (QStringList{asked, asked}));
    QVERIFY(w.read(path).contains(" " + typed.toLatin1() + " "));
    QVERIFY(!w.window->isWindowModified());
    // The file on disk now has that line: a further Save asks nothing.
    w.retype(w.text(3), QStringLiteral("2.3"));
    w.trigger("menusave");
    QCOMPARE(w.questions.asked().size(), 2);
    QVERIFY(w.read(path).contains(" 2.3 "));
}

// The vehicle list marks the entries the game overwrites with a later line; each entry still
// leads to its own row, and a typed identifier to the line the game reads. A line behind the
// end is no line the game reads, so it overwrites nothing.
void tst_checkwindow::marks() {
    editorwindow w;
    w.openbytes(lines({vehicle("ADMIRAL", {{2, "1600.0"}}), "STINGER\t" + vehicle("STINGER").substr(8),
                       vehicle("ADMIRAL", {{2, "1700.0"}}), vehicle("ADMIRAL", {{2, "1800.0"}}), theend,
                       vehicle("STINGER", {{2, "1400.0"}})}));
    const QString first = QStringLiteral("ADMIRAL (Zeile 1, vom Spiel überschrieben)");
    const QString second = QStringLiteral("ADMIRAL (Zeile 3, vom Spiel überschrieben)");
    QCOMPARE(w.cardropdown()->entries(), (QStringList{QStringLiteral("ADMIRAL"), first, second,
                                                      QStringLiteral("STINGER"), QStringLiteral("STINGER")}));
    // The editor shows the first ADMIRAL, and the list says which it is.
    QCOMPARE(w.window->currentcarnr(), 1);
    QCOMPARE(w.cardropdown()->text(), first);

    const struct {
        QString entry;
        int row;
    } choices[] = {{second, 3}, {QStringLiteral("ADMIRAL"), 4}, {first, 1}, {QStringLiteral("STINGER"), 2}};
    for (const auto& choice : choices) {
        w.choose(choice.entry);
        QCOMPARE(w.window->currentcarnr(), choice.row);
        QCOMPARE(w.cardropdown()->text(), choice.entry);
    }
    // The STINGER behind the end, row 5.
    QTest::keyClick(w.cardropdown(), Qt::Key_Down);
    QCOMPARE(w.window->currentcarnr(), 5);

    const auto typed = [&](const QString& id) {
        w.retype(w.cardropdown(), id);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        return w.window->currentcarnr();
    };
    QCOMPARE(typed(QStringLiteral("ADMIRAL")), 4);
    QCOMPARE(typed(QStringLiteral("STINGER")), 2);

    // The check's finding leads to the entry it names, and the list shows it marked.
    opencheck(w);
    QCOMPARE(
        shownrows(w).first(),
        QStringLiteral("1 | ADMIRAL |  | steht später noch einmal – das Spiel nimmt die Werte aus Zeile 4 |  "
                       "| Fehler"));
    doubleclickon(w, 1);
    QTRY_COMPARE(w.window->currentcarnr(), 3);
    QCOMPARE(w.cardropdown()->text(), second);
    QCOMPARE(w.text(2)->text(), QStringLiteral("1700.0"));
}

QTEST_MAIN(tst_checkwindow)
#include "tst_checkwindow.moc"
