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
#include <vector>

namespace handling {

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

// One row of the vehicle table: columns 1 to 34 (column 0, the whole line, is served from the
// line store). The cells live in one byte buffer with their end offsets, so a large file costs
// little more than its tokens. The buffer always goes on for overcopystep bytes after the last
// cell, so a cell may be read with copycell(..., true) wherever the destination has room.
class carrow {
public:
    carrow() : bytes(overcopystep, ' '), narrow{} {}
    // The row of a vehicle line, as assignline makes it. Its offsets are not zeroed first: that
    // cost the reader as much as filling them.
    carrow(std::string_view line, const linetokens& tokens, std::string_view vehicleclass) {
        assignline(line, tokens, vehicleclass);
    }
    carrow(const carrow& other) : bytes(other.bytes), narrow(other.narrow), tail(other.tail) {
        if (other.wide) {
            wide = std::make_unique<std::uint32_t[]>(positions);
            std::copy(other.wide.get(), other.wide.get() + positions, wide.get());
        }
    }
    carrow(carrow&&) noexcept = default;
    carrow& operator=(const carrow& other) { return *this = carrow(other); }
    carrow& operator=(carrow&&) noexcept = default;
    ~carrow() = default;
    // Columns 1 to 34; empty for any other.
    std::string_view cell(int column) const {
        if (column < 1 || column >= columncount)
            return {};
        const int at = column - 1;
        const std::uint32_t begin = at == 0 ? 0 : end(at - 1);
        return std::string_view(bytes).substr(begin, end(at) - begin);
    }
    // The bytes of columns first to last (1 <= first <= last <= 34), one after the other.
    std::string_view span(int first, int last) const {
        const std::uint32_t begin = first == 1 ? 0 : end(first - 2);
        return std::string_view(bytes).substr(begin, end(last - 1) - begin);
    }
    // f(text) for each of columns first to last (1 <= first <= last <= 34) in order, for passes
    // over many cells that need no check for each.
    template <typename F> void eachcell(int first, int last, F f) const {
        const auto run = [&](const auto* ends) {
            const char* const base = bytes.data();
            std::uint32_t begin = first == 1 ? 0 : ends[first - 2];
            for (int at = first - 1; at < last; ++at) {
                f(std::string_view(base + begin, ends[at] - begin));
                begin = ends[at];
            }
        };
        wide ? run(wide.get()) : run(narrow.data());
    }
    // Columns 1 to 34; ignores any other.
    void setcell(int column, std::string_view text);
    // Fills the row from a vehicle line: its tokens in 1 to 33, the class in 34.
    void assignline(std::string_view line, const linetokens& tokens, std::string_view vehicleclass);
    // Whether the row's line goes on after its 33rd field (tailof), which a rebuilt line keeps:
    // the writer need not split a line again to know it has nothing there.
    bool hastail() const { return tail; }
    void settail(bool has) { tail = has; }

private:
    static constexpr int positions = columncount - 1;
    static constexpr std::uint32_t narrowlimit = 0xFFFF;
    std::uint32_t end(int at) const { return wide ? wide[at] : narrow[at]; }
    std::string bytes;
    // End offsets of columns 1 to 34. A row of up to 64 KiB, nearly every row, keeps them in 16
    // bits beside its bytes, which halves the row's fixed cost; a longer one has them in 32 bits.
    std::unique_ptr<std::uint32_t[]> wide;
    std::array<std::uint16_t, positions> narrow;
    bool tail = false;
};

// Where one line lies in a linestore's buffer.
struct linespan {
    std::size_t begin = 0;
    std::size_t size = 0;
};

// Lines in one byte buffer, each slot a range of it: a large file costs a few allocations, not
// one per line. Slot 0 is the first entry of spans.
struct linestore {
    std::string bytes;
    std::vector<linespan> spans;
};

// The reader's and the writer's calls on a handlingdata, beyond the model's.
class storage {
public:
    // Row 0 to carcount(); for the writer's passes over whole rows.
    static const carrow& car(const handlingdata& data, int row) { return data.cardata[row]; }
    // The slot of the line a row was read from; 0 for row 0 and rows beyond carcount().
    static int carline(const handlingdata& data, int row) {
        return row < 1 || row > data.carcount() ? 0 : data.carslots[row];
    }
    // Whether one of a row's columns 2 to 33 was set to another text since the row last matched
    // its line (read or written); a quick test before the writer compares the row with its line.
    static bool cartouched(const handlingdata& data, int row) {
        return row >= 1 && row <= data.carcount() && data.touched[row];
    }
    // Appends the vehicle row of the line in slot (carrow::assignline) and returns its number.
    static int addlinecar(handlingdata& data, std::string_view line, const linetokens& tokens,
                          std::string_view vehicleclass, int slot);
    // Room for this many vehicles, so a large read does not keep moving them.
    static void reserve(handlingdata& data, int cars);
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
    // The buffer the lines lie in, so a writer can take consecutive lines in one piece.
    static std::string_view linebuffer(const handlingdata& data) { return data.linebytes; }
};

} // namespace handling
