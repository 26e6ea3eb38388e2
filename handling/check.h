#pragma once

// What the game makes of a file: the places where its reader cannot read the file as meant, or
// reads a value other than its text says. Included by the editor, tests and benchmarks.

#include "handling/gametable.h"
#include "handling/handlingdata.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace handling {

// The line the game stops reading at; the lines after it are not read.
constexpr std::string_view endline = ";the end";
// The game copies each line into a buffer of this many characters and its terminating zero.
constexpr std::size_t gamelinesize = 200;

// error: the game cannot read the file as meant ("Fehler"); hint: it reads a value otherwise
// than its text says, or one outside the range the window hints at ("Hinweis").
enum class findingkind { error, hint };

// The game reads lines as its own reader cuts them: a lone CR joins two lines, an empty line is
// glued to the next, a NUL ends a line's text. line is the first of the file's lines it holds.
enum class findingrule {
    longline,     // error: a line over gamelinesize characters; count is its length
    lonecr,       // error: the line ends in a lone CR, which joins it to the next (other)
    emptyline,    // error: an empty line, which the game reads with the next (other) as one:
                  // that line's vehicle (row, vehicle; row 0 for none) is lost
    blankline,    // error: a line of blanks; the game converts the values of the vehicle line
                  // before it (other, its row and vehicle) again, or crashes without one (0)
    unknown,      // error: an identifier not in the game's table: its values land past the table
    outside,      // error: a bike, boat or aircraft line whose identifier lies outside its
                  // kind's slots; other is the slot the game writes to, from the kind's first
    noidentifier, // error: a bike line without an identifier before any with one: a crash
    repeated,     // error: a later line has the same identifier; other is the line the game uses
    fewfields,    // error: count fields (the identifier included, for a marked line the values
                  // only); the rest keep what the game held before
    gears,        // error: more than 5 gears (reads), written past the game's gear table
    hangs,        // error: a top speed (reads) at which the game's loading never ends
    behindend,    // error: a vehicle line after the end, which the game never reads
    noend,        // error: no endline; line is the last line, 0 for an empty file
    openend,      // error: the endline has no line end after it: the reader runs past the text
    toolarge,     // error: the file's count bytes overrun the game's buffer of gamefilesize
    indented,     // hint: a vehicle line begins with a blank, which the game skips
    readsother,   // hint: reads is what the game takes from text; empty when it takes no number
    storedother,  // hint: the game reads all of text but stores reads (wrapped, or no code)
    outofrange,   // hint: the value read (reads) lies outside the column's rangehint
    more,         // the list stops at maxfindings; count findings more were found, kind the worst
};

// The game's buffer for the whole file, as shipped.
constexpr std::size_t gamefilesize = 55'000;
// A top speed from which the game's conversion to its units never ends.
constexpr double hangingspeed = 9.4e7;

struct finding {
    int line = 0;   // the line's number in the file, from 1
    int row = 0;    // the vehicle row of the line; 0 for a line that is none
    int column = 0; // 2 to 33 for a value's finding (3 on for a marked line), else 0
    findingrule rule = findingrule::readsother;
    findingkind kind = findingkind::hint;
    linekind lines = linekind::vehicle; // the kind of line the game takes it for
    std::string vehicle;                // the line's identifier, as the game reads it
    std::string text;                   // the value as the file holds it
    std::string reads;                  // what the game reads instead, as text
    int other = 0;                      // see the rules
    long long count = 0;                // longline: the line's length; more: the findings left out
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

// What a whole check leaves for checking a line again after its vehicle's values changed: the
// file's size as a running sum, the end line, and the last line of each game slot, which values
// never change. Good until rows come or go, an identifier or a whole line changes, or another
// file is read.
struct checkstate {
    checkbasis basis = checkbasis::stored;
    checkscope scope = checkscope::all;
    std::size_t size = 0;                               // the file's bytes, as the check reads them
    int endline = 0;                                    // as gamelines has it
    std::array<int, gameslots + 1> lastline{};          // the first line of each slot's last vehicle line
    std::vector<std::pair<int, std::size_t>> linesizes; // by row: a line as last counted, where
                                                        // it may differ from the one stored
    // A list cut at maxfindings: the line of the first finding left out (0 for a list not cut),
    // how many were left out and how many of them are errors, and, by row, those of a vehicle
    // row's line; bylines is false when some were counted without their row.
    struct leftrow {
        int row;
        int count, errors;
    };
    int cutline = 0;
    long long leftout = 0, lefterrors = 0;
    bool bylines = true;
    std::vector<leftrow> leftrows;
};

// The findings of the file in the order of its lines and, within a line, of its columns; a
// finding of the whole file (openend or noend, toolarge, then more) comes last. With state, what
// checkrowline needs to follow.
std::vector<finding> checkfile(const handlingdata& data, checkbasis basis = checkbasis::stored,
                               checkscope scope = checkscope::all, checkstate* state = nullptr);

// The findings checkfile(data, checkbasis::saved, ...) gives now for the line of row, where only
// values of vehicle rows (columns 2 to 33) changed since state was made; state counts the row's
// line anew in its size. Nothing, and state as it was, where the line's findings hang on more
// than the line: a row without identifier, a line joined to another, a first line behind a byte
// order mark, an open last line; then only the whole check can say.
std::optional<std::vector<finding>> checkrowline(const handlingdata& data, int row, checkstate& state);

// Keeps the size state counted for row's line, where it is the stored line's: to call when the
// row's values change, before a Save can store its line anew.
void holdlinesize(const handlingdata& data, int row, checkstate& state);

// The finding of a file too large for the game's buffer, as state counts its size.
std::optional<finding> sizefinding(const checkstate& state);
// A list cut at maxfindings: found, now the findings of row's line wholly behind the cut, are
// counted as left out in the place of the line's earlier ones. The finding that says how many
// were left out, as state counts them.
void leaveout(checkstate& state, int row, const std::vector<finding>& found);
// A list grown past maxfindings: gone, its last findings of lines, counted as left out behind
// the cut. A list shrunk under it: the first count findings left out, to list at the end of the
// lines' findings; nothing where only the whole check can say where they lie.
void pushout(const handlingdata& data, checkstate& state, const std::vector<finding>& gone);
std::optional<std::vector<finding>> pullin(const handlingdata& data, checkstate& state, std::size_t count);
std::optional<finding> morefinding(const checkstate& state);

// The namesakes checkfile(data) finds (findingrule::repeated), every one of them, from the game's
// reading of the lines' identifiers alone: what the vehicle list marks, without the work of a
// whole check.
std::vector<finding> namesakes(const handlingdata& data);

// Whether one of the findings is an error.
bool haserror(const std::vector<finding>& findings);

// The errors of after that before does not have, in the order of after: what a Save of after
// over a file with before's findings would break. Findings match by their rule and line; a
// missing end line by its rule alone.
std::vector<finding> newerrors(const std::vector<finding>& before, const std::vector<finding>& after);

} // namespace handling
