#pragma once

// What each value of the bike, boat and aircraft lines is: its caption, the game's own name and
// unit, whether it is a number, its range. The document addresses a kind line's tokens as cells
// of columns of their own (kindcolumn), so that every view and step that takes a column takes
// these too; fields asks here for them.

#include "handling/check.h"
#include "handling/kindlines.h"

#include <QString>

#include <optional>

namespace editor {

// Column k of a kind's rows: 0 the identifier, 1 on the values in the game's order. They lie
// above every vehicle column; a kind's row r is its r-th line in the file, from 1.
constexpr int kindcolumnbase = 64;
constexpr int kindcolumnstride = 32;
constexpr int kindcolumn(handling::linekind kind, int k) {
    return kindcolumnbase + kindcolumnstride * handling::kindindex(kind) + k;
}
// The kind of a kind column, none for any other column; and its k.
std::optional<handling::linekind> kindofcolumn(int column);
constexpr int kindvalue(int column) {
    return (column - kindcolumnbase) % kindcolumnstride;
}
// The kind's identifier column of the kind column's row.
inline int kindidentifier(int column) {
    return column - kindvalue(column);
}

// "Motorrad", "Boot", "Flugzeug"; and the kind's lines together ("Motorräder").
QString kindname(handling::linekind kind);
QString kindplural(handling::linekind kind);

// A value's caption ("Größte Neigung"), unique among its kind's; and what the game calls it and
// how it takes it ("MaxLean, Grad: das Spiel rechnet mit dem Sinus"). Empty for no value column.
QString valuecaption(int column);
QString valuegamename(int column);
// The range of a degree value (-90 to 90); nullptr for every other one, which has none.
const handling::rangehint* valuerange(int column);

} // namespace editor
