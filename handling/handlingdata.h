#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace handling {

// Column 0 is the whole line, 1 to 33 the fields (1 the identifier), 34 the vehicle class.
constexpr int columncount = 35;
constexpr int fieldcount = 33;
constexpr int classcolumn = 34;
constexpr int flagscolumn = 31;

// Where a vehicle line's tokens lie: the k-th, from begin[k] to end[k], fills column first + k.
// Left uninitialised beyond count, as the reader makes one per line. There is room for the
// tokens of one window of 64 bytes more than a row takes, so the reader need not count while
// it takes a window's tokens.
struct linetokens {
    static constexpr int room = fieldcount + 32;
    int first = 1;
    int count = 0;
    std::size_t begin[room];
    std::size_t end[room];
};

// One row of the vehicle table. The 35 cells live in one byte buffer with their end
// offsets, so a large file costs little more than its own size. Column 0 is stored last: the
// rebuild replaces it on every save, and at the end that moves no other cell.
class carrow {
public:
    carrow() : narrow{} {}
    // The row of a vehicle line, as assignline makes it. Its offsets are not zeroed first: that
    // cost the reader as much as filling them.
    carrow(std::string_view line, const linetokens& tokens, std::string_view vehicleclass) {
        assignline(line, tokens, vehicleclass);
    }
    carrow(const carrow& other) : bytes(other.bytes), narrow(other.narrow) {
        if (other.wide) {
            wide = std::make_unique<std::uint32_t[]>(columncount);
            std::copy(other.wide.get(), other.wide.get() + columncount, wide.get());
        }
    }
    carrow(carrow&&) noexcept = default;
    carrow& operator=(const carrow& other) { return *this = carrow(other); }
    carrow& operator=(carrow&&) noexcept = default;
    ~carrow() = default;
    std::string_view cell(int column) const {
        if (column < 0 || column >= columncount)
            return {};
        const int at = position(column);
        const std::uint32_t begin = at == 0 ? 0 : end(at - 1);
        return std::string_view(bytes).substr(begin, end(at) - begin);
    }
    // The bytes of columns first to last (1 <= first <= last <= 34), one after the other.
    std::string_view span(int first, int last) const {
        const int at = position(first);
        const std::uint32_t begin = at == 0 ? 0 : end(at - 1);
        return std::string_view(bytes).substr(begin, end(position(last)) - begin);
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
    // The whole buffer, for readers that copy cells in wider steps than their own size.
    std::string_view buffer() const { return bytes; }
    void setcell(int column, std::string_view text);
    // Fills the row from a vehicle line: the line in column 0, its tokens in 1 to 33, the class
    // in 34.
    void assignline(std::string_view line, const linetokens& tokens, std::string_view vehicleclass);

private:
    static constexpr std::uint32_t narrowlimit = 0xFFFF;
    static int position(int column) { return column == 0 ? columncount - 1 : column - 1; }
    std::uint32_t end(int at) const { return wide ? wide[at] : narrow[at]; }
    std::string bytes;
    // End offsets by position. A row of up to 64 KiB, nearly every row, keeps them in 16 bits
    // beside its bytes, which halves the row's fixed cost; a longer one has them in 32 bits here.
    std::unique_ptr<std::uint32_t[]> wide;
    std::array<std::uint16_t, columncount> narrow;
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

// The shared state of one open file: the vehicle table and the line store. Row 0 of the
// table is the scratch row; slot 0 of the line store is never read from or written to a file.
// Both grow with the file. Cell texts are the file's bytes, undecoded.
class handlingdata {
public:
    handlingdata();

    // Rows 0 to carcount() exist; cell() of any other row or column is empty.
    std::string_view cell(int row, int column) const {
        return row < 0 || row > carcount() ? std::string_view() : cardata[row].cell(column);
    }
    void setcell(int row, int column, std::string_view text);
    int carcount() const { return static_cast<int>(cardata.size()) - 1; }
    // Row 0 to carcount(); for the writer's passes over whole rows.
    const carrow& car(int row) const { return cardata[row]; }
    // Appends the vehicle row of the line in slot (carrow::assignline) and returns its number.
    int addlinecar(std::string_view line, const linetokens& tokens, std::string_view vehicleclass, int slot);
    // The slot of the line a row was read from; 0 for row 0 and rows beyond carcount().
    int carline(int row) const { return row < 1 || row > carcount() ? 0 : carslots[row]; }
    // Whether one of a row's columns 2 to 33 was set to another text since the row last matched its
    // line (read or written); a quick test before the writer compares the row with its line.
    bool cartouched(int row) const { return row >= 1 && row <= carcount() && touched[row]; }
    // The writer calls it once every line holds its row's values.
    void untouchcars();

    // Slots 1 to linecount() hold the lines of the file. Slots above linecount() keep what an
    // earlier, longer file left there.
    std::string_view fileline(int slot) const;
    void setfileline(int slot, std::string text);
    int linecount() const { return lines; }
    // Room for this many lines and vehicles, so a large read does not keep moving them.
    void reserve(int lines, int cars);

    // Makes next's slots 1 to count the lines of the file; slot 0 and the slots above count keep
    // their lines, which are appended to next's buffer (keptbytes(count) of them, to reserve).
    void replacelines(linestore next, int count);
    std::size_t keptbytes(int count) const;
    // next with the lines replacelines keeps appended, and room for them reserved first.
    linestore withkeptlines(linestore next, int count) const;
    // Makes next's rows from 1 on and lines (from withkeptlines) this file's; row 0 stays. It
    // allocates nothing, so a reader that built everything aside cannot fail half-way here.
    void takefile(handlingdata& next, linestore lines, int count) noexcept;
    // The buffer the lines lie in, so a writer can take consecutive lines in one piece.
    std::string_view linebuffer() const { return filelines.bytes; }

    // Empties every vehicle row (row 0 stays) and sets both counters to 0.
    void clearcars();
    // The first row from 1 on whose identifier equals id exactly, or 0.
    int findcar(std::string_view id) const;
    // The first row after row whose identifier equals id, or 0: the later rows of a repeated one.
    int findcarafter(std::string_view id, int row) const;

private:
    void buildcarindex() const;

    std::vector<carrow> cardata;
    std::vector<int> carslots; // by row
    std::vector<char> touched; // by row
    linestore filelines;
    int lines = 0;
    // findcar's index: row numbers (0 for a free slot) in an open-addressing table keyed by
    // identifier, holding the first row of each. Built at the first look-up after the rows or
    // their identifiers changed, so choosing a vehicle in a large file scans nothing.
    mutable std::vector<int> carindex;
    mutable bool carindexstale = true;
};

} // namespace handling
