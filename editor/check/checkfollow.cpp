// The list of findings following the document's edits of values: only the rows edited are
// checked anew, their findings put where the whole check has them.
#include "editor/check/checkwindow.h"

#include "editor/document/document.h"
#include "handling/columns.h"

#include <algorithm>

namespace editor {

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
    if (whole || doc.path().isEmpty()) {
        refresh();
        return;
    }
    std::vector<int> rows;
    rows.swap(changedrows);
    stale = false;
    follow(std::move(rows));
}

void checkwindow::follow(std::vector<int> rows) {
    using handling::finding;
    using handling::findingrule;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const handling::handlingdata& data = doc.table();
    for (const int row : rows) {
        const std::vector<finding>& all = findings->findings();
        // A list that stops at its limit, or a line that is blank without its identifier,
        // depends on more than the row.
        const bool capped = !all.empty() && all.back().rule == findingrule::more;
        if (capped || row < 1 || row > data.carcount() || data.cell(row, handling::col::identifier).empty()) {
            refresh();
            return;
        }
        // The list goes by line: the row's findings are those of its line (the file's own
        // finding, at the last line, aside).
        const int line = data.carline(row);
        const auto first = std::lower_bound(all.begin(), all.end(), line,
                                            [](const finding& f, int at) { return f.line < at; });
        auto last =
            std::upper_bound(first, all.end(), line, [](int at, const finding& f) { return at < f.line; });
        while (last != first && (last - 1)->rule == findingrule::noend)
            --last;
        if (std::any_of(first, last, [](const finding& f) { return f.rule == findingrule::behindend; }))
            continue;
        std::vector<finding> now = handling::checkrow(data, row, handling::checkbasis::saved);
        // A namesake stays one: after a long line's finding, before the values'.
        const auto repeated =
            std::find_if(first, last, [](const finding& f) { return f.rule == findingrule::repeated; });
        if (repeated != last) {
            const auto values = std::find_if(
                now.begin(), now.end(), [](const finding& f) { return f.rule != findingrule::longline; });
            now.insert(values, *repeated);
        }
        findings->replacefindings(static_cast<int>(first - all.begin()), static_cast<int>(last - all.begin()),
                                  std::move(now));
        if (findings->findings().size() > handling::maxfindings) {
            refresh();
            return;
        }
    }
    showsummary();
}

} // namespace editor
