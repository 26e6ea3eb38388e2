// The list of findings following the document's edits of values: only the lines of the rows
// edited are checked anew, their findings put where the whole check has them.
#include "editor/check/checkwindow.h"

#include "editor/document/document.h"
#include "handling/columns.h"

#include <QLabel>
#include <QTableView>

#include <algorithm>
#include <new>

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
        // A Save before the list follows stores the rows' lines anew.
        for (const auto& cell : cells) {
            changedrows.push_back(cell.first);
            handling::holdlinesize(doc.table(), cell.first, state);
        }
    }
    schedule();
}

void checkwindow::catchup() {
    std::vector<int> rows;
    rows.swap(changedrows);
    bool followed = false;
    try {
        followed = !whole && !doc.path().isEmpty() && follow(std::move(rows));
    } catch (const std::bad_alloc&) {
        // The whole check says why it cannot list the findings.
    }
    if (!followed) {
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
        std::optional<std::vector<finding>> now = handling::checkrowline(data, row, state);
        if (!now)
            return false;
        const int line = data.carline(row);
        // A list cut at its limit: a line behind the cut is counted; the line cut in two, the
        // whole check.
        if (state.cutline != 0 && line > state.cutline && state.bylines) {
            handling::leaveout(state, row, *now);
            continue;
        }
        const std::vector<finding>& all = findings->findings();
        const auto first =
            std::lower_bound(all.begin(), tail(), line, [](const finding& f, int at) { return f.line < at; });
        const auto last =
            std::upper_bound(first, tail(), line, [](int at, const finding& f) { return at < f.line; });
        if (state.cutline != 0 && line >= state.cutline)
            return false;
        const long grown = static_cast<long>(now->size()) - (last - first);
        findings->replacefindings(static_cast<int>(first - all.begin()), static_cast<int>(last - all.begin()),
                                  std::move(*now));
        // The cut stays after maxfindings findings of lines: those pushed behind it are counted,
        // those it gives back listed.
        const int lines = static_cast<int>(tail() - all.begin());
        if (lines > static_cast<int>(handling::maxfindings)) {
            const int from = static_cast<int>(handling::maxfindings);
            std::vector<finding> gone(all.begin() + from, all.begin() + lines);
            findings->replacefindings(from, lines, {});
            handling::pushout(data, state, gone);
        } else if (grown < 0 && state.cutline != 0) {
            std::optional<std::vector<finding>> back =
                handling::pullin(data, state, static_cast<std::size_t>(-grown));
            if (!back)
                return false;
            findings->replacefindings(lines, lines, std::move(*back));
        }
    }
    // The findings of the file: an open or missing end line as they were, the size's and the cut's
    // as counted now.
    const std::vector<finding>& all = findings->findings();
    const auto from = tail();
    std::vector<finding> file;
    for (auto at = from; at != all.end(); ++at)
        if (at->rule == findingrule::openend || at->rule == findingrule::noend)
            file.push_back(*at);
    if (std::optional<finding> f = handling::sizefinding(state))
        file.push_back(std::move(*f));
    if (std::optional<finding> f = handling::morefinding(state))
        file.push_back(std::move(*f));
    findings->replacefindings(static_cast<int>(from - all.begin()), static_cast<int>(all.size()),
                              std::move(file));
    return true;
}

} // namespace editor
