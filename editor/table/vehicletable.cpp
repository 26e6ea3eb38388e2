#include "editor/table/vehicletable.h"

#include "editor/document/document.h"
#include "editor/document/fields.h"
#include "editor/document/layout.h"
#include "handling/columns.h"
#include "handling/fieldcodes.h"
#include "toolkit/ranges.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <array>

namespace editor {

namespace {

using layout::fieldrow;

// The choices of a code box, nullptr for a column that shows its cells as they stand.
const handling::codetable* codesof(int column) {
    const fieldrow* row = layout::findfield(column);
    return row && row->coded ? row->choices : nullptr;
}

const std::optional<toolkit::valuerange>& rangeof(int column) {
    static const auto ranges = [] {
        std::array<std::optional<toolkit::valuerange>, handling::columncount> all{};
        for (const fieldrow& row : layout::fieldtable)
            if (row.control == layout::kind::text && row.tooltip)
                all[row.column] = toolkit::parserange(QString::fromUtf8(row.tooltip));
        return all;
    }();
    return ranges[column];
}

QString markwords(int column, std::string_view cell) {
    const std::optional<toolkit::valuerange>& range = rangeof(column);
    return range ? toolkit::rangewords(toolkit::checkrange(*range, toolkit::totext(cell))) : QString();
}

QString headername(int column) {
    return column == handling::col::identifier ? QStringLiteral("Fahrzeug") : fieldname(column);
}

} // namespace

vehicletable::vehicletable(document& doc, QObject* parent) : QAbstractTableModel(parent), held(doc) {
    connect(&doc, &document::cellchanged, this, &vehicletable::cellchanged);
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
    return parent.isValid() ? 0 : held.carcount();
}

int vehicletable::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : tablecolumncount;
}

QString vehicletable::shown(int column, std::string_view cell) {
    if (const handling::codetable* codes = codesof(column))
        if (const auto word = handling::codetext(*codes, cell))
            return QString::fromUtf8(word->data(), static_cast<qsizetype>(word->size()));
    return toolkit::totext(cell);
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
        return abs && handling::absstate(cell) ? QString() : shown(column, cell);
    case Qt::EditRole:
        return shown(column, cell);
    case Qt::CheckStateRole:
        if (!abs)
            return {};
        if (const auto state = handling::absstate(cell))
            return *state ? Qt::Checked : Qt::Unchecked;
        return Qt::PartiallyChecked;
    case markrole:
        return markwords(column, cell);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        // As the form's box: its hint, and the mark's words as a last line.
        const QString words = markwords(column, cell);
        const QString range = hint(column);
        return words.isEmpty() ? range : range + QLatin1Char('\n') + words;
    }
    case Qt::AccessibleTextRole:
        return QStringLiteral("%1, %2: %3")
            .arg(headername(column), toolkit::totext(held.cell(row, handling::col::identifier)),
                 shown(column, cell));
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
        const QString range = hint(column);
        return range.isEmpty() ? QVariant() : range;
    }
    return {};
}

Qt::ItemFlags vehicletable::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return flags;
    const int column = doccolumn(index.column());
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

vehicletable::bytesresult vehicletable::bytesfor(int column, const QString& text, std::string_view cell) {
    // What the cell shows already goes back as it stands, an unknown code too.
    if (text == shown(column, cell))
        return {std::string(cell)};
    if (column <= handling::col::identifier || column > handling::fieldcount)
        return {{}, cellrefusal::readonly};
    if (!std::all_of(text.cbegin(), text.cend(), toolkit::incodepage))
        return {{}, cellrefusal::codepage};
    const int limit = typinglimit(column);
    if (limit > 0 && text.size() > limit)
        return {{}, cellrefusal::toolong};
    const std::string bytes = toolkit::tobytes(text);
    if (const handling::codetable* codes = codesof(column)) {
        // A word of the box, or one of its codes as the file writes it ("F" for Vorne).
        if (const auto code = handling::textcode(*codes, text.toStdString()))
            return {std::string(*code)};
        if (handling::codetext(*codes, bytes))
            return {bytes};
        return {{}, cellrefusal::nochoice};
    }
    if (column == handling::col::abs && !handling::absstate(bytes))
        return {{}, cellrefusal::notabs};
    return {bytes};
}

bool vehicletable::numeric(int column) {
    return rangeof(column) || column == handling::col::gears || column == handling::col::abs;
}

bool vehicletable::coded(int column) {
    return codesof(column) != nullptr;
}

QString vehicletable::hint(int column) {
    const fieldrow* row = layout::findfield(column);
    return row && row->tooltip ? QString::fromUtf8(row->tooltip) : QString();
}

int vehicletable::typinglimit(int column) {
    return column == handling::col::flags ? layout::flagstypinglimit : 0;
}

void vehicletable::cellchanged(int row, int column) {
    if (row < 1 || row > held.carcount() || column < handling::col::identifier ||
        column > handling::fieldcount)
        return;
    const QModelIndex at = indexof(row, column);
    emit dataChanged(at, at);
}

} // namespace editor
