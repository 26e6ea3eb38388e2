#pragma once

// table/: the table of every vehicle, with its model over the document, its order, filter and cell editors.

// "Alle Fahrzeuge": every vehicle of the document in a table beside the editor window, sorted
// and filtered as the user likes, each cell edited as the form edits it. The window is told the
// row the form shows (showrow) and makes it the current row; a row the user chooses it signals
// (rowchosen), and the editor window shows that vehicle.

#include "handling/kindlines.h"

#include <QList>
#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class QMenu;
class QStatusBar;
class QTableView;

namespace editor {

class document;
class tablesort;
class vehicletable;

class tablewindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own, closed when editor is closed and deleted with it.
    tablewindow(QWidget* editor, document& doc);
    ~tablewindow() override;

    // The form shows row now (0 for none): it becomes the current row, in the current column,
    // where the filter lets it be seen.
    void showrow(int row);
    // Shows the lines of kind, the current row the line of the form's vehicle.
    void showkind(handling::linekind kind);
    // Shows the lines of the kind column's kind with the cell of row and column, a document
    // cell (kindfields.h), as the current one and the focus in the table; a filter that hides
    // it is cleared.
    void showcell(int row, int column);

    QTableView* view() const { return table; }
    // Ends a cell editor left open: its text as its own step when commit (before a Save, an
    // Open, another vehicle shown), else dropped. An undo or redo drops it by itself.
    void settleeditor(bool commit);

    // Ctrl+C and Ctrl+V in the table.
    void copy();
    void paste();

signals:
    // The user made row the current row.
    void rowchosen(int row);

protected:
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildfilter();
    void buildvalues();
    void buildactions();
    // Shows the vehicles (-1) or the lines of a kind, each set with its own widths and order.
    void showset(int kind);
    // The menu of copy, paste and the order by a column; the column is the current one, or the
    // header's that was clicked.
    void buildsortmenu();
    void showmenu(int column, const QPoint& at, bool bykey);
    void setmenucolumn(int column);
    // Sorts by the table's column in order; -1 is the file's order.
    void sortby(int column, Qt::SortOrder order);
    // Tells a reader the current cell has the focus, with its name as it is now.
    void saycurrent();
    // Says in the status line that a paste left out count values, the first at row and column,
    // whose line has no place for them (document::setcells); rest when others went in.
    void saynoplace(int row, int column, int count, bool rest);
    // Sets the filter, and the current row to the vehicle the form shows.
    template <typename change> void refilter(change set);
    void restoresettings();
    void keepsettings() const;

    QWidget* editor;
    document& doc;
    int formrow = 0; // the row the form shows
    vehicletable* model;
    tablesort* rows;
    QTableView* table;
    QLineEdit* filter = nullptr;
    QComboBox* classes = nullptr;
    QComboBox* values = nullptr; // which rows: the vehicles, or the lines of a kind
    // The vehicles' widths and order while a kind is shown, and each kind's widths while it is
    // not (bike, boat, aircraft), which the settings keep.
    QList<int> vehiclewidths;
    std::array<QList<int>, handling::linekindcount> kindwidths;
    int vehiclesort = -1;
    Qt::SortOrder vehicleorder = Qt::AscendingOrder;
    bool filtering = false; // the current row follows the filter, not the user
    QMenu* menu = nullptr;
    QStatusBar* status = nullptr; // made when there is something to say
    int menucolumn = -1;          // the column the menu's order takes
    bool menubykey = false;       // whether the last context menu was asked by the keyboard
};

} // namespace editor
