#pragma once

// The editor window with its table of every vehicle open, and the user's ways into the table:
// clicks on cells and headers, keys to the focus widget.

#include "editor/settings/settings.h"
#include "editor/table/tablesort.h"
#include "editor/table/tablewindow.h"
#include "fixture.h"

#include <QHeaderView>
#include <QTableView>

namespace fixture {

// A vehicle line as real files have them: a tab behind the identifier.
inline std::string tabbed(const std::string& id, const std::map<int, std::string>& columns = {}) {
    std::string line = vehicle(id, columns);
    const std::size_t blanks = line.find(' ');
    return line.substr(0, blanks) + "\t" + line.substr(line.find_first_not_of(' ', blanks));
}

struct tableeditor : editorwindow {
    editor::tablewindow* table = nullptr;
    QTableView* view = nullptr;

    // Opens the table through its menu item, as Ctrl+T does.
    void opentable() {
        trigger("menutable");
        table = named<editor::tablewindow>(QStringLiteral("tablewindow"));
        QVERIFY(table && table->isVisible());
        view = table->view();
        QVERIFY(QTest::qWaitForWindowExposed(table));
    }
    editor::tablesort* rows() const { return static_cast<editor::tablesort*>(view->model()); }
    // The cell of the document's row and column, as the view has it.
    QModelIndex at(int row, int column) const { return rows()->indexof(row, column); }
    QString shown(int row, int column, int role = Qt::DisplayRole) const {
        return at(row, column).data(role).toString();
    }
    // The document's rows in the order the view shows them.
    QList<int> order() const {
        QList<int> all;
        for (int r = 0; r < rows()->rowCount(); ++r)
            all << rows()->rowof(rows()->index(r, 0));
        return all;
    }

    void activatetable() {
        QApplication::setActiveWindow(table);
        QVERIFY(QTest::qWaitForWindowActive(table));
    }
    void click(int row, int column, Qt::KeyboardModifiers keys = {}) {
        activatetable();
        const QModelIndex cell = at(row, column);
        view->scrollTo(cell);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, keys, view->visualRect(cell).center());
        QTRY_COMPARE(QApplication::focusWidget(), view);
    }
    void clickheader(int column) {
        QHeaderView* header = view->horizontalHeader();
        const int section = column - 1;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                                 header->height() / 2));
    }
    // Edits a cell as the user does: a click on it, F2, the keys into its box, Enter.
    void edit(int row, int column, const QString& typed) {
        click(row, column);
        QTest::keyClick(view, Qt::Key_F2);
        QTRY_VERIFY(QApplication::focusWidget() != view);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // A character outside Latin-1 has no key of QTest's own: a key with its text.
        for (const QChar c : typed)
            if (c.unicode() < 0x100)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                                    {});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QApplication::focusWidget(), view);
    }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
};

// Settings of the suite's own, in a folder no other suite running beside it writes to.
struct ownsettings {
    QTemporaryDir folder;
    ownsettings() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path())); }
};

// Forgets what an earlier table kept: each test starts from the table as first opened.
inline void forgettable() {
    if (const std::unique_ptr<QSettings> s = editor::opensettings(true)) {
        s->remove(QStringLiteral("table"));
        s->sync();
    }
}

} // namespace fixture
