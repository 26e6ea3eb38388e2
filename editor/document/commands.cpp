/*
 * Each step hands its stored texts or slot to the document's setters. QUndoStack::push calls redo
 * at once, so the first redo makes the edit; where a step keeps first, it tells that run from
 * later ones, which bring the place into sight.
 */
#include "editor/document/commands.h"

#include "editor/document/document.h"

namespace editor {

cellstep::cellstep(document& doc, int row, int column, std::string before, std::string after, bool merges,
                   QUndoCommand* parent)
    : QUndoCommand(parent), doc(doc), row(row), column(column), before(std::move(before)),
      after(std::move(after)), merges(merges) {}

// The stack offers just commands of the same id, here the column, so the row must still be
// compared.
bool cellstep::mergeWith(const QUndoCommand* other) {
    const auto* next = static_cast<const cellstep*>(other);
    if (!next->merges || next->row != row || next->column != column)
        return false;
    after = next->after;
    // "5" to "7" and back to "5" leaves nothing to undo.
    setObsolete(after == before);
    return true;
}

void cellstep::undo() {
    doc.putcell(row, column, before, true);
}

void cellstep::redo() {
    doc.putcell(row, column, after, !first);
    first = false;
}

manystep::manystep(document& doc, const QString& name) : QUndoCommand(name), doc(doc) {}

void manystep::undo() {
    doc.beginmany();
    QUndoCommand::undo();
    doc.endmany(true);
}

void manystep::redo() {
    // Until endmany, the children's putcell calls only collect their cells.
    doc.beginmany();
    QUndoCommand::redo();
    doc.endmany(!first);
    first = false;
}

carstep::carstep(document& doc, int slot, std::string line) : doc(doc), slot(slot), line(std::move(line)) {}

void carstep::undo() {
    doc.dropcar(row);
}

void carstep::redo() {
    // undo removes the vehicle by this row.
    row = doc.putcar(slot, line, !first);
    first = false;
}

linestep::linestep(document& doc, std::vector<line> lines) : doc(doc), lines(std::move(lines)) {}

void linestep::put(std::string line::*side) {
    std::vector<std::pair<int, std::string>> texts;
    texts.reserve(lines.size());
    for (const line& l : lines)
        texts.emplace_back(l.row, l.*side);
    doc.putlines(texts);
}

void linestep::undo() {
    put(&line::before);
}

void linestep::redo() {
    put(&line::after);
}

} // namespace editor
