#include "handling/check.h"
#include "handling/columns.h"

#include "handling/gamevalues.h"
#include "handling/parallel.h"
#include "handling/save.h"
#include "handling/storage.h"
#include "handling/tokens.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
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
    // Vehicles accelerate with values far above it (16 to 35 in our sample files): the hint is not
    // in the game's unit, and holding values to it would flag every vehicle.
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

// The rule a cell breaks, if any, with what the game reads in reads; land says whether the
// row's range hints apply.
struct cellcheck {
    gamereader how = gamereader::number;
    const rangehint* range = nullptr;
};

std::optional<findingrule> checkcell(const cellcheck& rule, std::string_view text, bool land,
                                     std::string& reads) {
    double value = 0;
    switch (rule.how) {
    case gamereader::number: {
        const gamenumber n = readnumber(text);
        if (n.length != text.size()) {
            reads = numbertext(n.value);
            return findingrule::readsother;
        }
        value = n.value;
        break;
    }
    case gamereader::integer: {
        const long long read = readinteger(text);
        const gamenumber n = readnumber(text);
        // "75.0" means what the game reads, 75; "2.5" does not.
        if (n.length != text.size() || n.value != static_cast<double>(read)) {
            reads = std::to_string(read);
            return findingrule::readsother;
        }
        value = static_cast<double>(read);
        break;
    }
    case gamereader::letter:
        if (text.size() == 1)
            return std::nullopt;
        reads = std::string(text.substr(0, 1));
        return findingrule::readsother;
    case gamereader::hex: {
        const gamehex read = readhex(text);
        if (read.whole)
            return std::nullopt;
        reads = read.number ? hextext(read.value) : std::string();
        return findingrule::readsother;
    }
    }
    if (!land || !rule.range || !rule.range->checked ||
        (value >= rule.range->least && value <= rule.range->most))
        return std::nullopt;
    reads = numbertext(value);
    return findingrule::outofrange;
}

bool isblankline(std::string_view line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return isblank(c); });
}

// Findings in order up to maxfindings; those after are counted.
struct collector {
    std::vector<finding> list;
    long long more = 0;
    bool moreerror = false;
    int moreline = 0;

    void add(finding&& f) {
        if (list.size() < maxfindings) {
            list.push_back(std::move(f));
            return;
        }
        if (more++ == 0)
            moreline = f.line;
        moreerror = moreerror || f.kind == findingkind::error;
    }
    void addmore(const collector& other) {
        if (other.more == 0)
            return;
        if (more == 0)
            moreline = other.moreline;
        more += other.more;
        moreerror = moreerror || other.moreerror;
    }
};

finding linefinding(int line, int row, findingrule rule, const handlingdata& data) {
    finding f;
    f.line = line;
    f.row = row;
    f.rule = rule;
    f.kind = rule == findingrule::readsother || rule == findingrule::outofrange ? findingkind::hint
                                                                                : findingkind::error;
    if (row != 0)
        f.vehicle = std::string(data.cell(row, 1));
    return f;
}

// For each row up to lastrow, the last row up to lastrow with its identifier: the one the game
// keeps. Rows with the empty identifier are their own.
std::vector<int> lastnamesakes(const handlingdata& data, int lastrow) {
    std::vector<int> last(static_cast<std::size_t>(lastrow) + 1);
    std::size_t size = 16;
    while (size < 2 * static_cast<std::size_t>(lastrow))
        size *= 2;
    std::vector<int> table(size, 0);
    std::vector<std::uint32_t> at(static_cast<std::size_t>(lastrow) + 1, 0);
    const std::size_t mask = size - 1;
    for (int row = 1; row <= lastrow; ++row) {
        const std::string_view id = data.cell(row, 1);
        last[row] = row;
        if (id.empty())
            continue;
        std::size_t slot = std::hash<std::string_view>{}(id)&mask;
        while (table[slot] != 0 && data.cell(table[slot], 1) != id)
            slot = (slot + 1) & mask;
        table[slot] = row;
        at[row] = static_cast<std::uint32_t>(slot);
    }
    for (int row = 1; row <= lastrow; ++row)
        if (!data.cell(row, 1).empty())
            last[row] = table[at[row]];
    return last;
}

// The slots from first to last, their first vehicle row firstrow, and the last vehicle row
// before them that is no blank line (0 for none).
struct checkrun {
    int first = 1, last = 0, firstrow = 1, before = 0;
    collector found;
};

