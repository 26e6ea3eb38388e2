#pragma once

// The bike, boat and aircraft lines: which lines they are, and their blank-separated tokens as
// the game reads them (the mark, the identifier, then the values). Such a line stays in the line
// store; an edit puts one token's new text into it and keeps every other byte. Included by the
// document, the comparison and tests.

#include "handling/compare.h"
#include "handling/gametable.h"
#include "handling/handlingdata.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace handling {

// The kinds of marked line, in gametable's order; kindindex counts them from 0.
constexpr int linekindcount = 3;
constexpr linekind linekinds[linekindcount] = {linekind::bike, linekind::boat, linekind::aircraft};
constexpr int kindindex(linekind kind) {
    return static_cast<int>(kind) - static_cast<int>(linekind::bike);
}

// The first character of a marked line of the kind: '!', '%' or '$'.
char markof(linekind kind);
// How many values the game reads from a line of the kind: 15, 14 or 18 (markedvalues).
inline int valuecount(linekind kind) {
    return markedvalues(kind);
}
// The kind of a line whose first character is a kind's mark.
std::optional<linekind> kindofline(std::string_view line);

// The slots of the kind's lines, in the file's order.
std::vector<int> kindslots(const handlingdata& data, linekind kind);
// The same of every kind, by kindindex, in one pass over the lines.
std::array<std::vector<int>, linekindcount> allkindslots(const handlingdata& data);

// The line's token k, from 0 (the mark; 1 the identifier, 2 on the values); empty where the line
// has no such token.
std::string_view linetoken(std::string_view line, int k);

// The line with its token k replaced by text, every other byte as it stands: the blanks, the
// other tokens, more tokens than the kind reads. A token one after the line's last is appended
// behind one space; an empty text takes the last token away with the blanks before it, which
// undoes that. Nothing for a token further out, a text with a blank in it, or an empty one for
// any other token: each would change which token is which.
std::optional<std::string> puttoken(std::string_view line, int k, std::string_view text);

// A kind's lines of two files side by side, matched by identifier as vehicles are (the n-th line
// of a repeated one with the n-th). Each line is named by its slot, rows and all; a field's
// column is its value's k, from 1. Only the values the game reads are compared.
comparison comparekinds(const handlingdata& here, const handlingdata& there, const handlingdata* base,
                        linekind kind);

} // namespace handling
