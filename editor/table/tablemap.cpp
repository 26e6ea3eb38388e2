/*
 * Keeps the choice and order of the rows the views see in two lists that mirror each other: shown
 * holds the table's row for each place in the view, place the place of each table row, or -1 for a
 * hidden one. Filters and changed cells work out which rows go and come, then call remove and
 * insert; a sort, or a changed value that breaks the order, goes through relayout. Each of these
 * changes shown and then calls replace to bring place in line, between the calls that tell the
 * views. The index functions only read the lists.
 */
#include "editor/table/tablesort.h"

#include "editor/table/vehicletable.h"

#include <algorithm>
#include <iterator>

namespace editor {

// The row map: the rows shown in their order, and the views told of every change to it as
// QSortFilterProxyModel tells them (runs of rows removed and inserted, a layout change for a
// sort), so that the current cell and the selection stay on their vehicles.

void tablesort::replace(std::size_t first) {
    // Rows before first keep their places. Hidden rows are not reached from shown, so their -1
    // must be set by the caller.
    for (std::size_t p = first; p < shown.size(); ++p)
        place[static_cast<std::size_t>(shown[p])] = static_cast<int>(p);
}

// Sends the views no signal itself, so once they are attached it must run inside a model reset.
// place gets an entry for hidden rows too, and its size serves as the table's row count elsewhere.
void tablesort::rebuild() {
    const int count = table.rowCount();
    shown.clear();
    for (int row = 0; row < count; ++row)
        if (accepts(row))
            shown.push_back(row);
    order(shown);
    place.assign(static_cast<std::size_t>(count), -1);
    replace();
}

void tablesort::remove(const std::vector<int>& proxyrows) {
    // In runs of rows side by side, from the last: the views hear of each run on its own.
    std::size_t end = proxyrows.size();
    // proxyrows must ascend without repeats. Places 2, 3, 4 and 7 go as 7, then 2 to 4: taken from
    // the end, a run does not shift the places still to be removed.
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && proxyrows[start - 1] == proxyrows[start] - 1)
            --start;
        const int first = proxyrows[start], last = proxyrows[end - 1];
        beginRemoveRows({}, first, last);
        // Must come before the erase, while shown still names the rows that go.
        for (int p = first; p <= last; ++p)
            place[static_cast<std::size_t>(shown[static_cast<std::size_t>(p)])] = -1;
        shown.erase(shown.begin() + first, shown.begin() + last + 1);
        replace(static_cast<std::size_t>(first));
        endRemoveRows();
        end = start;
    }
}

void tablesort::insert(std::vector<int> tablerows) {
    if (tablerows.empty())
        return;
    // tablerows must come in the table's order: order() leaves them as they are without a sort
    // column, and keeps equals as they came with one.
    order(tablerows);
    const int column = sortedby();
    // order() returns early for a single row without making keys, yet before() reads them.
    if (column != 0)
        makekeys(column);
    const auto goesbefore = [&](int a, int b) { return column != 0 ? before(a, b) : a < b; };
    // Each behind the rows before it; the rows that go to one place come in as one run, the
    // runs from the last, so that the places of those before stay as found.
    std::vector<std::pair<std::size_t, std::size_t>> runs; // the place, the first of tablerows
    auto low = shown.begin();
    for (std::size_t i = 0; i < tablerows.size(); ++i) {
        // Both lists are in the same order, so the search goes on from the last place found. Rows
        // going to places 1, 1 and 3 give the runs (1, 0) and (3, 2): one row goes in at 3, then
        // two at 1.
        low = std::partition_point(low, shown.end(), [&](int r) { return goesbefore(r, tablerows[i]); });
        const auto at = static_cast<std::size_t>(low - shown.begin());
        if (runs.empty() || runs.back().first != at)
            runs.emplace_back(at, i);
    }
    for (std::size_t k = runs.size(); k-- > 0;) {
        const std::size_t at = runs[k].first, from = runs[k].second;
        const std::size_t to = k + 1 < runs.size() ? runs[k + 1].second : tablerows.size();
        beginInsertRows({}, static_cast<int>(at), static_cast<int>(at + (to - from) - 1));
        shown.insert(shown.begin() + static_cast<std::ptrdiff_t>(at),
                     tablerows.begin() + static_cast<std::ptrdiff_t>(from),
                     tablerows.begin() + static_cast<std::ptrdiff_t>(to));
        replace(at);
        endInsertRows();
    }
}

