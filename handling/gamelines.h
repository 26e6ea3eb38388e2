#pragma once

// The file's lines as the game's reader cuts them, which is not how the editor's slots lie: a
// lone CR is no line break to it, an empty line is glued to the next, a NUL ends a line's text,
// and a byte order mark belongs to the first identifier. Included by the check only.

#include "handling/gametable.h"
#include "handling/handlingdata.h"

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace handling {

// The line a Save writes for row now: the stored one for a row not edited or edited back, else
// the stored one with the row's fields put in (in buffer), or rebuilt where it has no place for
// one.
std::string_view savedrowline(const handlingdata& data, int row, std::string& buffer);

// The file's lines and how each ends: the slots as read (or last saved), or the lines a Save
// would write (saved), each with the end the Save gives it. Only the lines a Save writes anew
// are held here; the others are the stored ones.
struct gametext {
    gametext(const handlingdata& data, bool saved);
    std::string_view line(int slot) const;
    // Whether the slot's line ends in a lone CR.
    bool lonecr(int slot) const { return !crs.empty() && crs[static_cast<std::size_t>(slot)]; }
    // Whether the slot's line has no end at all: the file's last line, as read.
    bool open(int slot) const { return slot == count && openlast; }

    const handlingdata& data;
    std::vector<std::pair<int, std::string>> edited; // by slot: the new lines of edited rows
    int count;
    bool bom;
    bool openlast;
    std::size_t size; // the file's bytes
    std::vector<char> crs;
};

// One of the game's lines: the file's lines first to last joined.
struct gameline {
    std::string_view text;       // up to its line feed or a NUL in it, as strcmp and strtok see it
    std::size_t size = 0;        // its bytes up to the line feed
    int first = 0, last = 0;     // the file's lines it holds
    int row = 0;                 // the vehicle row of the file's line its identifier comes from
    bool glued = false;          // first is an empty line, whose line feed begins the text
    char mark = 0;               // its first byte where that is ';', '!', '$' or '%', else 0
    std::string_view identifier; // its first token, or for a marked line the second
    int slot = -1;               // the identifier's game slot, -1 without an identifier
    int before = -1;             // a line of blanks: the vehicle line before it; a bike line
                                 // without identifier: whether a bike line with one came before
};

// The lines the game reads, up to the end line or the end of the text.
struct gamelines {
    std::vector<gameline> lines;
    std::deque<std::string> joined;          // the texts of lines no single slot holds
    int endline = 0;                         // the slot of the end line, 0 when the game does not find it
    bool runaway = false;                    // the reader runs past the end of the text
    int openend = 0;                         // runaway: the end line without its line end, 0 for none
    std::array<int, gameslots + 1> lastof{}; // the last vehicle line of each slot, -1 for none
};

gamelines readgamelines(const gametext& text);
// The same lines passed to each one by one, without holding them in read.lines; what each is
// given lives until the next line unless keep.
void eachgameline(const gametext& text, gamelines& read, const std::function<void(const gameline&)>& each,
                  bool keep = false);

// The tokens of a line as strtok(line, " \t") finds them, up to max.
int gametokens(std::string_view line, std::string_view* tokens, int max);

} // namespace handling
