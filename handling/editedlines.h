#pragma once

// A file's lines as read and the edits made since, without a table of its own: what the
// recovery copy is built from. It holds the slot of each vehicle row, the changed rows' cells
// and lines, and the places of the lines put in or taken out; the lines as read it takes from
// the file each time the bytes are built (or from its own copy of them, for a table whose lines
// no file holds). Included by the editor's recovery writer and tests.

#include "handling/bytebuffer.h"
#include "handling/filestamp.h"
#include "handling/handlingdata.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace handling {

class editedlines {
public:
    editedlines() = default;
    // table as read from its file, or as just saved to it: nothing edited yet.
    static editedlines asread(const handlingdata& table);
    // table as it stands, its edits too; its lines are copied, so no file is read.
    static editedlines asheld(const handlingdata& table);

    // The changes of the table since, as its calls of the same names make them.
    void setcell(int row, int column, std::string text);
    void setfileline(int slot, std::string text);
    void insertcar(int slot, std::string line);
    void removecar(int row);

    // Whether the lines as read come from the file; then building needs it unchanged.
    bool fromfile() const { return !held; }
    // The bytes a Save of the table would write now. The lines as read come from path, read in
    // pieces of chunk bytes, which must have stamp before and after; false when it does not
    // (changed on disk since), cannot be read, or holds more or fewer lines than were read.
    bool build(const QString& path, const filestamp& stamp, std::string& out,
               std::size_t chunk = std::size_t(1) << 18) const;
    // The same bytes given piece by piece to put, each about chunk bytes, so that they need not
    // all be in memory; false too once put said false.
    bool build(const QString& path, const filestamp& stamp, const std::function<bool(std::string_view)>& put,
               std::size_t chunk = std::size_t(1) << 18) const;

private:
    // A line changed since it was read, or put in.
    struct edit {
        int base = 0;                // the line as read it stands for; 0 for a line put in
        lineend end = lineend::crlf; // the end of a line put in
        std::string start;           // the text of a line put in: its row's cells are read from it
        bool hasline = false;        // the line itself was set, to line; the cells stay
        std::string line;
        std::vector<std::pair<int, std::string>> cells; // columns set since, each once
    };
    // Where the lines as read come from, one after the other.
    class source;
    struct span {
        std::size_t begin = 0, size = 0;
        lineend end = lineend::none;
    };

    // Makes origin, every line as read, where it is not made yet.
    void spread();
    edit& editat(int slot);
    bool endsopen(int slot) const;
    int count() const { return origin.empty() ? lines : static_cast<int>(origin.size()) - 1; }

    int lines = 0; // the lines as read
    bool lastopen = false;
    bool bom = false;
    lineend usual = lineend::crlf;
    std::vector<int> rowslots; // row r's slot at r - 1
    // Each slot's line from 1: a line as read (its number), or -1 - an index into edits. Made
    // at the first change; until then every line is as read.
    std::vector<int> origin;
    std::vector<edit> edits;
    // The lines as read when no file holds them.
    bool held = false;
    bytebuffer ownbytes;
    std::vector<span> ownlines;
};

} // namespace handling
