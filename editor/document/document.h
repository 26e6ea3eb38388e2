#pragma once

// document/: the user's work and its undo steps, what each field is, the window's layout tables.

// The open file as the user edits it: the vehicle table and the file's lines, the file held, its
// stamp, and every edit as an undo step. No widgets: the views show it and follow its signals.

#include "handling/check.h"
#include "handling/checkedits.h"
#include "handling/filestamp.h"
#include "handling/handlingdata.h"
#include "handling/kindlines.h"
#include "handling/save.h"

#include <QObject>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QUndoStack;

namespace editor {

class document : public QObject {
    Q_OBJECT
public:
    explicit document(QObject* parent = nullptr);
    ~document() override;

    const handling::handlingdata& table() const { return data; }
    // The errors the game's reader finds in the lines as last read or saved. They change only
    // with a read, a Save or a vehicle added or removed, so they are looked for once between.
    const std::vector<handling::finding>& storederrors() const;
    // The vehicles a later line of the same identifier overwrites in the game (the stored lines'
    // namesakes): from the stored errors where they were looked for, else from the identifiers.
    std::vector<handling::finding> namesakes() const;
    // The errors of the lines a Save would write now. Looked for once per state of the table,
    // in the edited lines alone where only values changed; after that Save they are the stored
    // lines' errors, without a second look.
    std::vector<handling::finding> saveerrors() const;
    // The errors of those that the stored lines do not have: what a Save would break.
    std::vector<handling::finding> addederrors() const;
    // A vehicle column's cell, or a kind column's (kindfields.h): the token of the row's line of
    // that kind, empty where the line has none.
    std::string_view cell(int row, int column) const;
    int carcount() const { return data.carcount(); }
    // The lines of a kind as rows 1 to kindcount(kind), in the file's order; the slot of one.
    int kindcount(handling::linekind kind) const;
    int kindslot(handling::linekind kind, int row) const;
    // The row of the kind's line at slot, 0 for none.
    int kindrowofslot(handling::linekind kind, int slot) const;
    // The rows that column's cells have: the vehicles, or the lines of its kind.
    int rowcount(int column) const;
    // Whether text can go into the cell: a kind line's value only where its token can stand
    // (handling::puttoken); setcell and setcells leave out any other.
    bool fits(int row, int column, std::string_view text) const;
    // The first line of the kind with the vehicle row's identifier, 0 for none; and the first
    // vehicle row with the identifier of the kind's row, 0 for none.
    int kindrowof(handling::linekind kind, int car) const;
    int carofkind(handling::linekind kind, int row) const;
    // The first kind, bike before boat before aircraft, with a line for the vehicle row.
    std::optional<handling::linekind> kindwithline(int car) const;

    // The file held, empty before the first Open or Save As; its stamp as last read or written.
    const QString& path() const { return heldpath; }
    const handling::filestamp& stamp() const { return heldstamp; }
    // Whether the table differs from what was last read or saved, cell by cell or by vehicles
    // added, or holds restored edits not saved yet.
    bool ismodified() const { return restored || !savedcells.empty() || addedcars != 0; }
    // What differs from the file as last read or saved, for the questions that count it: vehicle
    // fields, bike, boat and aircraft values, and lines added. Restored edits and lines put in
    // the fixed layout are not counted.
    struct unsaved {
        int fields = 0;
        int values = 0;
        int added = 0;
    };
    unsaved unsavedcount() const;
    // Whether another program wrote or replaced the held file since it was read or saved.
    bool changedondisk() const;

    QUndoStack* undostack() const { return steps; }
    // Undo and redo as the user asks for them: abouttostep first, so that a view drops what it
    // holds unfinished (a cell editor's typing) before the step changes what it shows.
    void undo();
    void redo();
    // Whether a step's undo or redo (or its first redo, on a push) is changing the document now.
    // No edit is taken then: it would be pushed into the stack that is running the step.
    bool stepping() const { return busy != 0; }

    // Reads path. When it cannot be read the document stays as it was; the result says why.
    handling::fileresult open(const QString& path);
    // Takes bytes, a recovery copy of the held file's unsaved edits, as the table: the file
    // itself stays untouched until a Save, and the document is modified. False, with the
    // document as it was, when the bytes cannot be read.
    bool restore(std::string_view bytes);
    // Reads path as open does, into a table of the caller's: another file to compare with.
    static handling::fileresult read(const QString& path, handling::handlingdata& into);

    struct saveresult {
        handling::fileresult file;
        handling::refusal refused; // a row that would not read back; then nothing was written
        bool ok() const { return file.ok && refused.reason == handling::refusal::none; }
    };
    // Writes the table to path; on success the document holds path and is unmodified.
    saveresult save(const QString& path);

