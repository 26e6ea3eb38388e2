#pragma once

// What the game makes of a file: the places where its reader cannot read the file as meant, or
// reads a value other than its text says. Included by the editor, tests and benchmarks.

#include "handling/handlingdata.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace handling {

// The line the game stops reading at; the lines after it are not read.
constexpr std::string_view endline = ";the end";
// The game copies each line into a buffer of this many characters and its terminating zero.
constexpr std::size_t gamelinesize = 200;

// error: the game cannot read the file as meant ("Fehler"); hint: it reads a value otherwise
// than its text says, or one outside the range the window hints at ("Hinweis").
enum class findingkind { error, hint };

enum class findingrule {
    longline,   // error: a line over gamelinesize characters; count is its length
    noend,      // error: no endline; line is the last line, 0 for an empty file
    blankline,  // error: an empty or blank line before the end; the game takes the vehicle
                // before it (row, 0 for none) a second time
    repeated,   // error: a later line has the same identifier; other is the line the game uses
    behindend,  // error: a vehicle line after the end, which the game never reads
    readsother, // hint: reads is what the game takes from text; empty when it takes no number
    outofrange, // hint: the value read (reads) lies outside the column's rangehint
    more,       // the list stops at maxfindings; count findings more were found, kind the worst
};

struct finding {
    int line = 0;   // the line's number in the file, from 1
    int row = 0;    // the vehicle row of the line; 0 for a line that is none
    int column = 0; // 2 to 33 for a value's finding, else 0
    findingrule rule = findingrule::readsother;
    findingkind kind = findingkind::hint;
    std::string vehicle; // the row's identifier, as the file holds it
    std::string text;    // the value as the file holds it
    std::string reads;   // what the game reads instead, as text
    int other = 0;       // repeated: the line the game uses instead
    long long count = 0; // longline: the line's length; more: the findings left out
};

// The range a column's tooltip gives, "[least - most]". Ranges are checked for land vehicles
// only: boats and aircraft use many columns with other meanings.
struct rangehint {
    int column;
    double least, most;
    const char* leasttext;
    const char* mosttext;
    bool checked; // whether the check holds values to it
};
extern const rangehint rangetable[];
extern const int rangecount;
// The hint of a column, nullptr for one without.
const rangehint* rangeof(int column);

// Which lines the check reads: the lines as the file holds them (as read, or as last saved), or
// the lines a Save would write now. Values always come from the rows.
enum class checkbasis { stored, saved };
// What the check looks for: everything, or only the errors (the question before a Save and the
// vehicle list's marks need no hints, and the values' hints are most of the work).
enum class checkscope { all, errors };

// More are counted, not listed, so a file of bad values cannot fill the memory.
constexpr std::size_t maxfindings = 100'000;

// The findings of the file in the order of its lines and, within a line, of its columns; a
// finding of the whole file (noend, then more) comes last.
std::vector<finding> checkfile(const handlingdata& data, checkbasis basis = checkbasis::stored,
                               checkscope scope = checkscope::all);

// The findings checkfile gives for the line of row, a vehicle row the game reads whose
// identifier is not empty, but for repeated, which only identifiers change: what an edit of the
// row's values can change.
std::vector<finding> checkrow(const handlingdata& data, int row, checkbasis basis = checkbasis::stored,
                              checkscope scope = checkscope::all);

// Whether one of the findings is an error.
bool haserror(const std::vector<finding>& findings);

// The errors of after that before does not have, in the order of after: what a Save of after
// over a file with before's findings would break. Findings match by their rule and line.
std::vector<finding> newerrors(const std::vector<finding>& before, const std::vector<finding>& after);

} // namespace handling
