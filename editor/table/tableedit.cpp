/*
 * Draws and edits the table's cells, and turns cells into tab-separated text and back. The
 * delegate picks a cell's box by the document's column its index names, fills it from the edit
 * role and hands its text to the model. copiedblock reads the rectangle around the selection;
 * planpaste splits a text, lays it over the view's cells and converts the values to bytes. It only
 * plans: the edits or a refusal go back to the caller, and the document stays as it is.
 */
#include "editor/table/tableedit.h"

#include "editor/table/tablesort.h"
#include "toolkit/toolkit.h"

#include <QItemSelectionModel>
#include <QPainter>

#include <algorithm>

namespace editor {

namespace {

// Inclusive bounds; bottom and right of -1 make the default empty, so that a loop from top to
// bottom does not run.
struct block {
    int top = 0, left = 0, bottom = -1, right = -1;
};

// The rectangle around the selected cells, from the selection's ranges: a selection of a whole
// large file holds millions of cells.
block around(const QItemSelection& ranges) {
    block b;
    if (ranges.isEmpty())
        return b;
    // Begun from a real range, since a minimum taken against the default 0 would hold top and left
    // at 0. Rows 3 to 4 and 7 to 9 give 3 to 9.
    b = {ranges.front().top(), ranges.front().left(), ranges.front().bottom(), ranges.front().right()};
    for (const QItemSelectionRange& range : ranges) {
        b.top = std::min(b.top, range.top());
        b.bottom = std::max(b.bottom, range.bottom());
        b.left = std::min(b.left, range.left());
        b.right = std::max(b.right, range.right());
    }
    return b;
}

// The lines of a tab-separated block, a last line feed (or CR LF) ending the block, not
// beginning an empty row.
std::vector<QStringList> parseblock(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Only one line feed goes: a second one before it still makes an empty row. An empty text
    // splits into one row of one empty field, so there is a first value to read in any case.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    std::vector<QStringList> lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.push_back(line.split(QLatin1Char('\t')));
    return lines;
}

} // namespace

void celldelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (!index.data(vehicletable::markrole).toString().isEmpty())
        toolkit::drawrangemark(*painter, option.rect, option.palette);
}

QWidget* celldelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    const int column = index.data(vehicletable::columnrole).toInt();
    QWidget* editor = nullptr;
    if (codes(column)) {
        auto* box = new toolkit::combobox(parent);
        for (const QString& word : codewords(column))
            box->additem(word);
        editor = box;
    } else {
        auto* box = new toolkit::textbox(parent);
        box->settypinglimit(typinglimit(column));
        // The range heard as in the form's box, before a mark adds its words to it.
        box->setToolTip(hint(column));
        box->setAccessibleDescription(hint(column));
        box->setrange(toolkit::boundsof(range(column)));
        editor = box;
    }
    // Named as its cell, so that a screen reader, and a mark typed into it, say which one.
    editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString() +
                              QStringLiteral(", ") + index.siblingAtColumn(0).data().toString());
    return editor;
}

void celldelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* box = qobject_cast<toolkit::combobox*>(editor))
        box->settext(text);
    else if (auto* line = qobject_cast<toolkit::textbox*>(editor))
        line->settext(text);
}

void celldelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* box = qobject_cast<toolkit::combobox*>(editor))
        model->setData(index, box->text());
    else if (auto* line = qobject_cast<toolkit::textbox*>(editor))
        model->setData(index, line->text());
}

QString copiedblock(const QItemSelectionModel& selection) {
    if (!selection.hasSelection())
        return {};
    const QAbstractItemModel& model = *selection.model();
    const block b = around(selection.selection());
    QString text;
    for (int r = b.top; r <= b.bottom; ++r) {
        for (int c = b.left; c <= b.right; ++c) {
            const QModelIndex cell = model.index(r, c);
            // An unselected cell adds no text but keeps its tab or line feed, so that the cells
            // after it stay in their columns.
            if (selection.isSelected(cell))
                text += cell.data(Qt::EditRole).toString();
            text += c < b.right ? QLatin1Char('\t') : QLatin1Char('\n');
        }
    }
    return text;
}

pasteplan planpaste(const tablesort& rows, const QItemSelectionModel& selection, const QString& text) {
    pasteplan plan;
    QItemSelection targets = selection.selection();
    if (targets.isEmpty() && selection.currentIndex().isValid())
        targets.select(selection.currentIndex(), selection.currentIndex());
    if (targets.isEmpty() || text.isEmpty())
        return plan;
    const std::vector<QStringList> lines = parseblock(text);
    plan.blockrows = static_cast<int>(lines.size());
    // The widest line sets the block's width, while a shorter one covers only its own cells: lines
    // of 1 and 2 fields make a block of 2 by 2 with 3 cells covered.
    for (const QStringList& line : lines)
        plan.blockcolumns = std::max(plan.blockcolumns, static_cast<int>(line.size()));

    // Each covered cell in reading order, with its value.
    struct target {
        QModelIndex cell;
        QString value;
    };
    std::vector<target> covered;
    if (plan.blockrows == 1 && plan.blockcolumns == 1) {
        // indexes() lists the cells range by range; sorted by row, then column, they make the
        // first refusal the first in reading order.
        QModelIndexList cells = targets.indexes();
        std::sort(cells.begin(), cells.end());
        for (const QModelIndex& cell : cells)
            covered.push_back({cell, lines.front().front()});
    } else {
        const block b = around(targets);
        // Checked for the whole block before an index is made: 3 rows at row 8 of 10 would end at
        // 11, so the plan stays without edits rather than taking the part that fits.
        if (b.top + plan.blockrows > rows.rowCount() || b.left + plan.blockcolumns > rows.columnCount()) {
            plan.outside = true;
            return plan;
        }
        for (int r = 0; r < plan.blockrows; ++r)
            for (int c = 0; c < static_cast<int>(lines[r].size()); ++c)
                covered.push_back({rows.index(b.top + r, b.left + c), lines[r][c]});
    }

    const document& doc = static_cast<const vehicletable*>(rows.sourceModel())->doc();
    for (const target& t : covered) {
        // The view's row changes with sort and filter, so the plan names the document's row and
        // column.
        const int row = rows.rowof(t.cell);
        const int column = t.cell.data(vehicletable::columnrole).toInt();
        bytesresult bytes = bytesfor(column, t.value, doc.cell(row, column));
        if (bytes.refused != cellrefusal::none) {
            plan.refused = bytes.refused;
            plan.row = row;
            plan.column = column;
            plan.value = t.value;
            // One refused value empties the plan, so that no part of a paste is left to carry out.
            plan.edits.clear();
            return plan;
        }
        plan.edits.push_back({row, column, std::move(bytes.bytes)});
    }
    return plan;
}

} // namespace editor
