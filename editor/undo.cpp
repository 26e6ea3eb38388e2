/*
 * Hands the stored text of one edit to the applier, before for undo and after for redo, and folds
 * consecutive typing into one step.
 */
#include "editor/undo.h"

#include <utility>

namespace editor {

fieldstep::fieldstep(applier apply, int row, int column, QString before, QString after, const QString& name,
                     bool merges)
    : apply(std::move(apply)), row(row), column(column), before(std::move(before)), after(std::move(after)),
      merges(merges) {
    setText(name);
}

bool fieldstep::mergeWith(const QUndoCommand* other) {
    // QUndoStack offers only commands whose id() equals this one's, so no other command class may
    // use column numbers as ids.
    const auto* next = static_cast<const fieldstep*>(other);
    if (!merges || !next->merges || next->row != row || next->column != column)
        return false;
    after = next->after;
    return true;
}

void fieldstep::undo() {
    apply(row, column, before);
}

void fieldstep::redo() {
    if (!pushed) {
        pushed = true;
        return;
    }
    apply(row, column, after);
}

} // namespace editor
