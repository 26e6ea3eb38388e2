#pragma once

// How the vehicle table and the line store hold their bytes, and the reader's and writer's way
// into them. Included by the reader (load.cpp), the writer (save.cpp), the model's own source
// and tests; the editor sees only handlingdata.h.

#include "handling/handlingdata.h"
#include "handling/tokens.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace handling {

// The UTF-8 byte order mark, which a file may begin with.
constexpr std::string_view utf8bom = "\xEF\xBB\xBF";

// The over-copy. A cell of at most overcopystep bytes is copied in one fixed step, a pair of
// moves instead of a call. It reads overcopystep bytes from from and writes as many at out, so
// the caller sets roomy only where both have that room; what it writes past size is
// overwritten by whatever comes next. Returns the end of the copied bytes.
constexpr std::size_t overcopystep = 16;
inline char* copycell(char* out, const char* from, std::size_t size, bool roomy) {
    if (roomy && size <= overcopystep)
        std::memcpy(out, from, overcopystep);
    else if (size != 0)
        std::memcpy(out, from, size);
    return out + size;
}

// A view of one row of the vehicle table: columns 1 to 34 (column 0, the whole line, is served
// from the line store). Every row's cells lie one after the other in the table's one row buffer,
// with their end offsets beside them, so a large file costs little more than its tokens and a
// few allocations. The row buffer always goes on for overcopystep bytes after its last row, so
// a cell may be read with copycell(..., true) wherever the destination has room. A view is good
// until the table's next change.
class carrow {
public:
    // The empty row.
    carrow();
    // Columns 1 to 34; empty for any other.
    std::string_view cell(int column) const {
        if (column < 1 || column >= columncount)
            return {};
        const int at = column - 1;
        const std::uint32_t begin = at == 0 ? 0 : end(at - 1);
        return std::string_view(bytes + begin, end(at) - begin);
    }
    // The bytes of columns first to last (1 <= first <= last <= 34), one after the other.
    std::string_view span(int first, int last) const {
        const std::uint32_t begin = first == 1 ? 0 : end(first - 2);
        return std::string_view(bytes + begin, end(last - 1) - begin);
    }
    // f(text) for each of columns first to last (1 <= first <= last <= 34) in order, for passes
    // over many cells that need no check for each.
    template <typename F> void eachcell(int first, int last, F f) const {
        const auto run = [&](const auto* ends) {
            std::uint32_t begin = first == 1 ? 0 : ends[first - 2];
            for (int at = first - 1; at < last; ++at) {
                f(std::string_view(bytes + begin, ends[at] - begin));
                begin = ends[at];
            }
        };
        wide ? run(wide) : run(narrow);
    }
    // Whether the row's line goes on after its 33rd field (tailof), which a rebuilt line keeps:
    // the writer need not split a line again to know it has nothing there.
    bool hastail() const { return tail; }

private:
    friend class storage;
    carrow(const char* bytes, const std::uint16_t* narrow, const std::uint32_t* wide, bool tail)
        : bytes(bytes), narrow(narrow), wide(wide), tail(tail) {}
    std::uint32_t end(int at) const { return wide ? wide[at] : narrow[at]; }
    const char* bytes;
    const std::uint16_t* narrow;
    const std::uint32_t* wide;
    bool tail;
};

// The end offsets of a row's columns 1 to 34, from the row's first byte.
constexpr int rowpositions = columncount - 1;
// Where one row lies in the row buffer, and what the table knows of it. A row of up to 64 KiB,
// nearly every row, keeps its offsets here in 16 bits; a longer one in the table's wideends.
struct rowrecord {
    static constexpr std::uint32_t narrowlimit = 0xFFFF;
    // The offsets are left unset: the reader fills them, and zeroing them first cost it as much.
    rowrecord() {} // NOLINT(modernize-use-equals-default): = default would zero them
    explicit rowrecord(int slot) : slot(slot) { narrow.fill(0); }
    std::size_t begin = 0;
    std::uint32_t room = 0; // bytes from begin the row may fill in place
    int slot = 0;           // the slot of the line the row was read from
    int wide = -1;          // its offsets in the table's wideends, or -1
    bool tail = false;      // carrow::hastail
    bool touched = false;   // storage::cartouched
    std::array<std::uint16_t, rowpositions> narrow;
};

