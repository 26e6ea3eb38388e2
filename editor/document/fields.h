#pragma once

// What each field of a vehicle line is: its words, how its text shows, what typed text becomes,
// its typing limit, whether it is a number and its range. The form, the table, the comparison,
// the findings, the preview and the messages all ask here, so a field is described once.

#include "handling/check.h"
#include "handling/fieldcodes.h"

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>

namespace editor {

// How a field's cell shows: as it stands, as the word of its code, as the ABS box, or as the
// flags text with its 28 boxes. The identifier is not edited in the views.
enum class fieldkind { identifier, plain, code, abs, flags, none };
fieldkind kindof(int column);

// The caption of the control of column 2 to 33 without its colon ("Gewicht", "ABS"), qualified
// by its frame where the caption stands in more than one ("Neigung (Bremsen)", "X (Maße)"); the
// flags text box is named by its frame ("Eigenschaften"). Empty for any other column.
QString fieldname(int column);
// The field as a message places it, labelled as the window labels it: "„Gewicht:“ im Rahmen
// „Verschiedenes“", the flags text box by its frame alone ("„Eigenschaften“"); the column's
// number for no field.
QString fieldplace(int column);

// The text a cell shows and is copied as: a code as the word of its box (an unknown code as it
// stands), every other cell as it stands.
QString celltext(int column, std::string_view cell);

// The range hint of the field's text box ("[0.0 - 1.0]", "[HEX]"), empty where it has none; its
// bounds, nullptr where it has none.
QString hint(int column);
const handling::rangehint* range(int column);
// Whether the field's values are numbers, which sort by value.
bool numeric(int column);
// The codes a code field takes, with their words; nullptr for any other field.
const handling::codetable* codes(int column);
// The words of a code field's box in its order; empty for any other field.
QStringList codewords(int column);
// The typing limit of the field's box, 0 for none.
int typinglimit(int column);

// Why a text cannot go into a cell.
enum class cellrefusal { none, readonly, codepage, toolong, nochoice, notabs, notoken };

// The bytes a shown or typed text puts into a cell that holds cell now, by the form's rules: a
// code field takes its words and its codes, ABS "0" and "1", the flags text at most its typing
// limit, every text only characters of the file's code page; the identifier is not edited. What
// the cell shows already is taken as it stands.
struct bytesresult {
    std::string bytes;
    cellrefusal refused = cellrefusal::none;
};
bytesresult bytesfor(int column, const QString& text, std::string_view cell);

} // namespace editor
