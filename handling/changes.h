#pragma once

// What a Save would change in the file on disk, line by line, for the editor's preview.
// Included by the editor and tests.

#include "handling/handlingdata.h"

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
    // Lines that a Save writes with the same fields but other blanks or another terminator.
    int layoutonly = 0;
    bool empty() const { return lines.empty() && layoutonly == 0; }
};

// What a Save of data now would change in a file that holds ondisk: the lines savedlines
// writes, CR LF after each, compared line by line with ondisk cut as the reader cuts it.
savechanges changesonsave(const handlingdata& data, std::string_view ondisk);

} // namespace handling
