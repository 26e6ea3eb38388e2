#pragma once

// The undo steps of the document: one edit of one cell, many cells at once, a vehicle added, and
// lines laid out anew. Each changes the document through its private setters, which send the
// signals the views follow.

#include <QUndoCommand>

#include <string>
#include <utility>
#include <vector>

namespace editor {

class document;

// One edit of one cell: the text before and after. The first redo is the edit itself, which the
// views have already shown; later ones, and undo, bring the cell into sight. Merging edits of one
// cell are one step, which is obsolete once they bring the cell back to where it was.
class cellstep : public QUndoCommand {
public:
    cellstep(document& doc, int row, int column, std::string before, std::string after, bool merges,
             QUndoCommand* parent = nullptr);

    int id() const override { return merges ? column : -1; }
    bool mergeWith(const QUndoCommand* other) override;
    void undo() override;
    void redo() override;

private:
    document& doc;
    int row;
    int column;
    std::string before;
    std::string after;
    bool merges;
    bool first = true;
};

// Many cells as one step (its children are cellsteps): the views hear of them once, at its end,
// and an undo or a later redo brings the first of them into sight.
class manystep : public QUndoCommand {
public:
    manystep(document& doc, const QString& name);
    void undo() override;
    void redo() override;

private:
    document& doc;
    bool first = true;
};

// A vehicle added: its line and the slot it goes into. The row it becomes stays the same for
// every redo, since later steps come off the stack first.
class carstep : public QUndoCommand {
public:
    carstep(document& doc, int slot, std::string line);
    void undo() override;
    void redo() override;
    int car() const { return row; }

private:
    document& doc;
    int slot;
    std::string line;
    int row = 0;
    bool first = true;
};

// The lines of some rows laid out anew: each row's line before and after. The values stay, so no
// view needs to bring anything into sight.
class linestep : public QUndoCommand {
public:
    struct line {
        int row;
        std::string before;
        std::string after;
    };
    linestep(document& doc, std::vector<line> lines);
    void undo() override;
    void redo() override;

private:
    void put(std::string line::*side);
    document& doc;
    std::vector<line> lines;
};

} // namespace editor
