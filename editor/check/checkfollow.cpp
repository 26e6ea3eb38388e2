// The list of findings following the document's edits of values: only the lines of the rows
// edited are checked anew, their findings put where the whole check has them.
#include "editor/check/checkwindow.h"

#include "editor/document/document.h"
#include "handling/columns.h"

#include <QLabel>
#include <QTableView>

#include <algorithm>

namespace editor {

namespace {

using handling::finding;
using handling::findingrule;

// The findings of the whole file, behind those of the lines.
bool ofthefile(const finding& f) {
    return f.rule == findingrule::openend || f.rule == findingrule::noend ||
           f.rule == findingrule::toolarge || f.rule == findingrule::more;
}

} // namespace

void checkwindow::note(const std::vector<std::pair<int, int>>& cells) {
    // Past this many rows the whole check, which runs in parallel, is as quick.
    constexpr std::size_t most = 1000;
    const bool values = std::all_of(cells.begin(), cells.end(), [](const std::pair<int, int>& cell) {
        return cell.second >= 2 && cell.second <= handling::fieldcount;
    });
    if (!values || changedrows.size() + cells.size() > most) {
        whole = true;
        changedrows.clear();
    } else if (!whole) {
        for (const auto& cell : cells)
            changedrows.push_back(cell.first);
    }
    schedule();
}

void checkwindow::catchup() {
    std::vector<int> rows;
    rows.swap(changedrows);
    if (whole || doc.path().isEmpty() || !follow(std::move(rows))) {
        refresh();
        return;
    }
    stale = false;
    showsummary();
    list->setAccessibleDescription(summary->text());
}

bool checkwindow::follow(std::vector<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const handling::handlingdata& data = doc.table();
    const auto tail = [this] {
        const std::vector<finding>& all = findings->findings();
        auto at = all.end();
        while (at != all.begin() && ofthefile(*(at - 1)))
            --at;
        return at;
    };
    for (const int row : rows) {
        const std::vector<finding>& all = findings->findings();
        // A list that stops at its limit depends on every line.
        if (!all.empty() && all.back().rule == findingrule::more)
            return false;
        std::optional<std::vector<finding>> now = handling::checkrowline(data, row, state);
        if (!now)
            return false;
        const int line = data.carline(row);
        const auto first =
            std::lower_bound(all.begin(), tail(), line, [](const finding& f, int at) { return f.line < at; });
        const auto last =
            std::upper_bound(first, tail(), line, [](int at, const finding& f) { return at < f.line; });
        findings->replacefindings(static_cast<int>(first - all.begin()), static_cast<int>(last - all.begin()),
                                  std::move(*now));
    }
    // The size's finding, the last but a capped list's.
    const std::vector<finding>& all = findings->findings();
    const bool large = !all.empty() && all.back().rule == findingrule::toolarge;
    std::vector<finding> size;
    if (std::optional<finding> f = handling::sizefinding(state))
        size.push_back(std::move(*f));
    const int count = static_cast<int>(all.size());
    findings->replacefindings(large ? count - 1 : count, count, std::move(size));
    return findings->findings().size() <= handling::maxfindings;
}

} // namespace editor
