#pragma once

// Editing in the table window: the cells' editors and range marks, and the tab-separated blocks
// of copy and paste.

#include "editor/document/document.h"
#include "editor/table/vehicletable.h"

#include <QStyledItemDelegate>

#include <vector>

class QItemSelectionModel;

namespace editor {

class tablesort;

// Draws a cell's range mark as the form's text box draws it, and edits a cell in the form's
// kind of box: a text box with the field's typing limit and range, or the combo box of a code.
class celldelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// The selected cells of the view's rows as spreadsheets copy them: the rectangle around them,
// a line per row ending in a line feed, cells parted by tabs, each as it shows (codes as their
// words); unselected cells inside it stay empty. Empty when nothing is selected.
QString copiedblock(const QItemSelectionModel& selection);

// What a paste of text into the selection does: the cells it covers, from the selection's top
// left in the view's order, and their new bytes; or why it cannot be done. A single value fills
// every selected cell.
struct pasteplan {
    std::vector<document::celledit> edits; // every covered cell, changed or not
    // The first cell, in reading order, whose value does not fit, and why.
    cellrefusal refused = cellrefusal::none;
    int row = 0;
    int column = 0;
    QString value;
    // The block reaches past the view's last row or column.
    bool outside = false;
    int blockrows = 0;
    int blockcolumns = 0;
    bool ok() const { return refused == cellrefusal::none && !outside; }
};
pasteplan planpaste(const tablesort& rows, const QItemSelectionModel& selection, const QString& text);

} // namespace editor
