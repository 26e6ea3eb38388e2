// The comparison window following the document's edits of values: only the fields edited are
// compared anew, each put where the whole comparison would list it.
#include "editor/compare/comparewindow.h"

#include "editor/compare/comparekinds.h"
#include "editor/document/document.h"
#include "handling/columns.h"
#include "toolkit/pacer.h"

#include <QLabel>

#include <algorithm>
#include <tuple>

namespace editor {

void comparewindow::note(const std::vector<std::pair<int, int>>& cells) {
    // Past this many, placing each costs more than the whole comparison.
    constexpr std::size_t most = 1000;
    const bool values = std::all_of(cells.begin(), cells.end(), [](const std::pair<int, int>& cell) {
        return cell.second >= 2 && cell.second <= handling::fieldcount;
    });
    if (!values || changed.size() + cells.size() > most) {
        stale = true;
        changed.clear();
    } else if (!stale) {
        changed.insert(changed.end(), cells.begin(), cells.end());
    }
    later->ask();
}

void comparewindow::catchup() {
    later->done();
    if (stale) {
        refresh();
        return;
    }
    if (changed.empty())
        return;
    std::vector<std::pair<int, int>> cells;
    cells.swap(changed);
    follow(std::move(cells));
}

int comparewindow::placeof(int row, int column, bool conflict) const {
    const entrylist& all = model->entries();
    // Conflicts first, then the fields with the vehicles only here among them, then the vehicles
    // only there; each part in the order of here's rows and columns.
    const auto first = all.begin() + (conflict ? 0 : counts.conflicts);
    const auto last = conflict ? all.begin() + counts.conflicts : all.end() - kindlisted - counts.onlythere;
    const auto key = [](const entry& e) {
        return e.what == entry::field ? std::make_pair(e.diff.here, e.diff.column) : std::make_pair(e.row, 0);
    };
    return static_cast<int>(
        std::lower_bound(first, last, std::make_pair(row, column),
                         [&](const entry& e, const std::pair<int, int>& at) { return key(e) < at; }) -
        all.begin());
}

void comparewindow::follow(std::vector<std::pair<int, int>> cells) {
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    const bool three = !basepath.isEmpty();
    const auto count = [this](const handling::fielddiff& d, int by) {
        counts.fields += by;
        counts.conflicts += d.state == handling::fieldstate::conflict ? by : 0;
        tochange += d.state == handling::fieldstate::take ? by : 0;
    };
    for (const auto& [row, column] : cells) {
        const int there = row < static_cast<int>(match.size()) ? match[static_cast<std::size_t>(row)] : 0;
        if (there == 0)
            continue;
        const int old = three ? basematch[static_cast<std::size_t>(row)] : 0;
        const std::optional<handling::fieldstate> state =
            handling::comparefield(doc.table(), row, other, there, three ? &base : nullptr, old, column);
        const handling::fielddiff now{row, there, old, column, state.value_or(handling::fieldstate::differs)};
        const bool conflict = state == handling::fieldstate::conflict;
        int at = -1;
        for (const bool inconflicts : {true, false}) {
            const int k = placeof(row, column, inconflicts);
            const entrylist& all = model->entries();
            if (k < static_cast<int>(all.size()) && all[std::size_t(k)].what == entry::field &&
                all[std::size_t(k)].diff.here == row && all[std::size_t(k)].diff.column == column) {
                at = k;
                break;
            }
        }
        if (at >= 0) {
            const entry was = model->entries()[std::size_t(at)];
            count(was.diff, -1);
            if (state && conflict == (was.diff.state == handling::fieldstate::conflict)) {
                // Still listed in its place: its value or its state changed.
                count(now, 1);
                model->changeentry(at, {entry::field, now, 0});
                continue;
            }
            model->removeentry(at);
        }
        if (!state)
            continue;
        // Placed before it is counted: the conflicts counted bound their part.
        const int place = placeof(row, column, conflict);
        count(now, 1);
        model->insertentry(place, {entry::field, now, 0});
    }
    status->setText(comparestatus(withkinds(counts, kindcounts)));
    updatebuttons();
}

} // namespace editor
