/*
 * Serves the document's vehicle lines to Qt views as a flat table and keeps no cell text itself. A
 * read turns the index into a document row and column, fetches the cell's bytes and shapes them
 * for the role asked; an edit goes the other way and is handed to the document. The setter tells
 * the views nothing: they hear of a change through the document's signals, as a dataChanged over a
 * rectangle for cells and as a reset for a new file or changed lines.
 */
#include "editor/table/vehicletable.h"

#include "editor/document/document.h"
#include "handling/columns.h"
#include "toolkit/ranges.h"
#include "toolkit/toolkit.h"

#include <algorithm>

namespace editor {

namespace {

// Empty for a column without a range, so such a cell gets no mark and no extra line in its hint.
QString markwords(int column, std::string_view cell) {
    const handling::rangehint* bounds = range(column);
    return bounds ? toolkit::rangewords(
                        toolkit::checkrange({bounds->least, bounds->most}, toolkit::totext(cell)))
                  : QString();
}

QString headername(int column) {
    return column == handling::col::identifier ? QStringLiteral("Fahrzeug") : fieldname(column);
}

} // namespace

vehicletable::vehicletable(document& doc, QObject* parent) : QAbstractTableModel(parent), held(doc) {
    connect(&doc, &document::cellschanged, this, &vehicletable::cellschanged);
    // The document has read the new file, or added or removed a vehicle line, already; the
    // views ask for everything anew.
    const auto reset = [this] {
        beginResetModel();
        endResetModel();
    };
    connect(&doc, &document::reloaded, this, reset);
    // Qt runs slots in the order they were connected. The table window makes this model before it
    // connects its own slot to rowschanged, so the reset is done when that slot looks for the
    // form's vehicle again.
    connect(&doc, &document::rowschanged, this, reset);
}

int vehicletable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : held.carcount();
}

int vehicletable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : tablecolumncount;
}

QVariant vehicletable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= held.carcount() || index.column() >= tablecolumncount)
        return {};
    const int row = rowof(index);
    const int column = doccolumn(index.column());
    const std::string_view cell = held.cell(row, column);
    const bool abs = column == handling::col::abs;
    switch (role) {
    case Qt::DisplayRole:
        // ABS shows as its check box; a text other than 0 and 1 stands beside it.
        return abs && handling::absstate(cell) ? QString() : celltext(column, cell);
    case Qt::EditRole:
        return celltext(column, cell);
    case Qt::CheckStateRole:
        if (!abs)
            return {};
        return handling::absread(cell) ? Qt::Checked : Qt::Unchecked;
    case markrole:
        return markwords(column, cell);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        // As the form's box: its hint, and the mark's words as a last line.
        const QString words = markwords(column, cell);
        const QString said = hint(column);
        return words.isEmpty() ? said : said + QLatin1Char('\n') + words;
    }
    case Qt::AccessibleTextRole:
        // One arg call with all three texts fills the places in a single pass; chained calls would
        // also replace a "%2" that stands in an identifier.
        return QStringLiteral("%1, %2: %3")
            .arg(headername(column), toolkit::totext(held.cell(row, handling::col::identifier)),
                 celltext(column, cell));
    default:
        return {};
    }
}

QVariant vehicletable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= tablecolumncount)
        return QAbstractTableModel::headerData(section, orientation, role);
    const int column = doccolumn(section);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return headername(column);
    if (role == Qt::ToolTipRole) {
        const QString said = hint(column);
        // An empty hint becomes an invalid variant, which Qt takes as no tooltip.
        return said.isEmpty() ? QVariant() : said;
    }
    return {};
}

Qt::ItemFlags vehicletable::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return flags;
    const int column = doccolumn(index.column());
    // Checkable but not editable: a click or the space key switches ABS in place, and no text box
    // opens over it.
    if (column == handling::col::abs)
        return flags | Qt::ItemIsUserCheckable;
    return column == handling::col::identifier ? flags : flags | Qt::ItemIsEditable;
}

bool vehicletable::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= held.carcount())
        return false;
    const int row = rowof(index);
    const int column = doccolumn(index.column());
    if (role == Qt::CheckStateRole && column == handling::col::abs) {
        // Qt::Checked is 2, so 0 and the partial state 1 both write the code for off.
        held.setcell(row, column, handling::abscode(value.toInt() == Qt::Checked));
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    const bytesresult result = bytesfor(column, value.toString(), held.cell(row, column));
    // A refused text leaves the document as it was, and false tells the view that nothing was set.
    if (result.refused != cellrefusal::none)
        return false;
    held.setcell(row, column, result.bytes);
    return true;
}

void vehicletable::cellschanged(const std::vector<std::pair<int, int>>& cells) {
    // One change over the cells' bounds: a step of many cells is one update of the views and of
    // the order, not one per cell.
    int top = held.carcount() + 1, bottom = 0, left = handling::fieldcount + 1, right = 0;
    // Cells (3, 5) and (7, 2) give rows 3 to 7 and columns 2 to 5, so unchanged cells in between
    // are announced too. The start values lie outside the table, so the first cell accepted sets
    // all four bounds.
    for (const auto& [row, column] : cells) {
        if (row < 1 || row > held.carcount() || column < handling::col::identifier ||
            column > handling::fieldcount)
            continue;
        top = std::min(top, row);
        bottom = std::max(bottom, row);
        left = std::min(left, column);
        right = std::max(right, column);
    }
    // Accepted rows start at 1, so a bottom still 0 means no cell was of this table, and there is
    // no rectangle to announce.
    if (bottom != 0)
        emit dataChanged(indexof(top, left), indexof(bottom, right));
}

} // namespace editor
