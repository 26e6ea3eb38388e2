#pragma once

#include "handlingdata.h"

#include <QString>

#include <string>
#include <string_view>

namespace handling {

// How the core shows a failure to the user; the editor implements it with its message box.
class messagesink {
public:
    virtual ~messagesink() = default;
    virtual void showerror(const QString& text) = 0;
};

// Whether the vehicle line beginning at line's start belongs to a row with this identifier:
// its first 8 characters are the identifier padded with spaces, and the identifier is the
// line's whole first token.
bool linematches(std::string_view line, std::string_view identifier);

// The line written for a row: identifier left-justified in 14, mass right-justified in 8,
// then one space before each of columns 3 to 33, then, where the row's line had more than 33
// fields, one space and the rest of that line from its 34th field on.
std::string rebuiltline(const handlingdata& data, int row);

// Rebuilds each vehicle line from the row read from it, when the line begins with its padded
// identifier (linematches) or when the row's columns 2 to 33 differ from the line; every other
// line stays as read. A rebuilt line also goes into column 0 of its row.
void rebuildlines(handlingdata& data);

// The lines a Save would write now, in slots 1 to linecount() of a store of their own, each
// followed by CR LF in its buffer; data stays as it is.
linestore savedlines(const handlingdata& data);

// The bytes of slots 1 to linecount(), each followed by CR LF.
std::string filebytes(const handlingdata& data);

// Empty when every line that would be written reads back as its row's columns 1 to 33;
// otherwise the message that names the vehicle and the field that would not.
QString unsavablerow(const handlingdata& data);

// Rebuilds the lines and writes the file at path (writefilebytes). A row that would not read
// back refuses the save before anything changes; every failure, running out of memory too, is
// shown through sink with its cause and returns false.
bool savefile(handlingdata& data, const QString& path, messagesink& sink);

// The message for a file the user may not write.
QString writeerror(const QString& path);

} // namespace handling