void tablesort::refilter() {
    // gone holds places in the view, come rows of the table, which the removal does not shift.
    std::vector<int> gone;
    for (std::size_t p = 0; p < shown.size(); ++p)
        if (!accepts(shown[p]))
            gone.push_back(static_cast<int>(p));
    std::vector<int> come;
    for (std::size_t row = 0; row < place.size(); ++row)
        if (place[row] < 0 && accepts(static_cast<int>(row)))
            come.push_back(static_cast<int>(row));
    remove(gone);
    insert(std::move(come));
}

// apply must leave shown and place in agreement. Persistent indexes move by way of the table's
// row, noted before apply changes shown: one at place 0 over row 5 goes to place 3 if place[5] is
// 3 afterwards, in its old column.
template <typename change> void tablesort::relayout(change apply) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList from = persistentIndexList();
    std::vector<int> rowsof;
    rowsof.reserve(static_cast<std::size_t>(from.size()));
    for (const QModelIndex& at : from)
        rowsof.push_back(at.row() < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(at.row())]
                                                                   : -1);
    apply();
    QModelIndexList to;
    to.reserve(from.size());
    for (qsizetype i = 0; i < from.size(); ++i) {
        const int row = rowsof[static_cast<std::size_t>(i)];
        const int now = row >= 0 ? place[static_cast<std::size_t>(row)] : -1;
        to.push_back(now >= 0 ? createIndex(now, from[i].column()) : QModelIndex());
    }
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void tablesort::sort(int column, Qt::SortOrder order) {
    if (column == sortcolumn && order == sortorder)
        return;
    // Set before relayout, since order() reads both.
    sortcolumn = column;
    sortorder = order;
    relayout([this] {
        // From the file's order, so that equals keep it.
        shown.clear();
        // place still holds the old places here, and so tells which rows the filters let through
        // without asking them again.
        for (std::size_t row = 0; row < place.size(); ++row)
            if (place[row] >= 0)
                shown.push_back(static_cast<int>(row));
        this->order(shown);
        replace();
    });
}

