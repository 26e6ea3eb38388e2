#pragma once

// Two handling files side by side: the vehicles matched by identifier and the fields that
// differ, and against a common base which side changed each. Included by the editor, tests and
// benchmarks.

#include "handling/handlingdata.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace handling {

// For each row of from, the row of to with the same identifier, or 0: the n-th row of a
// repeated identifier goes with the n-th row of that identifier on the other side. Index 0 is 0.
std::vector<int> matchrows(const handlingdata& from, const handlingdata& to);

// How a differing field stands against the common base.
enum class fieldstate : std::uint8_t {
    differs,  // compared without a base
    take,     // only there changed it: the base holds here's value
    kept,     // only here changed it: the base holds there's value
    conflict, // both changed it, to different values, or the base lacks the vehicle
};

// A field of columns 2 to 33 whose value here differs from its value there. The values are the
// tables' cells, read where they are when they are shown.
struct fielddiff {
    int here = 0;  // the row in the open file
    int there = 0; // the row in the other file
    int base = 0;  // the row in the base; 0 without one, or when it lacks the vehicle
    int column = 0;
    fieldstate state = fieldstate::differs;
};

struct comparison {
    std::vector<fielddiff> fields; // in the order of here's rows, then of the columns
    std::vector<int> onlyhere;     // rows of here no row of there matches
    std::vector<int> onlythere;    // rows of there no row of here matches
    // With a base, for each of onlyhere and onlythere whether the base lacks the vehicle: then
    // that side added it; otherwise the other side removed it.
    std::vector<bool> newhere;
    std::vector<bool> newthere;
    // The matches it was made with: for each row of here, its row there and in the base (0 for
    // none; empty without a base), as matchrows gives them. A later edit of a value keeps them.
    std::vector<int> match;
    std::vector<int> basematch;
};

// How here's field column of row stands against there's row other, and against base's row old
// (0: the base lacks the vehicle; base nullptr without one); nothing when the values are alike.
std::optional<fieldstate> comparefield(const handlingdata& here, int row, const handlingdata& there,
                                       int other, const handlingdata* base, int old, int column);

// Compares here with there, each field also with base where one is given.
comparison comparetables(const handlingdata& here, const handlingdata& there,
                         const handlingdata* base = nullptr);

} // namespace handling