void checklines(const handlingdata& data, checkbasis basis, checkscope scope,
                const std::vector<int>* namesakes, const std::array<cellcheck, fieldcount + 1>& rules,
                checkrun& run) {
    int row = run.firstrow, before = run.before;
    std::string reads;
    for (int slot = run.first; slot <= run.last; ++slot) {
        const bool vehicle = row <= data.carcount() && data.carline(row) == slot;
        const std::string_view line = data.fileline(slot);
        const std::size_t size =
            vehicle && basis == checkbasis::saved ? savedlinesize(data, row) : line.size();
        const int at = vehicle ? row : 0;
        if (size > gamelinesize) {
            finding f = linefinding(slot, at, findingrule::longline, data);
            f.count = static_cast<long long>(size);
            run.found.add(std::move(f));
        }
        if (!vehicle) {
            if (line.empty())
                run.found.add(linefinding(slot, before, findingrule::blankline, data));
            continue;
        }
        ++row;
        const carrow car = storage::car(data, at);
        const bool blank = basis == checkbasis::saved ? car.span(1, fieldcount).empty() : isblankline(line);
        if (blank) {
            run.found.add(linefinding(slot, before, findingrule::blankline, data));
            continue;
        }
        before = at;
        if (namesakes && (*namesakes)[at] != at) {
            finding f = linefinding(slot, at, findingrule::repeated, data);
            f.other = data.carline((*namesakes)[at]);
            run.found.add(std::move(f));
        }
        if (scope == checkscope::errors)
            continue;
        const std::string_view vclass = car.cell(col::vehicleclass);
        const bool land = vclass != "BOAT" && vclass != "FLY";
        int column = 2;
        car.eachcell(2, fieldcount, [&](std::string_view text) {
            // An empty cell is a field the line does not have.
            std::optional<findingrule> broken;
            if (!text.empty() && (broken = checkcell(rules[column], text, land, reads))) {
                finding f = linefinding(slot, at, *broken, data);
                f.column = column;
                f.text = std::string(text);
                f.reads = std::move(reads);
                run.found.add(std::move(f));
            }
            ++column;
        });
    }
}

// The first vehicle row whose line is at slot or after it.
int firstrowfrom(const handlingdata& data, int slot) {
    int low = 1, high = data.carcount() + 1;
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (data.carline(mid) < slot)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

std::array<cellcheck, fieldcount + 1> cellrules() {
    std::array<cellcheck, fieldcount + 1> rules{};
    for (int column = 2; column <= fieldcount; ++column)
        rules[column] = {readerof(column), rangeof(column)};
    return rules;
}

} // namespace

std::vector<finding> checkrow(const handlingdata& data, int row, checkbasis basis, checkscope scope) {
    checkrun run;
    run.first = run.last = data.carline(row);
    run.firstrow = row;
    checklines(data, basis, scope, nullptr, cellrules(), run);
    return std::move(run.found.list);
}

std::vector<finding> checkfile(const handlingdata& data, checkbasis basis, checkscope scope) {
    const std::array<cellcheck, fieldcount + 1> rules = cellrules();

    int endslot = 0;
    for (int slot = 1; slot <= data.linecount() && endslot == 0; ++slot)
        if (data.fileline(slot) == endline)
            endslot = slot;
    const int lastslot = endslot != 0 ? endslot : data.linecount();
    const int readrows = firstrowfrom(data, lastslot + 1) - 1;
    const std::vector<int> namesakes = lastnamesakes(data, readrows);

    std::vector<checkrun> runs(static_cast<std::size_t>(runsfor(lastslot, 16384)));
    const int count = static_cast<int>(runs.size());
    for (int k = 0; k < count; ++k) {
        checkrun& run = runs[static_cast<std::size_t>(k)];
        run.first = static_cast<int>(runstart(lastslot, count, k)) + 1;
        run.last = static_cast<int>(runstart(lastslot, count, k + 1));
        run.firstrow = firstrowfrom(data, run.first);
        // A blank line at the start of a run takes the vehicle before it from the runs before.
        for (int row = run.firstrow - 1; row >= 1 && run.before == 0; --row) {
            const bool blank = basis == checkbasis::saved
                                   ? storage::car(data, row).span(1, fieldcount).empty()
                                   : isblankline(data.cell(row, 0));
            if (!blank)
                run.before = row;
        }
    }
    inruns(count, [&](int k) {
        checklines(data, basis, scope, &namesakes, rules, runs[static_cast<std::size_t>(k)]);
    });

    collector all;
    for (checkrun& run : runs) {
        for (finding& f : run.found.list)
            all.add(std::move(f));
        all.addmore(run.found);
    }
    for (int row = readrows + 1; row <= data.carcount(); ++row)
        all.add(linefinding(data.carline(row), row, findingrule::behindend, data));
    if (endslot == 0)
        all.list.push_back(linefinding(data.linecount(), 0, findingrule::noend, data));
    if (all.more != 0) {
        finding f = linefinding(all.moreline, 0, findingrule::more, data);
        f.kind = all.moreerror ? findingkind::error : findingkind::hint;
        f.count = all.more;
        all.list.push_back(std::move(f));
    }
    return std::move(all.list);
}

bool haserror(const std::vector<finding>& findings) {
    return std::any_of(findings.begin(), findings.end(),
                       [](const finding& f) { return f.kind == findingkind::error; });
}

std::vector<finding> newerrors(const std::vector<finding>& before, const std::vector<finding>& after) {
    std::vector<std::pair<int, findingrule>> known;
    for (const finding& f : before)
        if (f.kind == findingkind::error)
            known.emplace_back(f.line, f.rule);
    std::sort(known.begin(), known.end());
    std::vector<finding> added;
    for (const finding& f : after)
        if (f.kind == findingkind::error &&
            !std::binary_search(known.begin(), known.end(), std::make_pair(f.line, f.rule)))
            added.push_back(f);
    return added;
}

} // namespace handling
