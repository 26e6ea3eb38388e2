// The comparison with the keyboard and a screen reader: a conflict's choice opened from its row,
// the focus back on the list after a take, the selection said.
#include "editor/compare/comparewindow.h"

#include "toolkit/accessible.h"

#include <QKeyEvent>
#include <QTableView>

#include <algorithm>

namespace editor {

bool comparewindow::eventFilter(QObject* watched, QEvent* e) {
    if (watched == tree && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        const QModelIndex current = tree->currentIndex();
        const QModelIndex choice = current.siblingAtColumn(comparemodel::choice);
        if ((key->key() == Qt::Key_F2 || key->key() == Qt::Key_Space) && key->modifiers() == Qt::NoModifier &&
            choice.isValid() && !tree->isColumnHidden(comparemodel::choice) &&
            (model->flags(choice) & Qt::ItemIsEditable)) {
            tree->edit(choice);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void comparewindow::backtolist() {
    // The button pressed may be disabled now: the focus would pass to the next one, where a
    // second Enter takes everything.
    const int rows = model->rowCount();
    if (rows > 0 && !tree->currentIndex().isValid())
        tree->selectionModel()->setCurrentIndex(model->index(std::min(lastrow, rows - 1), 0),
                                                QItemSelectionModel::NoUpdate);
    tree->setFocus(Qt::OtherFocusReason);
}

void comparewindow::sayselection() {
    const int count = static_cast<int>(tree->selectionModel()->selectedRows().size());
    lastrow = std::max(0, tree->currentIndex().row());
    // One row after another as the arrows move is heard as the row itself.
    const bool same = count == 1 && lastcount == 1;
    lastcount = count;
    if (!same)
        toolkit::announce(this, QStringLiteral("%1 von %2 ausgewählt").arg(count).arg(model->rowCount()));
}

} // namespace editor
