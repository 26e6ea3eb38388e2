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

} // namespace

tablesort::tablesort(vehicletable& table, QObject* parent) : QSortFilterProxyModel(parent), table(table) {
    // Connected before the proxy's own: a changed row has its new key when it is sorted in again.
    connect(&table, &QAbstractItemModel::dataChanged, this, &tablesort::rekey);
    const auto drop = [this] {
        keys.clear();
        texts.clear();
        keyed = 0;
    };
    connect(&table, &QAbstractItemModel::modelAboutToBeReset, this, drop);
    connect(&table, &QAbstractItemModel::layoutAboutToBeChanged, this, drop);
    setSourceModel(&table);
}

tablesort::sortkey tablesort::keyof(int row, int column, int text) const {
    const std::string_view cell = table.doc().cell(row, column);
    if (numeric(column))
        if (const std::optional<double> value = number(cell))
            return {*value, -1};
    std::string words =
        codes(column) ? foldedtext(toolkit::tobytes(celltext(column, cell))) : foldedtext(cell);
    if (text < 0) {
        text = static_cast<int>(texts.size());
        texts.emplace_back();
    }
    texts[static_cast<std::size_t>(text)] = std::move(words);
    return {0, text};
}

void tablesort::rekey(const QModelIndex& topleft, const QModelIndex& bottomright) {
    if (keyed == 0 || topleft.column() > tablecolumn(keyed) || bottomright.column() < tablecolumn(keyed))
        return;
    for (int r = topleft.row(); r <= bottomright.row() && r < static_cast<int>(keys.size()); ++r)
        keys[static_cast<std::size_t>(r)] = keyof(r + 1, keyed, keys[static_cast<std::size_t>(r)].text);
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
    const int count = table.doc().carcount();
    if (keyed != column || static_cast<int>(keys.size()) != count) {
        keys.clear();
        texts.clear();
        keys.reserve(static_cast<std::size_t>(count));
        for (int row = 1; row <= count; ++row)
            keys.push_back(keyof(row, column));
        keyed = column;
    }
    // Numbers first by value, then every other text without regard to case.
    const sortkey& a = keys[static_cast<std::size_t>(left.row())];
    const sortkey& b = keys[static_cast<std::size_t>(right.row())];
    int order = 0;
    if (a.text < 0 && b.text < 0)
        order = a.value < b.value ? -1 : (b.value < a.value ? 1 : 0);
    else if (a.text < 0 || b.text < 0)
        order = a.text < 0 ? -1 : 1;
    else
        order = texts[static_cast<std::size_t>(a.text)].compare(texts[static_cast<std::size_t>(b.text)]);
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
