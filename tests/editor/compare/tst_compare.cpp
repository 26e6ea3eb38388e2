// Comparing the open file with two mods of the game's file and taking their values over,
// through the real comparison window: its list, its buttons, undo and redo, Save.
#include "fixture.h"

#include "editor/compare/comparewindow.h"
#include "editor/table/tablewindow.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeView>
#include <QUndoStack>

#include <map>
#include <vector>

using fixture::editorwindow;
using fixture::lines;

namespace {

using fields = std::map<int, std::string>;

// Columns 1 to 33 of a vehicle as the game's own file has them: lower-case codes, leading zeros.
std::vector<std::string> values(const std::string& id, const fields& changed = {}) {
    std::vector<std::string> v = {
        id,     "01650.0", "2.2",   "5.0",    "1.4",  "0.0",   "0.1", "-0.2", "075",     "0.70", "0.82",
        "0.52", "5",       "165.0", "22.0",   "R",    "p",     "8.0", "0.55", "0",       "32.0", "1.3",
        "0.10", "0.30",    "0.55",  "026000", "0.28", "-0.16", "0.5", "0.0",  "0002000", "1",    "1"};
    for (const auto& [column, text] : changed)
        v[column - 1] = text;
    return v;
}
// The line as the file holds it, a tab after the identifier.
std::string tabbed(const std::vector<std::string>& v) {
    std::string line = v[0] + "\t" + v[1];
    for (std::size_t k = 2; k < v.size(); ++k)
        line += " " + v[k];
    return line;
}
// The line as the writer rebuilds it.
std::string fixedlayout(const std::vector<std::string>& v) {
    std::string line = v[0] + std::string(14 - v[0].size(), ' ') + std::string(8 - v[1].size(), ' ') + v[1];
    for (std::size_t k = 2; k < v.size(); ++k)
        line += " " + v[k];
    return line;
}

// The game's file, a mod of its cars (one car more) and a mod of its bikes; both mods change
// ADMIRAL's weight, each to its own value.
const fields carmod_admiral = {{2, "01700.0"}};
const fields carmod_taxi = {{16, "4"}, {17, "D"}, {31, "0002010"}};
const fields bikemod_admiral = {{2, "01800.0"}};
const fields bikemod_bike = {{15, "24.5"}, {31, "0012000"}};
const fields bikemod_pcj = {{14, "190.0"}};
std::string gamefile() {
    return lines({"; Fahrzeuge", tabbed(values("ADMIRAL")), tabbed(values("TAXI")), "% Zweiräder",
                  tabbed(values("BIKE")), tabbed(values("PCJ600")), "; Ende"});
}
std::string carmod() {
    return lines({"; Autos, neu abgestimmt", tabbed(values("ADMIRAL", carmod_admiral)),
                  tabbed(values("TAXI", carmod_taxi)), tabbed(values("STRETCH", {{2, "02200.0"}})),
                  "% Zweiräder", tabbed(values("BIKE")), tabbed(values("PCJ600")), "; Ende"});
}
std::string bikemod() {
    return lines({"; Fahrzeuge", tabbed(values("ADMIRAL", bikemod_admiral)), tabbed(values("TAXI")),
                  "% Zweiräder, schneller", tabbed(values("BIKE", bikemod_bike)),
                  tabbed(values("PCJ600", bikemod_pcj)), tabbed(values("FREEWAY", {{2, "0400.0"}})),
                  "; Ende"});
}

struct comparing : editorwindow {
    QString here, cars, bikes, base;
    comparing() {
        base = write(QStringLiteral("base.cfg"), gamefile());
        cars = write(QStringLiteral("cars.cfg"), carmod());
        bikes = write(QStringLiteral("bikes.cfg"), bikemod());
    }
    editor::comparewindow* compare(const QString& other) {
        dialogs.answer(other);
        trigger("menucompare");
        return window->findChild<editor::comparewindow*>();
    }
    // The list as its rows read: vehicle, field, here, there, and with a base its value and state.
    QStringList rows(editor::comparewindow* c) const {
        QStringList all;
        QTreeView* tree = c->list();
        const QAbstractItemModel* model = tree->model();
        for (int k = 0; k < model->rowCount(); ++k) {
            QStringList cells;
            for (int column = 0; column < model->columnCount(); ++column)
                if (!tree->isColumnHidden(column))
                    cells << model->index(k, column).data().toString();
            all << cells.join(QLatin1Char('|'));
        }
        return all;
    }
    // Where the row that begins with start shows the column, brought into sight.
    QPoint cellat(editor::comparewindow* c, const QString& start, int column = 0) {
        QTreeView* tree = c->list();
        const auto k =
            rows(c).indexOf(QRegularExpression(QRegularExpression::escape(start) + QStringLiteral(".*")));
        if (k < 0)
            return QPoint(-1, -1);
        const QModelIndex index = tree->model()->index(static_cast<int>(k), column);
        tree->scrollTo(index);
        return tree->visualRect(index).center();
    }
    // A click on the row that begins with start, as the user makes it; with control held it
    // adds to the selection.
    void click(editor::comparewindow* c, const QString& start, Qt::KeyboardModifiers keys = {}) {
        const QPoint at = cellat(c, start);
        QVERIFY2(at.x() >= 0, qPrintable(start));
        QTest::mouseClick(c->list()->viewport(), Qt::LeftButton, keys, at);
    }
    // Picks hier (0) or dort (1) in the choice of the conflict's row, as the user does: a click
    // and a double click open the box, a click in its list picks.
    void pick(editor::comparewindow* c, const QString& start, int choice) {
        const QPoint at = cellat(c, start, 5);
        QVERIFY2(at.x() >= 0, qPrintable(start));
        QTest::mouseClick(c->list()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(c->list()->viewport(), Qt::LeftButton, {}, at);
        QPointer<QComboBox> box;
        QTRY_VERIFY((box = c->list()->viewport()->findChild<QComboBox*>(QStringLiteral("choice"))));
        box->showPopup();
        QAbstractItemView* view = box->view();
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(box->model()->index(choice, 0)).center());
        // The box closes with the pick.
        QTRY_VERIFY(!c->list()->viewport()->findChild<QComboBox*>(QStringLiteral("choice")));
    }
    void press(editor::comparewindow* c, const char* name) {
        auto* b = c->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY2(b && b->isEnabled(), name);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QString undotext() const { return window->undostack()->undoText(); }
};

} // namespace

class tst_compare : public QObject {
    Q_OBJECT

private slots:
    void list();
    void takeone();
    void takeallandsave();
    void addvehicle();
    void otherwindowsfollow();
    void threeway();
    void unreadable();
};

void tst_compare::list() {
    comparing w;
    w.open(w.base);
    editor::comparewindow* c = w.compare(w.cars);
    QVERIFY(c && c->isVisible());
    QVERIFY(c->parent() == w.window.get());
    // The dialog starts where the file held was chosen.
    QCOMPARE(w.dialogs.startfolders().last(), w.dir.path());
    // Codes as their words where the table knows them, a lower-case one as it stands, the flags that differ
    // named.
    QCOMPARE(w.rows(c), QStringList({
                            QStringLiteral("ADMIRAL|Gewicht|01650.0|01700.0"),
                            QStringLiteral("TAXI|Antriebsräder|Hinten|Allrad"),
                            QStringLiteral("TAXI|Motorart|p|Diesel"),
                            QStringLiteral("TAXI|Eigenschaften: NO_DOORS|0002000|0002010"),
                            QStringLiteral("STRETCH|Fahrzeug|fehlt|vorhanden"),
                        }));
    QCOMPARE(c->findChild<QLabel*>(QStringLiteral("comparestatus"))->text(),
             QStringLiteral("4 Felder verschieden, 1 Fahrzeug nur dort."));
    // The user's unsaved edit is what is compared, and the list follows it.
    w.retype(w.text(2), QStringLiteral("01700.0"));
    QTRY_COMPARE(w.rows(c).size(), 4);
    QVERIFY(!w.rows(c).join(QLatin1Char('\n')).contains(QStringLiteral("Gewicht")));
    // A second comparison reuses the window.
    QCOMPARE(w.compare(w.bikes), c);
    QCOMPARE(w.rows(c).first(), QStringLiteral("ADMIRAL|Gewicht|01700.0|01800.0"));
    QCOMPARE(w.read(w.cars), QByteArray::fromStdString(carmod()));
    // Saved under another name, the line above the list names the file held.
    const auto heading = [&] { return c->findChild<QLabel*>(QStringLiteral("compareheading"))->text(); };
    QCOMPARE(heading(), QStringLiteral("Hier: base.cfg – Dort: bikes.cfg"));
    w.dialogs.answer(w.dir.filePath(QStringLiteral("merged.cfg")));
    w.trigger("menusaveas");
    QCOMPARE(heading(), QStringLiteral("Hier: merged.cfg – Dort: bikes.cfg"));
}

void tst_compare::takeone() {
    comparing w;
    w.open(w.base);
    editor::comparewindow* c = w.compare(w.cars);
    w.click(c, QStringLiteral("TAXI|Antriebsräder"));
    w.press(c, "comparetake");
    QCOMPARE(w.cell(2, 16), QStringLiteral("4"));
    QCOMPARE(w.undotext(), QStringLiteral("Übernehmen: 1 Wert aus cars.cfg"));
    QCOMPARE(w.rows(c).size(), 4);
    QVERIFY(w.window->isWindowModified());
    // Undo brings the row back, redo takes it again.
    w.trigger("menuundo");
    QCOMPARE(w.cell(2, 16), QStringLiteral("R"));
    QTRY_COMPARE(w.rows(c).size(), 5);
    QCOMPARE(w.rows(c)[1], QStringLiteral("TAXI|Antriebsräder|Hinten|Allrad"));
    QVERIFY(!w.window->isWindowModified());
    w.trigger("menuredo");
    QTRY_COMPARE(w.rows(c).size(), 4);
    QCOMPARE(w.cell(2, 16), QStringLiteral("4"));
    // Two rows selected, one step.
    w.click(c, QStringLiteral("ADMIRAL|Gewicht"));
    w.click(c, QStringLiteral("TAXI|Eigenschaften"), Qt::ControlModifier);
    w.press(c, "comparetake");
    QCOMPARE(w.undotext(), QStringLiteral("Übernehmen: 2 Werte aus cars.cfg"));
    QCOMPARE(w.rows(c), QStringList({QStringLiteral("TAXI|Motorart|p|Diesel"),
                                     QStringLiteral("STRETCH|Fahrzeug|fehlt|vorhanden")}));
}

void tst_compare::takeallandsave() {
    comparing w;
    w.open(w.base);
    editor::comparewindow* c = w.compare(w.cars);
    w.press(c, "comparetakeall");
    QCOMPARE(w.undotext(), QStringLiteral("Übernehmen: 4 Werte aus cars.cfg"));
    QCOMPARE(w.rows(c), QStringList{QStringLiteral("STRETCH|Fahrzeug|fehlt|vorhanden")});
    // The form shows the vehicle it showed, with its new weight.
    QCOMPARE(w.text(2)->text(), QStringLiteral("01700.0"));
    w.trigger("menusave");
    QVERIFY(w.messages.texts().isEmpty());
    // The two vehicles taken over are rebuilt; every other byte is as it was.
    QCOMPARE(w.read(w.base),
             QByteArray::fromStdString(lines({"; Fahrzeuge", fixedlayout(values("ADMIRAL", carmod_admiral)),
                                              fixedlayout(values("TAXI", carmod_taxi)), "% Zweiräder",
                                              tabbed(values("BIKE")), tabbed(values("PCJ600")), "; Ende"})));
    // Undo across the save: the file's values come back into the list.
    w.trigger("menuundo");
    QTRY_COMPARE(w.rows(c).size(), 5);
    QVERIFY(w.window->isWindowModified());
}

void tst_compare::addvehicle() {
    comparing w;
    w.open(w.base);
    editor::comparewindow* c = w.compare(w.cars);
    QVERIFY(!c->findChild<QPushButton*>(QStringLiteral("compareadd"))->isEnabled());
    w.click(c, QStringLiteral("STRETCH"));
    w.press(c, "compareadd");
    QCOMPARE(w.undotext(), QStringLiteral("Hinzufügen: STRETCH aus cars.cfg"));
    QCOMPARE(w.data.carcount(), 5);
    QCOMPARE(w.rows(c).size(), 4);
    QVERIFY(w.cardropdown()->findText(QStringLiteral("STRETCH")) >= 0);
    QVERIFY(w.window->isWindowModified());
    // Undo takes it out of the table and the list of vehicles; redo puts it back and shows it.
    w.trigger("menuundo");
    QCOMPARE(w.data.carcount(), 4);
    QCOMPARE(w.cardropdown()->findText(QStringLiteral("STRETCH")), -1);
    QTRY_COMPARE(w.rows(c).size(), 5);
    QVERIFY(!w.window->isWindowModified());
    w.trigger("menuredo");
    QCOMPARE(w.window->currentcarnr(), 5);
    QCOMPARE(w.text(2)->text(), QStringLiteral("02200.0"));
    w.trigger("menusave");
    QVERIFY(w.messages.texts().isEmpty());
    // After the last vehicle line, in the fixed layout; the closing comment stays last.
    const std::string saved = lines({"; Fahrzeuge", tabbed(values("ADMIRAL")), tabbed(values("TAXI")),
                                     "% Zweiräder", tabbed(values("BIKE")), tabbed(values("PCJ600")),
                                     fixedlayout(values("STRETCH", {{2, "02200.0"}})), "; Ende"});
    QCOMPARE(w.read(w.base), QByteArray::fromStdString(saved));
    // Undone while it is shown, no vehicle is shown; redone, the file's state is back.
    w.trigger("menuundo");
    QCOMPARE(w.window->currentcarnr(), 0);
    QCOMPARE(w.titlelabel()->text(), QString());
    QVERIFY(w.window->isWindowModified());
    w.trigger("menuredo");
    QCOMPARE(w.window->currentcarnr(), 5);
    QVERIFY(!w.window->isWindowModified());
    // Read back, it is a vehicle like the others, and nothing differs from the mod but the rest.
    w.open(w.base);
    QVERIFY(w.cardropdown()->findText(QStringLiteral("STRETCH")) >= 0);
    QTRY_COMPARE(w.rows(c).size(), 4);
}

// The table of every vehicle and the list of findings, open beside the comparison, follow a
// vehicle added and taken out again.
void tst_compare::otherwindowsfollow() {
    comparing w;
    const QString wide = w.write(
        QStringLiteral("wide.cfg"),
        lines({"; Fahrzeuge", tabbed(values("ADMIRAL")), tabbed(values("WIDE", {{11, "1.5"}})), "; Ende"}));
    w.open(w.base);
    w.trigger("menutable");
    auto* table = w.window->findChild<editor::tablewindow*>(QStringLiteral("tablewindow"));
    QVERIFY(table);
    const QAbstractItemModel* cells = table->view()->model();
    w.trigger("menucheck");
    auto* findings = w.window->findChild<QTableView*>(QStringLiteral("checklist"));
    QVERIFY(findings);
    const auto listed = [&](const QAbstractItemModel* model, const QString& id) {
        for (int r = 0; r < model->rowCount(); ++r)
            for (int c = 0; c < model->columnCount(); ++c)
                if (model->index(r, c).data().toString() == id)
                    return true;
        return false;
    };
    QCOMPARE(cells->rowCount(), 4);
    QVERIFY(!listed(findings->model(), QStringLiteral("WIDE")));

    editor::comparewindow* c = w.compare(wide);
    w.click(c, QStringLiteral("WIDE"));
    w.press(c, "compareadd");
    QCOMPARE(cells->rowCount(), 5);
    QVERIFY(listed(cells, QStringLiteral("WIDE")));
    QTRY_VERIFY(listed(findings->model(), QStringLiteral("WIDE")));
    // The table, made anew, keeps the form's vehicle as its current row.
    QCOMPARE(w.window->currentcarnr(), 1);
    QCOMPARE(table->view()->currentIndex().siblingAtColumn(0).data().toString(), QStringLiteral("ADMIRAL"));

    w.trigger("menuundo");
    QCOMPARE(cells->rowCount(), 4);
    QVERIFY(!listed(cells, QStringLiteral("WIDE")));
    QTRY_VERIFY(!listed(findings->model(), QStringLiteral("WIDE")));
}

void tst_compare::threeway() {
    // The car mod open, the bike mod compared with it over the game's file.
    comparing w;
    w.open(w.cars);
    editor::comparewindow* c = w.compare(w.bikes);
    w.dialogs.answer(w.base);
    w.press(c, "comparebase");
    // The one conflict first, with the three values; then the file's order.
    QCOMPARE(w.rows(c),
             QStringList({
                 QStringLiteral("ADMIRAL|Gewicht|01700.0|01800.0|01650.0|Konflikt"),
                 QStringLiteral("TAXI|Antriebsräder|Allrad|Hinten|Hinten|hier geändert"),
                 QStringLiteral("TAXI|Motorart|Diesel|p|p|hier geändert"),
                 QStringLiteral("TAXI|Eigenschaften: NO_DOORS|0002010|0002000|0002000|hier geändert"),
                 QStringLiteral("STRETCH|Fahrzeug|vorhanden|fehlt|fehlt|hier neu"),
                 QStringLiteral("BIKE|Beschleunigung|22.0|24.5|22.0|dort geändert"),
                 QStringLiteral("BIKE|Eigenschaften: IS_BIKE|0002000|0012000|0002000|dort geändert"),
                 QStringLiteral("PCJ600|Höchsgeschwindigkeit|165.0|190.0|165.0|dort geändert"),
                 QStringLiteral("FREEWAY|Fahrzeug|fehlt|vorhanden|fehlt|dort neu"),
             }));
    w.press(c, "comparechanges");
    QCOMPARE(w.undotext(), QStringLiteral("Übernehmen: 3 Werte und 1 Fahrzeug aus bikes.cfg"));
    QCOMPARE(w.rows(c).size(), 5);
    QCOMPARE(w.data.carcount(), 6);
    QCOMPARE(w.cell(6, 1), QStringLiteral("FREEWAY"));
    QCOMPARE(w.cell(6, 34), QStringLiteral("BIKE"));
    // One undo takes back the values and the vehicle together.
    w.trigger("menuundo");
    QCOMPARE(w.data.carcount(), 5);
    QCOMPARE(w.cell(4, 31), QStringLiteral("0002000"));
    QTRY_COMPARE(w.rows(c).size(), 9);
    w.trigger("menuredo");
    QCOMPARE(w.data.carcount(), 6);
    QTRY_COMPARE(w.rows(c).size(), 5);
    QCOMPARE(w.rows(c).first(), QStringLiteral("ADMIRAL|Gewicht|01700.0|01800.0|01650.0|Konflikt"));
    QCOMPARE(w.cell(4, 31), QStringLiteral("0012000"));
    QCOMPARE(w.cell(5, 14), QStringLiteral("190.0"));
    QCOMPARE(w.cell(2, 16), QStringLiteral("4"));
    QVERIFY(!c->findChild<QPushButton*>(QStringLiteral("comparechanges"))->isEnabled());

    // The conflict's choice: "hier" keeps the car mod's weight, "dort" takes the bike mod's as a
    // step of its own.
    w.pick(c, QStringLiteral("ADMIRAL|Gewicht"), 0);
    QTRY_COMPARE(w.rows(c).first(), QStringLiteral("ADMIRAL|Gewicht|01700.0|01800.0|01650.0|Konflikt: hier"));
    QCOMPARE(w.undotext(), QStringLiteral("Übernehmen: 3 Werte und 1 Fahrzeug aus bikes.cfg"));
    w.pick(c, QStringLiteral("ADMIRAL|Gewicht"), 1);
    QTRY_COMPARE(w.rows(c).size(), 4);
    QCOMPARE(w.cell(1, 2), QStringLiteral("01800.0"));
    QCOMPARE(w.undotext(), QStringLiteral("Übernehmen: 1 Wert aus bikes.cfg"));
    QCOMPARE(w.read(w.bikes), QByteArray::fromStdString(bikemod()));
    QCOMPARE(w.read(w.base), QByteArray::fromStdString(gamefile()));
}

void tst_compare::unreadable() {
    comparing w;
    w.open(w.base);
    // No window for a file that cannot be read, only the reader's message.
    QVERIFY(!w.compare(w.dir.filePath(QStringLiteral("fehlt.cfg"))));
    QCOMPARE(w.messages.take(), QStringList{QStringLiteral("Fehler beim lesen von ") +
                                            w.dir.filePath(QStringLiteral("fehlt.cfg")) +
                                            QStringLiteral(". Die Datei existiert nicht.")});
    editor::comparewindow* c = w.compare(w.cars);
    const QStringList before = w.rows(c);
    // A folder as the other file, and as the base: the window stays as it was.
    QCOMPARE(w.compare(w.dir.path()), c);
    w.dialogs.answer(w.dir.path());
    w.press(c, "comparebase");
    QCOMPARE(w.messages.take(), QStringList(2, QStringLiteral("Fehler beim lesen von ") + w.dir.path() +
                                                   QStringLiteral(". Der Pfad ist ein Ordner.")));
    QCOMPARE(w.rows(c), before);
    QCOMPARE(c->windowTitle(), QStringLiteral("Quorvel - Vergleich mit cars.cfg"));
    // Escape closes it, as it does the info windows.
    QApplication::setActiveWindow(c);
    QVERIFY(QTest::qWaitForWindowActive(c));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : c, Qt::Key_Escape);
    QTRY_VERIFY(!w.window->findChild<editor::comparewindow*>());
}

QTEST_MAIN(tst_compare)
#include "tst_compare.moc"
