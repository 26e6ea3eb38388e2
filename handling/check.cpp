#include "handling/check.h"

#include "handling/checklines.h"
#include "handling/gamelines.h"
#include "handling/parallel.h"
#include "handling/storage.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

namespace handling {

// As the window's tooltips give them.
const rangehint rangetable[] = {
    {2, 1.0, 50000.0, "1.0", "50000.0", true},
    {3, 0.0, 20.0, "0.0", "20.0", true},
    {4, 0.0, 20.0, "0.0", "20.0", true},
    {5, 0.0, 20.0, "0.0", "20.0", true},
    {6, -10.0, 10.0, "-10.0", "10.0", true},
    {7, -10.0, 10.0, "-10.0", "10.0", true},
    {8, -10.0, 10.0, "-10.0", "10.0", true},
    {9, 10, 120, "10", "120", true},
    {10, 0.5, 2.0, "0.5", "2.0", true},
    {11, 0.0, 1.0, "0.0", "1.0", true},
    {12, 0.0, 1.0, "0.0", "1.0", true},
    {14, 5.0, 250.0, "5.0", "250.0", true},
    // No range of the game's values: its own vehicles accelerate with 16 to 35, and the game
    // multiplies what it reads by 0.4. Neither the check nor the window holds values to it.
    {15, 0.1, 10.0, "0.1", "10.0", false},
    {18, 0.1, 15.0, "0.1", "15.0", true},
    {19, 0.0, 1.0, "0.0", "1.0", true},
    {21, 10.0, 40.0, "10.0", "40.0", true},
    {22, 0.0, 3.0, "0.0", "3.0", true},
    {23, 0.0, 0.2, "0.0", "0.2", true},
    {24, 0.0, 1.0, "0.0", "1.0", true},
    {25, 0.2, 5.0, "0.2", "5.0", true},
    {26, 1, 100000, "1", "100000", true},
    {27, 0.0, 0.5, "0.0", "0.5", true},
    {28, -0.5, 0.0, "-0.5", "0.0", true},
    {29, 0.0, 1.0, "0.0", "1.0", true},
    {30, 0.0, 1.0, "0.0", "1.0", true},
};
const int rangecount = static_cast<int>(std::size(rangetable));

const rangehint* rangeof(int column) {
    for (const rangehint& hint : rangetable)
        if (hint.column == column)
            return &hint;
    return nullptr;
}

namespace {

std::optional<finding> toolarge(std::size_t size) {
    if (size <= gamefilesize)
        return std::nullopt;
    finding f = makefinding(0, 0, findingrule::toolarge);
    f.count = static_cast<long long>(size);
    return f;
}

// The findings a list cut at maxfindings leaves out, counted, and with byrows by the vehicle rows
// of their own lines, for a list that follows edits.
struct leftcount {
    long long count = 0, errors = 0;
    int line = 0; // the first's
    std::vector<checkstate::leftrow> rows;

