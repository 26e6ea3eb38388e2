#pragma once

// compare/: the comparison with another file, over a common base too, with its list and its words.

// The window beside the editor that compares the open file, with its unsaved edits, with another
// handling file, and over a common base: the fields that differ and the vehicles found in one
// file only, each taken over into the document as one undo step. It follows every change of the
// document; the other files are only read.

#include "editor/compare/comparemodel.h"
#include "editor/compare/comparetexts.h"
#include "handling/compare.h"
#include "handling/handlingdata.h"

#include <QString>
#include <QWidget>

#include <set>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QTableView;

namespace toolkit {
class filedialog;
class pacer;
} // namespace toolkit

namespace editor {

class document;

class comparewindow : public QWidget {
    Q_OBJECT
public:
    // A window of its own beside editor, deleted when closed; dialog is the one "Gemeinsamer
    // Stand…" asks with.
    comparewindow(QWidget* editor, document& doc, toolkit::filedialog& dialog);
    ~comparewindow() override;

    // Reads the file at path as the editor reads its own; false, with the read message shown to
    // parent, when it cannot be read.
    static bool readother(QWidget* parent, const QString& path, handling::handlingdata& into);
    // Compares the document with table, read from path, from now on: a new comparison, without
    // a base.
    void setother(handling::handlingdata table, const QString& path);

    // Reads the base at path; when it cannot be read the message is shown and nothing changes.
    bool setbase(const QString& path);

    using entry = compareentry;
    const entrylist& entries() const { return model->entries(); }
    QTableView* list() const { return tree; }
    // Lists the comparison anew at once; changes of the document do so once the event loop is
    // free, once for many cells and, while keys keep coming, a few times a second.
    void refresh();
    // Changes of the document wait to be followed.
    bool behind() const;
    // Brings the list up to the document's changes since it was listed: the fields of the cells
    // edited alone where only values changed, else the whole comparison anew.
    void catchup();
    // Ends a choice box left open: its pick taken when commit, else dropped. An undo or redo
    // drops it by itself.
    void settleeditor(bool commit);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // The focus back on the list after a button took entries, on a row near where they were.
    void backtolist();
    // Tells a reader how many entries are selected.
    void sayselection();
    // A new comparison: no choices, no selection, the columns fitted to it.
    void restart();
    // The window's title, and the line above the list naming the files.
    void showheading();
    std::vector<const entry*> selected() const;
    // Takes there's values of entries into the document as one step.
    void take(const std::vector<const entry*>& which);
    // Takes the values and adds the vehicles there has alone of entries, as one step.
    void apply(const std::vector<const entry*>& which);
    void takeclick();
    void takeallclick();
    void addclick();
    void baseclick();
    void changesclick();
    void choose(int at, int choice);
    void updatebuttons();
    QString othername() const;
    // The cells of a step, to follow on the next turn; too many, or other than values, ask for
    // the whole comparison.
    void note(const std::vector<std::pair<int, int>>& cells);
    // Lists the fields of cells anew, each where the whole comparison would list it.
    void follow(std::vector<std::pair<int, int>> cells);
    // Where the field of here's row and column stands or would stand in the list.
    int placeof(int row, int column, bool conflict) const;

    document& doc;
    toolkit::filedialog& dialog;
    handling::handlingdata other;
    handling::handlingdata base;
    QString otherpath;
    QString basepath;
    // The matches of here's rows the list was made with, and what it counts; the cells changed
    // since, and whether a change of another kind came, which the matches may not hold for.
    std::vector<int> match;
    std::vector<int> basematch;
    comparecounts counts;
    // The bike, boat and aircraft lines' part, the list's last entries (kindentries).
    comparecounts kindcounts;
    int kindlisted = 0;
    long long tochange = 0; // what "Änderungen übernehmen" takes: fields changed there, vehicles added there
    std::vector<std::pair<int, int>> changed;
    bool stale = true;
    // Conflicts the user chose to keep as they are here, by row and column.
    std::set<std::pair<int, int>> keep;
    bool fitcolumns = true;
    int lastrow = 0;   // the current row when the selection last changed
    int lastcount = 0; // how many rows were selected then

    QLabel* heading = nullptr;
    QLabel* status = nullptr;
    comparemodel* model = nullptr;
    QTableView* tree = nullptr;
    QPushButton* takebutton = nullptr;
    QPushButton* allbutton = nullptr;
    QPushButton* addbutton = nullptr;
    QPushButton* basebutton = nullptr;
    QPushButton* changesbutton = nullptr;
    toolkit::pacer* later = nullptr;
};

} // namespace editor