void tablesort::changed(const QModelIndex& topleft, const QModelIndex& bottomright, const QList<int>& roles) {
    if (!topleft.isValid() || !bottomright.isValid())
        return;
    const int left = topleft.column(), right = bottomright.column();
    const int last = std::min(bottomright.row(), static_cast<int>(place.size()) - 1);
    // A changed row has its new key before it is sorted in again.
    const int keycolumn = keyed == 0 ? -1 : table.tablecolumnof(keyed);
    // Hidden rows have keys too, so these are renewed whether shown or not, a text going into its
    // old slot. The document's rows count one above the table's.
    if (keycolumn >= left && keycolumn <= right)
        for (int r = topleft.row(); r <= last && r < static_cast<int>(keys.size()); ++r)
            keys[static_cast<std::size_t>(r)] = keyof(r + 1, keyed, keys[static_cast<std::size_t>(r)].text);
    const bool resorts = sortedby() != 0 && sortcolumn >= left && sortcolumn <= right;
    std::vector<int> gone, moved, kept, come;
    for (int r = topleft.row(); r <= last; ++r) {
        const int at = place[static_cast<std::size_t>(r)];
        if (at < 0) {
            if (accepts(r))
                come.push_back(r);
        } else if (!accepts(r)) {
            gone.push_back(at);
        } else {
            (resorts ? moved : kept).push_back(r);
        }
    }
    // Gathered in the table's order, the places need not ascend after a sort, as remove requires.
    std::sort(gone.begin(), gone.end());
    remove(gone);
    if (!moved.empty()) {
        makekeys(sortedby());
        // The unchanged rows are still in order among themselves, so if no changed row is out of
        // order with a neighbour, the whole list is sorted and needs no layout change.
        const auto astray = [this](int r) {
            const auto at = static_cast<std::size_t>(place[static_cast<std::size_t>(r)]);
            return (at > 0 && before(r, shown[at - 1])) ||
                   (at + 1 < shown.size() && before(shown[at + 1], r));
        };
        if (std::any_of(moved.begin(), moved.end(), astray))
            relayout([&] {
                // The rows that stay in order as they stand, the changed ones sorted and merged in.
                std::vector<char> moving(place.size(), 0);
                for (const int r : moved)
                    moving[static_cast<std::size_t>(r)] = 1;
                std::vector<int> rest;
                rest.reserve(shown.size());
                std::copy_if(shown.begin(), shown.end(), std::back_inserter(rest),
                             [&](int r) { return moving[static_cast<std::size_t>(r)] == 0; });
                std::vector<int> sorted = moved;
                order(sorted);
                // Each found by halves among the rest: few changed rows cost few comparisons.
                shown.clear();
                auto from = rest.begin();
                // In ascending order, with 10, 20 and 30 in rest and changed values 5 and 25,
                // shown becomes 5, 10, 20, 25, 30.
                for (const int r : sorted) {
                    const auto at =
                        std::partition_point(from, rest.end(), [&](int x) { return before(x, r); });
                    shown.insert(shown.end(), from, at);
                    shown.push_back(r);
                    from = at;
                }
                shown.insert(shown.end(), from, rest.end());
                replace();
            });
        kept.insert(kept.end(), moved.begin(), moved.end());
    }
    if (!kept.empty()) {
        // One rectangle from the first place to the last: rows at 2 and 9 report 2 to 9, those
        // between included. The places are read after relayout, so they are the new ones.
        int top = static_cast<int>(shown.size()), bottom = -1;
        for (const int r : kept) {
            top = std::min(top, place[static_cast<std::size_t>(r)]);
            bottom = std::max(bottom, place[static_cast<std::size_t>(r)]);
        }
        emit dataChanged(index(top, left), index(bottom, right), roles);
    }
    // Comes last, because insert searches shown by halves and needs the changed rows back in
    // order.
    insert(std::move(come));
}

QModelIndex tablesort::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex tablesort::parent(const QModelIndex&) const {
    return {};
}

int tablesort::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown.size());
}

int tablesort::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table.columnCount();
}

bool tablesort::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QModelIndex tablesort::sibling(int row, int column, const QModelIndex&) const {
    return index(row, column);
}

QModelIndex tablesort::mapToSource(const QModelIndex& proxyindex) const {
    if (!proxyindex.isValid() || proxyindex.row() >= static_cast<int>(shown.size()))
        return {};
    return table.index(shown[static_cast<std::size_t>(proxyindex.row())], proxyindex.column());
}

QModelIndex tablesort::mapFromSource(const QModelIndex& sourceindex) const {
    if (!sourceindex.isValid() || sourceindex.row() >= static_cast<int>(place.size()))
        return {};
    const int at = place[static_cast<std::size_t>(sourceindex.row())];
    // A hidden row gives an invalid index, which indexof passes on to its callers. Columns are the
    // same on both sides.
    return at < 0 ? QModelIndex() : createIndex(at, sourceindex.column());
}

QVariant tablesort::headerData(int section, Qt::Orientation orientation, int role) const {
    // A column's head stands with no row shown too; a row's head is its vehicle's.
    if (orientation == Qt::Horizontal)
        return table.headerData(section, orientation, role);
    if (section < 0 || section >= static_cast<int>(shown.size()))
        return {};
    return table.headerData(shown[static_cast<std::size_t>(section)], orientation, role);
}

} // namespace editor
