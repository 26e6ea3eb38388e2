#include "editor/table/tablesort.h"

#include "editor/document/document.h"
#include "editor/table/vehicletable.h"
#include "handling/columns.h"
#include "toolkit/toolkit.h"

#include "editor/table/radixsort.h"

#include <algorithm>
#include <charconv>
#include <numeric>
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

tablesort::tablesort(vehicletable& table, QObject* parent) : QAbstractProxyModel(parent), table(table) {
    setSourceModel(&table);
    connect(&table, &QAbstractItemModel::dataChanged, this, &tablesort::changed);
    // The columns are the table's own; its rows' heads stand in another order here.
    connect(&table, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                if (orientation == Qt::Horizontal)
                    emit headerDataChanged(orientation, first, last);
                else if (!shown.empty())
                    emit headerDataChanged(orientation, 0, rowCount() - 1);
            });
    // The table tells of another file, kind or set of vehicles by a reset; any other change of
    // its shape starts anew as well.
    const auto begin = [this] { beginResetModel(); };
    const auto end = [this] {
        keys.clear();
        texts.clear();
        keyed = 0;
        rebuild();
        endResetModel();
    };
    connect(&table, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    connect(&table, &QAbstractItemModel::modelReset, this, end);
    connect(&table, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
    connect(&table, &QAbstractItemModel::layoutChanged, this, end);
    connect(&table, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
    connect(&table, &QAbstractItemModel::rowsInserted, this, end);
    connect(&table, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    connect(&table, &QAbstractItemModel::rowsRemoved, this, end);
    connect(&table, &QAbstractItemModel::columnsAboutToBeInserted, this, begin);
    connect(&table, &QAbstractItemModel::columnsInserted, this, end);
    connect(&table, &QAbstractItemModel::columnsAboutToBeRemoved, this, begin);
    connect(&table, &QAbstractItemModel::columnsRemoved, this, end);
    rebuild();
}

tablesort::sortkey tablesort::keyof(int row, int column, int text) {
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

void tablesort::makekeys(int column) {
    const int count = table.rowCount();
    if (keyed == column && static_cast<int>(keys.size()) == count)
        return;
    keys.clear();
    texts.clear();
    keys.reserve(static_cast<std::size_t>(count));
    for (int row = 1; row <= count; ++row)
        keys.push_back(keyof(row, column));
    keyed = column;
}

int tablesort::sortedby() const {
    return sortcolumn >= 0 && sortcolumn < table.columnCount() ? table.columnof(sortcolumn) : 0;
}

bool tablesort::before(int a, int b) const {
    // Numbers first by value, then every other text without regard to case.
    const sortkey& x = keys[static_cast<std::size_t>(a)];
    const sortkey& y = keys[static_cast<std::size_t>(b)];
    int order = 0;
    if (x.text < 0 && y.text < 0)
        order = x.value < y.value ? -1 : (y.value < x.value ? 1 : 0);
    else if (x.text < 0 || y.text < 0)
        order = x.text < 0 ? -1 : 1;
    else
        order = texts[static_cast<std::size_t>(x.text)].compare(texts[static_cast<std::size_t>(y.text)]);
    if (order != 0)
        return sortorder == Qt::AscendingOrder ? order < 0 : order > 0;
    // Equals stand in the file's order, descending too.
    return a < b;
}

void tablesort::order(std::vector<int>& rows) {
    const int column = sortedby();
    if (column == 0 || rows.size() < 2)
        return;
    makekeys(column);
    // The texts by their ranks, equal texts one rank, every rank above the numbers.
    std::vector<int> bytext(texts.size());
    std::iota(bytext.begin(), bytext.end(), 0);
    std::sort(bytext.begin(), bytext.end(), [this](int a, int b) {
        return texts[static_cast<std::size_t>(a)] < texts[static_cast<std::size_t>(b)];
    });
    std::vector<std::uint64_t> rank(texts.size());
    std::uint64_t next = numberkeyend;
    for (std::size_t i = 0; i < bytext.size(); ++i) {
        if (i == 0 ||
            texts[static_cast<std::size_t>(bytext[i])] != texts[static_cast<std::size_t>(bytext[i - 1])])
            ++next;
        rank[static_cast<std::size_t>(bytext[i])] = next;
    }
    std::vector<rowkey> sorted;
    sorted.reserve(rows.size());
    for (const int row : rows) {
        const sortkey& k = keys[static_cast<std::size_t>(row)];
        const std::uint64_t key = k.text < 0 ? numberkey(k.value) : rank[static_cast<std::size_t>(k.text)];
        sorted.push_back({sortorder == Qt::AscendingOrder ? key : ~key, row});
    }
    radixsort(sorted);
    std::transform(sorted.begin(), sorted.end(), rows.begin(), [](const rowkey& r) { return r.row; });
}

bool tablesort::accepts(int tablerow) const {
    const document& doc = table.doc();
    const int row = tablerow + 1;
    // A kind line has no class: the choice of one is for vehicles.
    if (!classcode.empty() && !table.kind() && doc.cell(row, handling::col::vehicleclass) != classcode)
        return false;
    if (identifierpart.empty())
        return true;
    const std::string_view id = doc.cell(row, table.columnof(0));
    return std::search(id.begin(), id.end(), identifierpart.begin(), identifierpart.end(),
                       [](char a, char b) { return folded(a) == static_cast<unsigned char>(b); }) != id.end();
}

void tablesort::setidentifierfilter(const QString& text) {
    const std::string part = foldedtext(toolkit::tobytes(text));
    if (part == identifierpart)
        return;
    identifierpart = part;
    refilter();
}

void tablesort::setclassfilter(const QString& code) {
    const std::string wanted = toolkit::tobytes(code);
    if (wanted == classcode)
        return;
    classcode = wanted;
    refilter();
}

int tablesort::rowof(const QModelIndex& index) const {
    return vehicletable::rowof(mapToSource(index));
}

QModelIndex tablesort::indexof(int row, int doccolumn) const {
    return mapFromSource(table.indexof(row, doccolumn));
}

} // namespace editor
