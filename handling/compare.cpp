/*
 * Pairs the vehicles of two tables by identifier and lists the fields in which paired rows differ.
 * matchrows does the pairing through a hash table; comparetables runs it for here against there
 * and, with a base, for each side against that base, then walks the pairs column by column.
 * comparefield judges a single field by the same statefor rule, so both give the same state for
 * the same rows.
 */
#include "handling/compare.h"

#include "handling/rowline.h"
#include "handling/storage.h"

#include <functional>

namespace handling {

std::vector<int> matchrows(const handlingdata& from, const handlingdata& to) {
    // to's rows in an open-addressing table keyed by identifier, at most half full: the first
    // row of each identifier, and each row's next namesake, taken one by one as from's rows
    // of that identifier come.
    const int count = to.carcount();
    // A power of two, so that mask can stand in for a modulo: 20 rows give 64 slots.
    std::size_t size = 16;
    while (size < 2 * static_cast<std::size_t>(count))
        size *= 2;
    const std::size_t mask = size - 1;
    std::vector<int> first(size, 0), last(size, 0), next(static_cast<std::size_t>(count) + 1, 0);
    const auto slotof = [&](std::string_view id) {
        std::size_t slot = std::hash<std::string_view>{}(id)&mask;
        // Row 0 marks a free slot, as rows count from 1. The probe ends because at least half the
        // slots stay free.
        while (first[slot] != 0 && to.cell(first[slot], 1) != id)
            slot = (slot + 1) & mask;
        return slot;
    };
    for (int row = 1; row <= count; ++row) {
        const std::size_t slot = slotof(to.cell(row, 1));
        if (first[slot] == 0)
            first[slot] = row;
        else
            next[last[slot]] = row;
        last[slot] = row;
    }
    // From here on last is the namesake that comes next.
    for (std::size_t slot = 0; slot < size; ++slot)
        last[slot] = first[slot];
    std::vector<int> match(static_cast<std::size_t>(from.carcount()) + 1, 0);
    for (int row = 1; row <= from.carcount(); ++row) {
        const std::size_t slot = slotof(from.cell(row, 1));
        // With namesakes at rows 3 and 7 of to, three such rows in from get 3, 7 and 0.
        if (const int found = last[slot]; found != 0) {
            match[row] = found;
            last[slot] = next[found];
        }
    }
    return match;
}

namespace {

// Callers pass only values that differ, so was equals at most one of them. With was 1400, here
// 1400 and there 1500 it is take; here 1500 and there 1400 is kept; 1500 and 1600 is conflict.
fieldstate statefor(bool inbase, std::string_view was, std::string_view value, std::string_view otherval) {
    return !inbase           ? fieldstate::conflict
           : was == value    ? fieldstate::take
           : was == otherval ? fieldstate::kept
                             : fieldstate::conflict;
}

} // namespace

std::optional<fieldstate> comparefield(const handlingdata& here, int row, const handlingdata& there,
                                       int other, const handlingdata* base, int old, int column) {
    const std::string_view value = here.cell(row, column), otherval = there.cell(other, column);
    if (value == otherval)
        return std::nullopt;
    if (!base)
        return fieldstate::differs;
    return statefor(old != 0, old != 0 ? base->cell(old, column) : std::string_view(), value, otherval);
}

comparison comparetables(const handlingdata& here, const handlingdata& there, const handlingdata* base) {
    comparison result;
    result.match = matchrows(here, there);
    if (base)
        result.basematch = matchrows(here, *base);
    const std::vector<int>& match = result.match;
    const std::vector<int>& basematch = result.basematch;
    std::vector<bool> matched(static_cast<std::size_t>(there.carcount()) + 1, false);
    for (int row = 1; row <= here.carcount(); ++row) {
        const int other = match[row];
        if (other == 0) {
            result.onlyhere.push_back(row);
            continue;
        }
        matched[other] = true;
        const carrow mine = storage::car(here, row), theirs = storage::car(there, other);
        // Most vehicles are alike: one comparison of all their fields' bytes clears them.
        if (mine.span(2, fieldcount) == theirs.span(2, fieldcount)) {
            // Equal bytes may still be cut differently, as "12","3" and "1","23" are, so the sizes
            // must agree too. The last column is left out: equal totals settle its size.
            bool same = true;
            for (int column = 2; column < fieldcount && same; ++column)
                same = mine.cell(column).size() == theirs.cell(column).size();
            if (same)
                continue;
        }
        const int old = base ? basematch[row] : 0;
        const carrow common = old != 0 ? storage::car(*base, old) : carrow();
        for (int column = 2; column <= fieldcount; ++column) {
            const std::string_view value = mine.cell(column), otherval = theirs.cell(column);
            if (value == otherval)
                continue;
            fieldstate state = fieldstate::differs;
            if (base) {
                const std::string_view was = common.cell(column);
                state = statefor(old != 0, was, value, otherval);
            }
            result.fields.push_back({row, other, old, column, state});
        }
    }
    for (int row = 1; row <= there.carcount(); ++row)
        if (!matched[row])
            result.onlythere.push_back(row);
    if (base) {
        for (int row : result.onlyhere)
            result.newhere.push_back(basematch[row] == 0);
        // basematch is indexed by here's rows, so there's rows need a match of their own. A second
        // namesake counts as new when the base has just one.
        const std::vector<int> theirbase = matchrows(there, *base);
        for (int row : result.onlythere)
            result.newthere.push_back(theirbase[row] == 0);
    }
    return result;
}

} // namespace handling
