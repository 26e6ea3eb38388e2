#pragma once

// What a Save would change in the file on disk, line by line, for the editor's preview.
// Included by the editor and tests.

#include "handling/handlingdata.h"

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace handling {

// Where one field lies in a line: its first byte and its length.
using fieldspan = std::pair<std::size_t, std::size_t>;

// One line that a Save would write with other fields than the file holds.
struct linechange {
    int slot = 0;       // the line's number in the file, from 1
    int row = 0;        // the vehicle row written there; 0 for a line that is no vehicle's
    bool before = true; // whether the file has this line
    bool after = true;  // whether the Save writes this line
    std::string old;    // the line in the file, without its terminator
    std::string now;    // the line the Save writes, without its terminator
    // The fields of old and of now that differ from the field at the same place on the other side.
    std::vector<fieldspan> oldmarks;
    std::vector<fieldspan> nowmarks;
};

struct savechanges {
    std::vector<linechange> lines;
    // Changed lines beyond the limit, counted only.
    int more = 0;
    // Lines that a Save writes with the same fields but other blanks or another terminator.
    int layoutonly = 0;
    // The comparison was cancelled part-way; what it holds is incomplete.
    bool cancelled = false;
    bool empty() const { return lines.empty() && more == 0 && layoutonly == 0; }
};

// How far a comparison goes: at most limit changed lines are kept whole, and progress, when
// given, hears every few thousand lines how many of how many are done, and cancels by returning
// false.
struct changelimits {
    std::size_t limit = std::size_t(-1);
    std::function<bool(int done, int total)> progress;
};

// What a Save of data now would change in a file that holds ondisk: the lines savedlines
// writes, each with its end, compared line by line with ondisk cut as the reader cuts it.
savechanges changesonsave(const handlingdata& data, std::string_view ondisk, const changelimits& limits = {});

} // namespace handling