// Where one line lies in a linestore's buffer.
struct linespan {
    std::size_t begin = 0;
    std::size_t size = 0;
    lineend end = lineend::none;
};

// Lines in one byte buffer, each slot a range of it: a large file costs a few allocations, not
// one per line. Slot 0 is the first entry of spans.
struct linestore {
    bytebuffer bytes;
    std::vector<linespan> spans;
};

// The reader's and the writer's calls on a handlingdata, beyond the model's.
class storage {
public:
    // Row 0 to carcount(); for the writer's passes over whole rows.
    static carrow car(const handlingdata& data, int row) {
        const rowrecord& r = data.rows[row];
        return carrow(data.bytesof(row).data() + r.begin, r.narrow.data(),
                      r.wide >= 0 ? data.widesof(row)[r.wide].data() : nullptr, r.tail);
    }
    // Whether one of a row's columns 2 to 33 was set to another text since the row last matched
    // its line (read or written); a quick test before the writer compares the row with its line.
    static bool cartouched(const handlingdata& data, int row) {
        return row >= 1 && row <= data.carcount() && data.rows[row].touched;
    }
    // The offsets of a row over 64 KiB, which fillrow leaves to finishrows.
    using widerow = std::pair<int, std::array<std::uint32_t, rowpositions>>;
    // Rows for a reader that fills them side by side with fillrow: rows 1 to cars exist, unset,
    // and the row buffer has bytes of room (at most the vehicle lines' bytes and 4 for each
    // class, with overcopystep more behind each run of rows), which the reader divides.
    static void makerows(handlingdata& data, int cars, std::size_t bytes);
    // Makes row the vehicle row of the line in slot, its tokens in columns 1 to 33 and the class
    // in 34, with its bytes at at in the row buffer, and returns where they end. It writes the
    // row and the bytes from at up to at + line.size() + vehicleclass.size() + overcopystep and
    // nothing else, so rows whose bytes lie apart may be filled at once. A row over 64 KiB puts
    // its offsets in wide. The bytes from line.data() up to readable may be read.
    static std::size_t fillrow(handlingdata& data, int row, std::size_t at, std::string_view line,
                               const linetokens& tokens, std::string_view vehicleclass, int slot,
                               std::size_t readable, std::vector<widerow>& wide);
    // Once every row is filled: the offsets from wide, and the last row's bytes ending at end.
    static void finishrows(handlingdata& data, std::size_t end, std::vector<widerow>& wide);
    // The writer calls it once every line holds its row's values.
    static void untouchcars(handlingdata& data);

    // Makes next's slots 1 to count the lines of the file; slot 0 and the slots above count keep
    // their lines, which are appended to next's buffer (keptbytes(count) of them, to reserve).
    static void replacelines(handlingdata& data, linestore next, int count);
    static std::size_t keptbytes(const handlingdata& data, int count);
    // next with the lines replacelines keeps appended, and room for them reserved first.
    static linestore withkeptlines(const handlingdata& data, linestore next, int count);
    // Makes next's rows from 1 on and lines (from withkeptlines) data's; row 0 stays. It
    // allocates nothing, so a reader that built everything aside cannot fail half-way here.
    static void takefile(handlingdata& data, handlingdata& next, linestore lines, int count) noexcept;
    static void setbom(handlingdata& data, bool bom) { data.bom = bom; }
    static void setusualending(handlingdata& data, lineend end) { data.usualend = end; }
    // The end a save writes behind slot: its own, or the usual one for a line without one that
    // is not the last.
    static lineend writtenending(const handlingdata& data, int slot) {
        const lineend own = data.linespans[static_cast<std::size_t>(slot)].end;
        return own == lineend::none && slot < data.linecount() ? data.usualend : own;
    }
    static const std::vector<linespan>& spans(const handlingdata& data) { return data.linespans; }
    // The buffer the lines lie in, so a writer can take consecutive lines in one piece.
    static std::string_view linebuffer(const handlingdata& data) { return data.linebytes.view(); }
};

} // namespace handling
