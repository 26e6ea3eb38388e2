#pragma once

// "Alle Fahrzeuge": every vehicle of the document in a table beside the editor window, sorted
// and filtered as the user likes, each cell edited as the form edits it. The row of the vehicle
// the form shows is the table's current row, and choosing a row shows its vehicle in the form.

#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableView;

namespace editor {

class document;
class gui;
class tablesort;
class vehicletable;

class tablewindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own, closed when editor is closed and deleted with it.
    tablewindow(gui& editor, document& doc);
    ~tablewindow() override;

    // Shows the window, the first time beside the editor window, and brings it to the front.
    void present();

    QTableView* view() const { return table; }

    // Ctrl+C and Ctrl+V in the table.
    void copy();
    void paste();

protected:
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildfilter();
    void buildactions();
    // Makes row the current row, in the current column, unless it is already.
    void showrow(int row);
    // Sets the filter, and the current row to the vehicle the form shows.
    template <typename change> void refilter(change set);
    void restoresettings();
    void keepsettings() const;

    gui& editor;
    document& doc;
    vehicletable* model;
    tablesort* rows;
    QTableView* table;
    QLineEdit* filter = nullptr;
    QComboBox* classes = nullptr;
    bool placed = false;
    bool filtering = false; // the current row follows the filter, not the user
};

} // namespace editor
