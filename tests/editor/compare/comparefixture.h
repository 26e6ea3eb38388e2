#pragma once

// The comparison suites' files: the game's file shaped as the game has it, a mod of its cars and
// a mod of its bikes, and the editor window with the comparison's controls at hand.

#include "editor/compare/comparewindow.h"
#include "editor/table/tablewindow.h"
#include "fixture.h"
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QUndoStack>
#include <map>
#include <vector>

using fixture::editorwindow;
using fixture::lines;

namespace {

using fields = std::map<int, std::string>;

// Columns 1 to 33 of a vehicle as the game's own file has them: lower-case codes, leading zeros.
inline std::vector<std::string> values(const std::string& id, const fields& changed = {}) {
    std::vector<std::string> v = {
        id,     "01650.0", "2.2",   "5.0",    "1.4",  "0.0",   "0.1", "-0.2", "075",     "0.70", "0.82",
        "0.52", "5",       "165.0", "22.0",   "R",    "p",     "8.0", "0.55", "0",       "32.0", "1.3",
        "0.10", "0.30",    "0.55",  "026000", "0.28", "-0.16", "0.5", "0.0",  "0002000", "1",    "1"};
    for (const auto& [column, text] : changed)
        v[column - 1] = text;
    return v;
}
// The line as the file holds it, a tab after the identifier.
inline std::string tabbed(const std::vector<std::string>& v) {
    std::string line = v[0] + "\t" + v[1];
    for (std::size_t k = 2; k < v.size(); ++k)
        line += " " + v[k];
    return line;
}
// The line as the writer rebuilds it.
inline std::string fixedlayout(const std::vector<std::string>& v) {
    std::string line = v[0] + std::string(14 - v[0].size(), ' ') + std::string(8 - v[1].size(), ' ') + v[1];
    for (std::size_t k = 2; k < v.size(); ++k)
        line += " " + v[k];
    return line;
}

// The game's file, a mod of its cars (one car more) and a mod of its bikes; both mods change
// ADMIRAL's weight, each to its own value. Their "%" lines are boat lines to the game, alike in
// all three; the bike mod's comment of its own is a comment.
const fields carmod_admiral = {{2, "01700.0"}};
const fields carmod_taxi = {{16, "4"}, {17, "D"}, {31, "0002010"}};
const fields bikemod_admiral = {{2, "01800.0"}};
const fields bikemod_bike = {{15, "24.5"}, {31, "0012000"}};
const fields bikemod_pcj = {{14, "190.0"}};
inline std::string gamefile() {
    return lines({"; Fahrzeuge", tabbed(values("ADMIRAL")), tabbed(values("TAXI")), "% Zweiräder",
                  tabbed(values("BIKE")), tabbed(values("PCJ600")), "; Ende"});
}
inline std::string carmod() {
    return lines({"; Autos, neu abgestimmt", tabbed(values("ADMIRAL", carmod_admiral)),
                  tabbed(values("TAXI", carmod_taxi)), tabbed(values("STRETCH", {{2, "02200.0"}})),
                  "% Zweiräder", tabbed(values("BIKE")), tabbed(values("PCJ600")), "; Ende"});
}
inline std::string bikemod() {
    return lines({"; Fahrzeuge", tabbed(values("ADMIRAL", bikemod_admiral)), tabbed(values("TAXI")),
                  "% Zweiräder", "; schneller", tabbed(values("BIKE", bikemod_bike)),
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
        QTableView* tree = c->list();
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
        QTableView* tree = c->list();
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