    // The user's edit of one cell as one undo step, named after the field and the vehicle
    // ("Gewicht von ADMIRAL") unless a name is given. Consecutive merging edits of one cell are
    // one step, which goes when they bring the cell back to where it was. Nothing happens when
    // the text is the cell's already.
    void setcell(int row, int column, std::string_view text, bool merges = false, const QString& name = {});

    // Many cells as one undo step named name ("Einfügen: 12 Werte"); cells whose text stays are
    // left out, and nothing happens when none changes. The values of a kind line are put in
    // order, so a run of them behind its last value fits. Returns the indexes of the edits left
    // out because their line has no place for them (fits), in order.
    struct celledit {
        int row;
        int column;
        std::string text;
    };
    std::vector<std::size_t> setcells(const std::vector<celledit>& edits, const QString& name);

    // Puts line after the last vehicle line (at the end when there is none) as a new vehicle, one
    // undo step named name; undo removes it again. Returns its row, 0 when line is no vehicle line.
    int addcar(const std::string& line, const QString& name);

    // Puts line, a bike, boat or aircraft line, after the last line of its kind (at the end when
    // there is none) as one undo step named name; false when line is of no kind.
    bool addkindline(const std::string& line, const QString& name);

    // Puts every vehicle line into the writer's fixed layout (handling::rebuiltline) as one undo
    // step named name: no value changes and the line ends stay; undo brings each line back as it
    // stood. Nothing happens when every line stands so already.
    void aligncolumns(const QString& name);

signals:
    // An undo or redo comes: views cancel their open editors, as Escape would.
    void abouttostep();
    // A step put the lines of these rows (column 0) anew: their cells stay.
    void linesput(const std::vector<std::pair<int, std::string>>& lines);
    // A cell changed, by an edit, an undo or a redo; sent for each cell of a step as it changes.
    void cellchanged(int row, int column);
    // The cells (row, column) a step changed, once at its end: one for a single edit, all of a paste or a
    // take. Views that do more than look at one vehicle follow this one.
    void cellschanged(const std::vector<std::pair<int, int>>& cells);
    // An undo or redo changed this cell, the first of its step: the views bring it into sight.
    void stepped(int row, int column);
    // A file was read: every row may differ, and the rows' number too.
    void reloaded();
    // The file held, its stamp or the modified state changed.
    void statechanged();
    // A vehicle was added or removed (by addcar, its undo or redo): the rows from row on changed.
    void rowschanged(int row);

private:
    friend class cellstep;
    friend class carstep;
    friend class linestep;
    friend class kindlinestep;
    // Adds a kind line at slot for a step, or removes it again for an empty line.
    void putkindline(int slot, const std::string& line);
    friend class manystep;
    // A step over many cells: the cells set between are told once, at its end.
    void beginmany();
    void endmany(bool revisit);
    // Adds or removes a vehicle for a step; revisit when a redo adds it again.
    int putcar(int slot, const std::string& line, bool revisit);
    void dropcar(int row);
    // Sets a cell for a step; revisit when an undo or redo does it.
    void putcell(int row, int column, std::string_view text, bool revisit);
    // Sets the lines of rows (column 0) for a step.
    void putlines(const std::vector<std::pair<int, std::string>>& lines);
    // True, with a warning, when an edit comes while a step runs.
    bool refuses(const char* what) const;

    handling::handlingdata data;
    QString heldpath;
    handling::filestamp heldstamp;
    QUndoStack* steps;
    // The cells that differ from the file as last read or saved, with the text they had then.
    std::map<std::pair<int, int>, std::string> savedcells;
    bool restored = false;
    // Vehicles and kind lines added since the last read or save, less those removed by undo.
    int addedcars = 0;
    mutable std::optional<std::vector<handling::finding>> storedfound;
    // The slots of each kind's lines, found at the first look after a read or a line added.
    const std::vector<int>& kindslots(handling::linekind kind) const;
    mutable std::optional<std::array<std::vector<int>, handling::linekindcount>> kindlines;
    // saveerrors() as last looked for, at revision savefoundat (revision counts every change):
    // how the stored errors change, or where the whole check answered, its list.
    void lookbeforesave() const;
    mutable std::optional<handling::errorchanges> savechanges;
    mutable std::optional<std::vector<handling::finding>> savefound;
    mutable long long savefoundat = -1;
    long long revision = 0;
    // What the look before a Save needs to look at the edited lines alone: the kind lines set in
    // place since the stored errors were found, and whether an identifier changed since the
    // last read or Save (then it checks the whole file).
    mutable std::vector<int> kindedits;
    bool identifiersedited = false;
    // The cells a step over many cells has set so far, and whether the file was modified before.
    bool many = false;
    bool modifiedbefore = false;
    std::vector<std::pair<int, int>> manycells;
    int busy = 0; // steps running, nested
};

} // namespace editor
