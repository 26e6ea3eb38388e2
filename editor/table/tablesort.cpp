#include "editor/table/tablesort.h"

#include "editor/document/document.h"
#include "editor/table/vehicletable.h"
#include "handling/columns.h"
#include "toolkit/toolkit.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

namespace editor {

namespace {

// A Windows-1252 byte in lower case: the code page's capitals lie 32 below their small letters,
// but for four pairs of its own. Folding the bytes spares a sort of a large file a conversion of
// every cell it compares.
unsigned char folded(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
        return static_cast<unsigned char>(b + 32);
    switch (b) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        return static_cast<unsigned char>(b + 16);
    case 0x9F: // Ÿ
        return 0xFF;
    default:
        return b;
    }
}

std::string foldedtext(std::string_view text) {
    std::string out(text.size(), '\0');
    std::transform(text.begin(), text.end(), out.begin(),
                   [](char c) { return static_cast<char>(folded(c)); });
    return out;
}

int comparefolded(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (folded(a[i]) != folded(b[i]))
            return folded(a[i]) < folded(b[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A decimal number as the file writes one: an optional sign, digits with at most one point.
std::optional<double> number(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative || (!text.empty() && text.front() == '+'))
        text.remove_prefix(1);
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (std::count(text.begin(), text.end(), '.') > 1 || std::none_of(text.begin(), text.end(), digit) ||
        !std::all_of(text.begin(), text.end(), [&](char c) { return digit(c) || c == '.'; }))
        return std::nullopt;
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return negative ? -value : value;
}

// Numbers first by value, then every other text without regard to case.
int comparenumbers(std::string_view a, std::string_view b) {
    const std::optional<double> x = number(a), y = number(b);
    if (x && y)
        return *x < *y ? -1 : (*y < *x ? 1 : 0);
    if (x || y)
        return x ? -1 : 1;
    return comparefolded(a, b);
}

} // namespace

tablesort::tablesort(vehicletable& table, QObject* parent) : QSortFilterProxyModel(parent), table(table) {
    setSourceModel(&table);
}

void tablesort::setidentifierfilter(const QString& text) {
    const std::string part = foldedtext(toolkit::tobytes(text));
    if (part == identifierpart)
        return;
    identifierpart = part;
    invalidateFilter();
}

void tablesort::setclassfilter(const QString& code) {
    const std::string wanted = toolkit::tobytes(code);
    if (wanted == classcode)
        return;
    classcode = wanted;
    invalidateFilter();
}

int tablesort::rowof(const QModelIndex& index) const {
    return vehicletable::rowof(mapToSource(index));
}

QModelIndex tablesort::indexof(int row, int doccolumn) const {
    return mapFromSource(table.indexof(row, doccolumn));
}

bool tablesort::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const int column = doccolumn(left.column());
    const document& doc = table.doc();
    const std::string_view a = doc.cell(vehicletable::rowof(left), column);
    const std::string_view b = doc.cell(vehicletable::rowof(right), column);
    int order = 0;
    if (numeric(column))
        order = comparenumbers(a, b);
    else if (!codes(column))
        order = comparefolded(a, b);
    else if (a != b)
        order = comparefolded(toolkit::tobytes(celltext(column, a)), toolkit::tobytes(celltext(column, b)));
    if (order != 0)
        return order < 0;
    // Equals stand in the file's order, descending too: Qt asks lessThan(right, left) then.
    return sortOrder() == Qt::AscendingOrder ? left.row() < right.row() : left.row() > right.row();
}

bool tablesort::filterAcceptsRow(int sourcerow, const QModelIndex&) const {
    const document& doc = table.doc();
    const int row = sourcerow + 1;
    if (!classcode.empty() && doc.cell(row, handling::col::vehicleclass) != classcode)
        return false;
    if (identifierpart.empty())
        return true;
    const std::string_view id = doc.cell(row, handling::col::identifier);
    return std::search(id.begin(), id.end(), identifierpart.begin(), identifierpart.end(),
                       [](char a, char b) { return folded(a) == static_cast<unsigned char>(b); }) != id.end();
}

} // namespace editor