    void add(const handlingdata& data, const finding& f, bool byrows) {
        if (count++ == 0)
            line = f.line;
        const int error = f.kind == findingkind::error ? 1 : 0;
        errors += error;
        // A line of blanks names the vehicle before it: only a row's own line counts for it.
        if (byrows && f.row != 0 && data.carline(f.row) == f.line) {
            if (rows.empty() || rows.back().row != f.row)
                rows.push_back({f.row, 0, 0});
            ++rows.back().count;
            rows.back().errors += error;
        }
    }
    // Those of later lines.
    void join(const leftcount& later) {
        if (later.count == 0)
            return;
        if (count == 0)
            line = later.line;
        count += later.count;
        errors += later.errors;
        for (const checkstate::leftrow& r : later.rows) {
            if (!rows.empty() && rows.back().row == r.row) {
                rows.back().count += r.count;
                rows.back().errors += r.errors;
            } else {
                rows.push_back(r);
            }
        }
    }
};

// A piece of the lines, checked by whichever run takes it. Once the list is full, a piece done
// keeps only the count of its findings.
struct piece {
    collector found;
    leftcount left;
    bool done = false;
};

} // namespace

std::vector<finding> checkfile(const handlingdata& data, checkbasis basis, checkscope scope,
                               checkstate* state) {
    // As saved, the lines are those a Save would write, each with its end.
    const gametext text(data, basis == checkbasis::saved);
    gamelines read = readgamelines(text);
    const bool byrows = state != nullptr;

    collector all;
    leftcount left;
    bool bylines = true;
    // A finding after maxfindings is counted, and by its row for a list that follows edits.
    const auto add = [&](finding&& f) {
        if (all.list.size() >= maxfindings)
            left.add(data, f, byrows);
        all.add(std::move(f));
    };
    const auto take = [&](piece& part) {
        for (finding& f : part.found.list)
            add(std::move(f));
        std::vector<finding>().swap(part.found.list);
        if (part.left.count != 0) {
            if (all.more == 0)
                all.moreline = part.left.line;
            all.more += part.left.count;
            all.moreerror = all.moreerror || part.left.errors != 0;
            left.join(part.left);
        }
        bylines = bylines && part.found.more == 0;
        all.addmore(part.found);
    };

    // The runs take the pieces in the order of the lines, and each piece joins the list as soon
    // as those before it did: a file of many findings holds about the listed ones, not all.
    // Capacity not written to costs no memory; a short list gives it back below.
    const int lines = static_cast<int>(read.lines.size());
    const int runs = runsfor(lines, 16384);
    const int pieces = std::min(lines, runs * 16);
    std::vector<piece> parts(static_cast<std::size_t>(pieces));
    std::atomic<int> next{0};
    std::mutex joining;
    int joined = 0;
    if (pieces > 0)
        all.list.reserve(maxfindings + 4);
    inruns(runs, [&](int) {
        for (int p = next++; p < pieces; p = next++) {
            piece& part = parts[static_cast<std::size_t>(p)];
            const auto last = static_cast<int>(runstart(lines, pieces, p + 1));
            for (auto index = static_cast<int>(runstart(lines, pieces, p)); index < last; ++index)
                checkgameline(read, index, scope, part.found);
            const std::lock_guard<std::mutex> lock(joining);
            part.done = true;
            if (p != joined && all.list.size() >= maxfindings) {
                // Every finding of a later piece is left out.
                for (const finding& f : part.found.list)
                    part.left.add(data, f, byrows);
                std::vector<finding>().swap(part.found.list);
            }
            while (joined < pieces && parts[static_cast<std::size_t>(joined)].done)
                take(parts[static_cast<std::size_t>(joined++)]);
        }
    });

    if (read.endline != 0)
        for (int row = 1; row <= data.carcount(); ++row)
            if (data.carline(row) > read.endline) {
                finding f = makefinding(data.carline(row), row, findingrule::behindend);
                // The line's identifier, as written: the writer keeps it, whatever the cell says.
                std::string_view id;
                gametokens(text.line(data.carline(row)), &id, 1);
                f.vehicle = std::string(id);
                add(std::move(f));
            }
    if (read.openend != 0)
        all.list.push_back(makefinding(read.openend, 0, findingrule::openend));
    else if (read.runaway)
        all.list.push_back(makefinding(data.linecount(), 0, findingrule::noend));
    if (state) {
        checkstate cut;
        cut.cutline = left.line;
        cut.leftout = left.count;
        cut.lefterrors = left.errors;
        cut.bylines = bylines;
        cut.leftrows = std::move(left.rows);
        cut.basis = basis;
        cut.scope = scope;
        cut.size = text.size;
        cut.endline = read.endline;
        *state = std::move(cut);
        for (int slot = 0; slot <= gameslots; ++slot) {
            const int last = read.lastof[static_cast<std::size_t>(slot)];
            state->lastline[static_cast<std::size_t>(slot)] =
                last >= 0 ? read.lines[static_cast<std::size_t>(last)].first : 0;
        }
        // An edited row's line as a Save writes it may differ from the one stored.
        if (basis == checkbasis::saved)
            for (int row = 1; row <= data.carcount(); ++row)
                if (storage::cartouched(data, row) && data.carline(row) >= 1 &&
                    data.carline(row) <= data.linecount())
                    state->linesizes.emplace_back(row, text.line(data.carline(row)).size());
    }
    if (std::optional<finding> f = toolarge(text.size))
        all.list.push_back(std::move(*f));
    if (all.more != 0) {
        finding f = makefinding(all.moreline, 0, findingrule::more);
        f.kind = all.moreerror ? findingkind::error : findingkind::hint;
        f.count = all.more;
        all.list.push_back(std::move(f));
    }
    // A list shorter than its room is moved into a vector of its size, once the game's lines
    // are let go.
    if (all.list.size() + all.list.size() / 8 < all.list.capacity()) {
        std::vector<gameline>().swap(read.lines);
        read.joined.clear();
        all.list.shrink_to_fit();
    }
    return std::move(all.list);
}

std::optional<finding> sizefinding(const checkstate& state) {
    return toolarge(state.size);
}

void leaveout(checkstate& state, int row, const std::vector<finding>& found) {
    using leftrow = checkstate::leftrow;
    const auto at = std::lower_bound(state.leftrows.begin(), state.leftrows.end(), row,
                                     [](const leftrow& r, int at) { return r.row < at; });
    leftrow now{row, static_cast<int>(found.size()),
                static_cast<int>(std::count_if(found.begin(), found.end(), [](const finding& f) {
                    return f.kind == findingkind::error;
                }))};
    if (at != state.leftrows.end() && at->row == row) {
        state.leftout -= at->count;
        state.lefterrors -= at->errors;
        *at = now;
    } else {
        state.leftrows.insert(at, now);
    }
    state.leftout += now.count;
    state.lefterrors += now.errors;
}

std::optional<finding> morefinding(const checkstate& state) {
    if (state.leftout == 0)
        return std::nullopt;
    finding f = makefinding(state.cutline, 0, findingrule::more);
    f.kind = state.lefterrors != 0 ? findingkind::error : findingkind::hint;
    f.count = state.leftout;
    return f;
}

std::vector<finding> namesakes(const handlingdata& data) {
    // One pass over the lines, none of them held: a slot's line is a namesake once a later line
    // takes the slot, and the line it names is the slot's last, known at the end.
    const gametext text(data, false);
    gamelines read;
    struct taken {
        bool seen = false, listed = false;
        finding line;
    };
    std::vector<taken> byslot(gameslots + 1);
    std::vector<int> slotof;
    std::vector<finding> found;
    eachgameline(text, read, [&](const gameline& g) {
        if (g.mark != 0 || g.slot < 0)
            return;
        taken& before = byslot[static_cast<std::size_t>(g.slot)];
        if (before.seen && before.listed) {
            found.push_back(std::move(before.line));
            slotof.push_back(g.slot);
        }
        // As the check of a line has it: a vehicle line, not glued to an empty one.
        before.seen = true;
        before.listed = !g.glued && g.slot != unknownslot;
        if (before.listed) {
            before.line = makefinding(g.first, g.row, findingrule::repeated);
            before.line.vehicle = std::string(g.identifier);
        }
        before.line.other = g.first;
    });
    for (std::size_t k = 0; k < found.size(); ++k)
        found[k].other = byslot[static_cast<std::size_t>(slotof[k])].line.other;
    std::stable_sort(found.begin(), found.end(),
                     [](const finding& a, const finding& b) { return a.line < b.line; });
    return found;
}

bool haserror(const std::vector<finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const finding& f) { return f.kind == findingkind::error; });
}

std::vector<finding> newerrors(const std::vector<finding>& before, const std::vector<finding>& after) {
    // The rules of before's errors on each line, one bit each: a list of many findings is looked
    // up without a sort.
    static_assert(static_cast<int>(findingrule::more) < 32);
    int lines = 0;
    for (const finding& f : before)
        lines = std::max(lines, f.line);
    std::vector<std::uint32_t> known(static_cast<std::size_t>(lines) + 1, 0);
    const auto bit = [](const finding& f) { return std::uint32_t(1) << static_cast<int>(f.rule); };
    for (const finding& f : before)
        if (f.kind == findingkind::error && f.line >= 0)
            known[static_cast<std::size_t>(f.line)] |= bit(f);
    // A missing end line is the file's, wherever its last line lies now.
    const bool hadnoend = std::any_of(before.begin(), before.end(),
                                      [](const finding& f) { return f.rule == findingrule::noend; });
    std::vector<finding> added;
    for (const finding& f : after)
        if (f.kind == findingkind::error && !(f.rule == findingrule::noend && hadnoend) &&
            (f.line < 0 || f.line > lines || (known[static_cast<std::size_t>(f.line)] & bit(f)) == 0))
            added.push_back(f);
    return added;
}

} // namespace handling
