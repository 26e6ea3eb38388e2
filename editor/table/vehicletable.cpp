#include "editor/table/vehicletable.h"

#include "editor/document/document.h"
#include "editor/document/kindfields.h"
#include "handling/columns.h"
#include "toolkit/ranges.h"
#include "toolkit/toolkit.h"

#include <algorithm>

namespace editor {

namespace {

QString markwords(int column, std::string_view cell) {
    const handling::rangehint* bounds = range(column);
    return bounds ? toolkit::rangewords(
                        toolkit::checkrange({bounds->least, bounds->most}, toolkit::totext(cell)))
                  : QString();
}

QString headername(int column) {
    return kindof(column) == fieldkind::identifier ? QStringLiteral("Fahrzeug") : fieldname(column);
}

// The identifier column of a cell's row: a vehicle's, or its kind line's.
int identifierof(int column) {
    return kindofcolumn(column) ? kindidentifier(column) : handling::col::identifier;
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
    connect(&doc, &document::rowschanged, this, reset);
}

int vehicletable::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : held.rowcount(columnof(0));
}

int vehicletable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shownkind ? 1 + handling::valuecount(*shownkind) : tablecolumncount;
}

int vehicletable::columnof(int tablecolumn) const {
    return shownkind ? kindcolumn(*shownkind, tablecolumn) : doccolumn(tablecolumn);
}

int vehicletable::tablecolumnof(int doccolumn) const {
    if (kindofcolumn(doccolumn) != shownkind)
        return -1;
    const int column = shownkind ? kindvalue(doccolumn) : tablecolumn(doccolumn);
    return column >= 0 && column < columnCount() ? column : -1;
}

QModelIndex vehicletable::indexof(int row, int doccolumn) const {
    if (kindofcolumn(doccolumn) != shownkind)
        return {};
    return index(row - 1, shownkind ? kindvalue(doccolumn) : tablecolumn(doccolumn));
}

void vehicletable::setkind(std::optional<handling::linekind> kind) {
    if (kind == shownkind)
        return;
    beginResetModel();
    shownkind = kind;
    endResetModel();
}

QVariant vehicletable::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = rowof(index);
    const int column = columnof(index.column());
    if (role == columnrole)
        return column;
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
        return QStringLiteral("%1, %2: %3")
            .arg(headername(column), toolkit::totext(held.cell(row, identifierof(column))),
                 celltext(column, cell));
    default:
        return {};
    }
}

QVariant vehicletable::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const int column = columnof(section);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return headername(column);
    if (role == Qt::ToolTipRole && kindofcolumn(column)) {
        // The game's name and unit, and the range where the value has one.
        const QString game = valuegamename(column), said = hint(column);
        return said.isEmpty() ? game : game + QLatin1Char('\n') + said;
    }
    if (role == Qt::ToolTipRole) {
        const QString said = hint(column);
        return said.isEmpty() ? QVariant() : said;
    }
    return {};
}

Qt::ItemFlags vehicletable::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return flags;
    const int column = columnof(index.column());
    if (column == handling::col::abs)
        return flags | Qt::ItemIsUserCheckable;
    if (kindof(column) == fieldkind::identifier)
        return flags;
    // A short line takes a value only right behind its last one.
    return held.fits(rowof(index), column, "0") ? flags | Qt::ItemIsEditable : flags;
}

bool vehicletable::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const int row = rowof(index);
    const int column = columnof(index.column());
    if (role == Qt::CheckStateRole && column == handling::col::abs) {
        held.setcell(row, column, handling::abscode(value.toInt() == Qt::Checked));
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    const bytesresult result = bytesfor(column, value.toString(), held.cell(row, column));
    if (result.refused != cellrefusal::none)
        return false;
    held.setcell(row, column, result.bytes);
    return true;
}

void vehicletable::cellschanged(const std::vector<std::pair<int, int>>& cells) {
    // One change over the cells' bounds: a step of many cells is one update of the views and of
    // the order, not one per cell. Cells of rows not shown (vehicles or another kind) are left out.
    int top = rowCount(), bottom = -1, left = columnCount(), right = -1;
    for (const auto& [row, column] : cells) {
        const QModelIndex at = row >= 1 && row <= rowCount() ? indexof(row, column) : QModelIndex();
        if (!at.isValid())
            continue;
        top = std::min(top, at.row());
        bottom = std::max(bottom, at.row());
        left = std::min(left, at.column());
        right = std::max(right, at.column());
    }
    if (bottom >= 0)
        emit dataChanged(index(top, left), index(bottom, right));
}

} // namespace editor
