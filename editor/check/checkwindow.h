#pragma once

// check/: what the game will read of the file, as a list beside the editor and in words.

// "Datei > Prüfen…": what the game will read of the file as a Save would write it, as a list
// beside the editor that follows every change of the document.

#include "handling/check.h"

#include <QAbstractTableModel>
#include <QDialog>

#include <utility>
#include <vector>

class QLabel;
class QTableView;

namespace toolkit {
class pacer;
}

namespace editor {

class document;

// The findings as the rows of a table, in the order the check gives them (by line). Holds only
// the findings; the words of a cell are made when a view asks for them.
class findingmodel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum column { line, vehicle, field, text, reads, kind, columns };

    explicit findingmodel(QObject* parent = nullptr);

    // Takes found as the new rows; false, and the rows untouched, when they are the same.
    bool setfindings(std::vector<handling::finding> found);
    // Puts with, one line's findings in the order the check gives them, in the place of the rows
    // from first to before last: a finding that stays keeps its row, so the current one stays.
    void replacefindings(int first, int last, std::vector<handling::finding> with);
    const std::vector<handling::finding>& findings() const { return list; }
    // How many of the findings are errors and hints (more counts as neither).
    int errors() const { return counts.first; }
    int hints() const { return counts.second; }
    // The finding of a row, nullptr for an index outside the table.
    const handling::finding* findingat(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void count(const handling::finding& f, int by);

    std::vector<handling::finding> list;
    std::pair<int, int> counts; // errors, hints
};

// The list window: non-modal, beside the editor. A change of the document asks for one refresh,
// which runs in the next turn of the event loop, so a paste of many cells checks once; a hidden
// window checks nothing until it is shown again. Double-click or Enter on a finding signals it
// (findingopened), and the editor window shows its vehicle with the focus in its field, or the
// table on the cell of a bike, boat or aircraft value.
class checkwindow : public QDialog {
    Q_OBJECT
public:
    checkwindow(QWidget* editor, const document& doc);

    // Checks the document now and lists what it finds.
    void refresh();
    const findingmodel& model() const { return *findings; }
    // Changes of the document wait to be followed.
    bool behind() const;

signals:
    // The user opened a finding of row (a vehicle row of the document) and column (0 where the
    // finding names no field); on a bike, boat or aircraft line, of the document's cell of that
    // line (kindfields.h), its identifier's where the finding names no value.
    void findingopened(int row, int column);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void schedule();
    // The cells of a step: the lines of their rows are checked anew, or for a change other than
    // values or of many rows, the whole file.
    void note(const std::vector<std::pair<int, int>>& cells);
    // Brings the list up to the document: the rows noted, or the whole check.
    void catchup();
    // Checks the lines of rows anew and puts their findings where the whole check has them;
    // false where only a whole check can say.
    bool follow(std::vector<int> rows);
    void openfinding(const QModelIndex& index);
    void showsummary();

    const document& doc;
    findingmodel* findings = nullptr;
    QTableView* list = nullptr;
    QLabel* summary = nullptr;
    bool stale = true; // the document changed since the last refresh
    toolkit::pacer* pace = nullptr;
    bool whole = true; // it changed in a way only a whole check follows
    std::vector<int> changedrows;
    handling::checkstate state; // of the last whole check, followed since
};

} // namespace editor
