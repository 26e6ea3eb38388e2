#pragma once

// The model of one open file: the vehicle table and the file's lines, as the editor and every
// other part read and change them. Included by the editor, the app, tests and benchmarks; how
// the bytes are held is storage.h's business, which only the reader and the writer include.

#include "handling/bytebuffer.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace handling {

// Column 0 is the whole line, 1 to 33 the fields (1 the identifier), 34 the vehicle class.
constexpr int columncount = 35;
constexpr int fieldcount = 33;

// What ends a line in the file. Each line keeps its own through a save; a line without one is
// the file's last, or is given the file's usual one when a line comes after it.
enum class lineend : std::uint8_t { none, lf, crlf, cr };
// The bytes of an end: "\n", "\r\n", "\r" or none.
std::string_view endtext(lineend end);

class carrow;
struct rowrecord;
struct linespan;

// The shared state of one open file: the vehicle table and the line store. Row 0 of the
// table is the scratch row; slot 0 of the line store is never read from or written to a file.
// Both grow with the file. Cell texts are the file's bytes, undecoded.
class handlingdata {
public:
    handlingdata();
    handlingdata(const handlingdata&);
    handlingdata(handlingdata&&) noexcept;
    handlingdata& operator=(const handlingdata&);
    handlingdata& operator=(handlingdata&&) noexcept;
    ~handlingdata();

    // Rows 0 to carcount() exist; cell() of any other row or column is empty. Column 0 of a
    // vehicle row is the line it was read from, or was last written as: its slot's line.
    std::string_view cell(int row, int column) const;
    // Column 0 of a vehicle row sets its slot's line.
    void setcell(int row, int column, std::string_view text);
    int carcount() const { return cars; }
    // The slot of the line a vehicle row was read from; 0 for row 0 and rows beyond carcount().
    int carline(int row) const;

    // Slots 1 to linecount() hold the lines of the file. Slots above linecount() keep what an
    // earlier, longer file left there.
    std::string_view fileline(int slot) const;
    void setfileline(int slot, std::string_view text);
    int linecount() const { return lines; }
    // Whether the file began with a UTF-8 byte order mark, which is no part of its first line and
    // is written back in front of it.
    bool hasbom() const { return bom; }
    // The end of slot's line as read (none for a last line without one, and for slot 0), and
    // the end most lines of the file had, which a line the program adds takes: CR LF when the
    // file had none.
    lineend ending(int slot) const;
    lineend usualending() const { return usualend; }
    // How the game's reader sees the ends, as read or last written: the slots whose line ends
    // in a lone CR (ascending), whether the last line has no end at all, and the file's size.
    std::vector<int> lonecrslots() const;
    bool lastlineopen() const;
    std::size_t filesize() const;

    // Empties every vehicle row (row 0 stays) and sets both counters to 0.
    void clearcars();
    // The first row from 1 on whose identifier equals id exactly, or 0.
    int findcar(std::string_view id) const;
    // The first row after row whose identifier equals id, or 0: the later rows of a repeated one.
    int findcarafter(std::string_view id, int row) const;

    // Puts line into slot (1 to linecount() + 1), the lines from there on one slot further, and
    // makes it a vehicle row as the reader would: the row after those of the lines before it,
    // the later rows one further. Returns the row; 0, with nothing changed, when line is no
    // vehicle line or slot lies outside. removecar undoes it.
    int insertcar(int slot, std::string_view line);
    // Removes vehicle row and its line; the later rows and lines move up one.
    void removecar(int row);
    // Puts line, no vehicle line, into slot (1 to linecount() + 1) as insertcar does, the vehicle
    // rows' lines from there on one slot further; false, with nothing changed, otherwise.
    // removeline undoes it, for a slot no vehicle row was read from.
    bool insertline(int slot, std::string_view line);
    void removeline(int slot);

private:
    friend class storage;
    void buildcarindex() const;
    std::string_view identifier(int row) const;
    void replacecell(int row, int column, std::string_view text);
    // Puts line's bytes into slot, the later lines one on; no row's slot moves. A failure to
    // get the room changes nothing. line must not lie in the line store.
    void putline(int slot, std::string_view line);
    // The buffers a row's bytes and long offsets lie in: row 0's own, or every other row's.
    const bytebuffer& bytesof(int row) const { return row == 0 ? scratchbytes : rowbytes; }
    bytebuffer& bytesof(int row) { return row == 0 ? scratchbytes : rowbytes; }
    using wideoffsets = std::vector<std::array<std::uint32_t, columncount - 1>>;
    const wideoffsets& widesof(int row) const { return row == 0 ? scratchwide : wideends; }
    wideoffsets& widesof(int row) { return row == 0 ? scratchwide : wideends; }

    // The vehicle table: each row's cells lie in rowbytes where its record says; row 0's, which
    // stays when a file is read, in scratchbytes. Offsets of rows over 64 KiB are in wideends
    // (row 0's in scratchwide).
    std::vector<rowrecord> rows;
    bytebuffer rowbytes;
    std::size_t rowend = 0; // rowbytes goes on for at least overcopystep set bytes from here
    wideoffsets wideends;
    bytebuffer scratchbytes;
    wideoffsets scratchwide;
    int cars = 0;
    // The line store: the lines lie in linebytes, each slot's where linespans says.
    bytebuffer linebytes;
    std::vector<linespan> linespans;
    int lines = 0;
    bool bom = false;
    lineend usualend = lineend::crlf;
    // findcar's index: row numbers (0 for a free slot) in an open-addressing table keyed by
    // identifier, holding the first row of each. Built at the second look-up after the rows or
    // their identifiers changed, so choosing a vehicle in a large file scans nothing.
    mutable std::vector<int> carindex;
    mutable bool carindexstale = true;
    mutable bool carlookedup = false; // a look-up went through the rows since they changed
};

} // namespace handling
