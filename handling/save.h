#pragma once

// The writer: which lines a save changes, whether every row would read back, and the save of
// the whole file. Included by the editor, tests, benchmarks and fuzz targets.

#include "handling/fileio.h"
#include "handling/handlingdata.h"

#include <QString>

#include <string>

namespace handling {

struct linestore;

// Why a save is refused. A row's line would not read back as its columns 1 to 33: a field with
// a blank or a line break in it, or an empty field before a filled one (the identifier too: a
// line of blanks given values, column 1). Or the file would be
// over a limit the reader holds it to (fileio.h): its size, a line's size (of row), the number
// of lines or of vehicle lines; size is what it would be. Or the reader would take it for
// UTF-16 or UTF-32 text (encoding, size 16 or 32).
struct refusal {
    enum kind { none, blank, gap, filesize, linesize, lines, vehicles, encoding };
    kind reason = none;
    int row = 0;
    int column = 0;
    std::size_t size = 0;
};

// Where a caller without a window of its own (the tests, the benchmarks) hears of a failed save:
// a write that failed, with its path and result, and a refused save, both as data. The editor
// words the same data in its own messages.
class messagesink {
public:
    virtual ~messagesink() = default;
    virtual void showfailure(const QString& path, const fileresult& result) = 0;
    virtual void showrefusal(const handlingdata& data, const refusal& refused) = 0;
    // A write that succeeded in place (result.inplace says why).
    virtual void showinplace(const QString& path, const fileresult& result) {
        (void)path;
        (void)result;
    }
};

// Makes the line store what a Save writes: the line of each edited row with its edited fields
// put in (patchline; rebuilt alone in the fixed layout where the line has no place for one),
// every other line as read, each with its own end.
void rebuildlines(handlingdata& data);

// The lines a Save would write now, in slots 1 to linecount() of a store of their own, each
// followed by its end in the buffer and the end in its span; data stays as it is.
linestore savedlines(const handlingdata& data);

// The bytes a Save would write now, for a recovery copy; data stays as it is.
std::string savedbytes(const handlingdata& data);

// The bytes of slots 1 to linecount(), each followed by its end.
std::string filebytes(const handlingdata& data);

// The line a Save would write now from row, 1 to carcount(), without its end: its line as it
// stands where the row holds the line's values.
std::string savedline(const handlingdata& data, int row);

// The length of the line a Save would write now from row, 1 to carcount(), without its end.
std::size_t savedlinesize(const handlingdata& data, int row);

// The first row, in the order of the lines, whose new line would not read back. (The limits
// and encodings a Save also refuses need the new lines built, which only the Save does.)
refusal unsavable(const handlingdata& data);

// Puts the edits into the lines (rebuildlines) and writes the file at path (writefilebytes). A row that would
// not read back, or a file over the reader's limits, refuses the save before anything changes
// (sink.showrefusal); every other failure, running out of memory too, is shown through
// sink.showfailure. Both return false, with result saying what failed; a refusal is no file
// error and keeps QFileDevice::NoError. A write that went in place is told through
// sink.showinplace, as it succeeded.
bool savefile(handlingdata& data, const QString& path, messagesink& sink, fileresult& result);
bool savefile(handlingdata& data, const QString& path, messagesink& sink);
// The same for a caller that words every outcome itself: a refusal comes back in refused, a
// failure in result, and nothing is shown.
bool savefile(handlingdata& data, const QString& path, fileresult& result, refusal& refused);

} // namespace handling
