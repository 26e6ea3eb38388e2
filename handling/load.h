#pragma once

// The reader: loadfile and loadbytes, with the view they fill, and what they tell of a line.
// Included by the editor, tests, benchmarks and fuzz targets.

#include "handling/fileio.h"
#include "handling/handlingdata.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace handling {

// What a caller may watch of a read: the fields emptied, the list of vehicles made. The editor's
// document reads without one and tells its views through its own signals.
class readerview {
public:
    virtual ~readerview() = default;
    // Empties the field controls of columns 2 to 33, in ascending column order.
    virtual void clearfields() = 0;
    virtual void clearcarlist() = 0;
    virtual void addtocarlist(const std::string& identifier) = 0;
    // Called once after the last addtocarlist of a read, so a view may add in bulk.
    virtual void carlistdone() {}
};

// Reads the file at path into data. The whole file is read and checked before anything
// changes: when it cannot be read, is no regular file, is over the limits of fileio.h or does
// not fit in memory, false is returned, result says why, with the system's error, and neither
// data nor the view was touched.
bool loadfile(handlingdata& data, const QString& path, readerview& view, fileresult& result);
bool loadfile(handlingdata& data, const QString& path, readerview& view);
// The same for a caller that needs only the result: the document, which tells its views itself.
bool loadfile(handlingdata& data, const QString& path, fileresult& result);

// The same from bytes already in memory; it fails only over the limits or out of memory.
bool loadbytes(handlingdata& data, std::string_view bytes, readerview& view);
bool loadbytes(handlingdata& data, std::string_view bytes);

// One line as the reader cuts a file: its text and what ended it ("\r\n", "\n", "\r", or empty
// for a last line without a terminator).
struct rawline {
    std::string_view text;
    std::string_view ending;
};
std::vector<rawline> splitlines(std::string_view bytes);

// A line whose first character is ';', '%', '!' or '$'.
bool ismarkerline(std::string_view line);
// A line the reader takes as a vehicle: neither empty nor a marker line.
bool isvehicleline(std::string_view line);
// "CAR", "BIKE", "BOAT", "FLY" or empty, from the line's identifier padded with spaces to 8
// characters; empty unless the identifier (behind any blanks) begins with a letter "A" to "Z".
std::string_view vehicleclass(std::string_view line);

// filecause::utf16 or utf32 for bytes that are UTF-16 or UTF-32 text, which the reader refuses
// (it would read garbage vehicles and a save would garble them); otherwise filecause::none.
filecause encodingof(std::string_view bytes);

} // namespace handling
