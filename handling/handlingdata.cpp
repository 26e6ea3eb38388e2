/*
 * Holds one open file as two stores tied by slot numbers: vehicle rows, whose cells lie back to
 * back in a byte buffer, and the file's lines, whose text lies in another. A cell is found through
 * end offsets, so an edit shifts the bytes behind it, and a row that outgrows its room moves to
 * the buffer's end. To fill the table, makerows gets the room, fillrow writes a row and returns
 * the place for the next, and finishrows completes the counters. replacelines and takefile then
 * swap finished stores in, so what may fail happens before the live data changes.
 */
#include "handling/handlingdata.h"
#include "handling/columns.h"

#include "handling/load.h"
#include "handling/storage.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace handling {

namespace {

// With every end offset 0, a cell of the empty row begins and ends at 0. The blanks give a read in
// fixed steps something to read behind it.
const std::uint16_t noends[rowpositions] = {};
const char nobytes[overcopystep] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                    ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};

} // namespace

std::string_view endtext(lineend end) {
    switch (end) {
    case lineend::lf:
        return "\n";
    case lineend::crlf:
        return "\r\n";
    case lineend::cr:
        return "\r";
    case lineend::none:
        break;
    }
    return {};
}

carrow::carrow() : carrow(nobytes, noends, nullptr, false) {}

// rows and linespans start with an entry for row 0 and slot 0, so rows.size() is carcount() + 1,
// and keptbytes can read linespans[0] without a check.
handlingdata::handlingdata()
    : rows(1, rowrecord(0)), rowbytes(overcopystep, ' '), scratchbytes(overcopystep, ' '), linespans(1) {}
handlingdata::handlingdata(const handlingdata&) = default;
handlingdata::handlingdata(handlingdata&&) noexcept = default;
handlingdata& handlingdata::operator=(const handlingdata&) = default;
handlingdata& handlingdata::operator=(handlingdata&&) noexcept = default;
handlingdata::~handlingdata() = default;

std::string_view handlingdata::cell(int row, int column) const {
    if (row < 0 || row > carcount())
        return {};
    // The whole line is not in the row buffer. It is looked up through the row's slot, so a change
    // made by setfileline shows here at once while the row's other cells stay as they were.
    if (column == 0)
        return row == 0 ? std::string_view() : fileline(rows[row].slot);
    return storage::car(*this, row).cell(column);
}

int handlingdata::carline(int row) const {
    return row < 1 || row > carcount() ? 0 : rows[row].slot;
}

std::string_view handlingdata::identifier(int row) const {
    return storage::car(*this, row).cell(1);
}

// Column 0 rewrites the stored line and leaves the cells alone; the other columns change a cell
// and leave the line alone. touched marks a row whose cells and line may no longer agree.
void handlingdata::setcell(int row, int column, std::string_view text) {
    if (row < 0 || row > carcount())
        return;
    if (column == 0) {
        if (row != 0) {
            setfileline(rows[row].slot, text);
            rows[row].tail = !tailof(text, findtokens(text)).empty();
            // The writer compares the row with its new line.
            rows[row].touched = true;
        }
        return;
    }
    if (column >= columncount)
        return;
    // The comparison must come before replacecell, after which both texts would be equal. Setting
    // the same text again leaves the row untouched, and so does a change to column 1 or to the
    // vehicle class, which lie outside this range.
    if (column >= 2 && column <= fieldcount && !rows[row].touched && cell(row, column) != text)
        rows[row].touched = true;
    replacecell(row, column, text);
    // The look-up index is keyed by identifier, so a new one makes it out of date.
    if (column == 1)
        carindexstale = true;
}

// Offsets are the ends of the cells, counted from the row's start, and a cell begins where the one
// before it ends. With ends 5, 8, 12 a five-character text for column 2 replaces bytes 5 to 8: the
// size goes from 12 to 14 and the ends become 5, 10, 14.
void handlingdata::replacecell(int row, int column, std::string_view text) {
    bytebuffer& bytes = bytesof(row);
    wideoffsets& wides = widesof(row);
    // The text may lie in the buffer that is about to move or shift.
    std::string copy;
    if (bytes.holds(text))
        text = copy.assign(text);
    rowrecord& r = rows[row];
    const auto endat = [&](int p) -> std::uint32_t { return r.wide >= 0 ? wides[r.wide][p] : r.narrow[p]; };
    const int at = column - 1;
    const std::size_t begin = at == 0 ? 0 : endat(at - 1), end = endat(at), size = endat(rowpositions - 1);
    const std::size_t newsize = size - (end - begin) + text.size();
    // Even the wide offsets have 32 bits, so a row that would not fit them is refused before
    // anything has changed.
    if (newsize > 0xFFFFFFFFu - 2 * overcopystep)
        throw std::bad_alloc();
    // The row's 16-bit ends are copied into a 32-bit table while they still hold, before the edit
    // is applied. A row stays wide from then on, even if it shrinks, until fillrow writes its
    // record anew.
    if (r.wide < 0 && newsize > rowrecord::narrowlimit) {
        wides.emplace_back();
        std::copy(r.narrow.begin(), r.narrow.end(), wides.back().begin());
        r.wide = static_cast<int>(wides.size()) - 1;
    }
    if (newsize > r.room) {
        // A row that outgrows its room gets more, to grow again: row 0 in its own buffer, any
        // other behind the last row, its old bytes lying unused until the next read.
        const std::size_t room = newsize + newsize / 4 + overcopystep;
        const std::size_t to = row == 0 ? 0 : rowend;
        if (bytes.size() < to + room + overcopystep)
            bytes.resize(to + room + overcopystep);
        if (to != r.begin)
            std::memcpy(bytes.data() + to, bytes.data() + r.begin, size);
        // Blanks fill the spare room and overcopystep bytes beyond it, which keeps the rule that
        // set bytes follow rowend once it moves up to the end of this room.
        std::memset(bytes.data() + to + size, ' ', room + overcopystep - size);
        r.begin = to;
        r.room = static_cast<std::uint32_t>(room);
        if (row != 0)
            rowend = to + room;
    }
    char* const base = bytes.data() + r.begin;
    // The cells behind must move before the text is written, or a longer text would overwrite
    // them. The two ranges can overlap, hence memmove.
    std::memmove(base + begin + text.size(), base + end, size - end);
    if (!text.empty())
        std::memcpy(base + begin, text.data(), text.size());
    // A shorter text gives a huge unsigned number that still adds up correctly: from 8 characters
    // to 3 delta is 4294967291, and an end of 20 becomes 15. Cut to 16 bits, the narrow sum comes
    // out the same.
    const auto delta = static_cast<std::uint32_t>(text.size() - (end - begin)); // wraps as intended
    if (r.wide >= 0)
        for (int p = at; p < rowpositions; ++p)
            wides[r.wide][p] += delta;
    else
        for (int p = at; p < rowpositions; ++p)
            r.narrow[p] = static_cast<std::uint16_t>(r.narrow[p] + delta);
}

lineend handlingdata::ending(int slot) const {
    if (slot < 1 || slot > linecount())
        return lineend::none;
    return linespans[slot].end;
}

std::string_view handlingdata::fileline(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(linespans.size()))
        return {};
    const linespan& span = linespans[slot];
    return linebytes.view().substr(span.begin, span.size);
}

// A slot past the end of linespans is created, with empty slots before it, but linecount() does
// not change. The slot's line end stays as it is.
void handlingdata::setfileline(int slot, std::string_view text) {
    if (slot < 0)
        return;
    if (slot >= static_cast<int>(linespans.size()))
        linespans.resize(static_cast<std::size_t>(slot) + 1);
    linespan& span = linespans[slot];
    // A slot's range is its own, so a text that fits goes in place; a longer one goes to the end
    // and leaves its old range unused until the next rebuild or read makes a new buffer.
    if (text.size() > span.size) {
        // The begin is the buffer's size before the append, so these two lines cannot change
        // places.
        span.begin = linebytes.size();
        linebytes.append(text);
    } else {
        linebytes.overwrite(span.begin, text);
    }
    span.size = text.size();
}

// The line texts and their spans stay, so fileline still returns them; with the counter at 0 they
// count as slots above linecount().
void handlingdata::clearcars() {
    rows.resize(1);
    rowbytes = bytebuffer(overcopystep, ' ');
    rowend = 0;
    wideends.clear();
    cars = 0;
    lines = 0;
    bom = false;
    usualend = lineend::crlf;
    carindexstale = true;
}

int handlingdata::insertcar(int slot, std::string_view line) {
    if (slot < 1 || slot > linecount() + 1 || !isvehicleline(line))
        return 0;
    // Everything that may throw comes first, so a failure leaves the table as it was.
    const std::string copy(line);
    const linetokens tokens = findtokens(copy);
    const std::string_view kind = vehicleclass(copy);
    const std::size_t at = rowend;
    // The room beyond the text lets copycell write in fixed steps and fillrow set its blanks
    // behind the row.
    rowbytes.resize(std::max(rowbytes.size(), at + copy.size() + kind.size() + 2 * overcopystep));
    rows.reserve(rows.size() + 1);
    wideends.reserve(wideends.size() + 1);
    // fillrow adds at most one entry here, so with this room reserved it need not allocate.
    std::vector<storage::widerow> wide;
    wide.reserve(1);

    putline(slot, copy);
    // Rows are in the order of their slots, so the new row goes before the first one whose line is
    // at or behind slot. With rows at slots 3, 5 and 9, a line put into slot 5 becomes row 2, and
    // the later rows move to slots 6 and 10.
    int row = 1;
    while (row <= cars && rows[row].slot < slot)
        ++row;
    for (int later = row; later <= cars; ++later)
        ++rows[later].slot;
    rows.emplace(rows.begin() + row);
    // The new row's bytes go to the end of the buffer, whatever its number: the order of the
    // records need not be that of the bytes.
    rowend = storage::fillrow(*this, row, at, copy, tokens, kind, slot, copy.size(), wide);
    if (!wide.empty()) {
        rows[row].wide = static_cast<int>(wideends.size());
        wideends.push_back(wide.front().second);
    }
    ++cars;
    carindexstale = true;
    return row;
}

void handlingdata::putline(int slot, std::string_view line) {
    // Both reservations come before the first change, so the resize, insert and append below have
    // their room already.
    linebytes.reserve(linebytes.size() + line.size());
    linespans.reserve(std::max(linespans.size(), static_cast<std::size_t>(linecount()) + 1) + 1);
    if (static_cast<int>(linespans.size()) <= linecount())
        linespans.resize(static_cast<std::size_t>(linecount()) + 1);
    // A line added behind a last line without an end is the last one now, and goes without.
    const bool last =
        slot == linecount() + 1 && linecount() >= 1 && linespans[linecount()].end == lineend::none;
    // The span takes the buffer's size as its begin, so it must be made before the append.
    linespans.insert(linespans.begin() + slot,
                     linespan{linebytes.size(), line.size(), last ? lineend::none : usualend});
    linebytes.append(line);
    ++lines;
}

std::vector<int> handlingdata::lonecrslots() const {
    std::vector<int> found;
    for (int slot = 1; slot <= linecount(); ++slot)
        if (ending(slot) == lineend::cr)
            found.push_back(slot);
    return found;
}

bool handlingdata::lastlineopen() const {
    return linecount() >= 1 && ending(linecount()) == lineend::none;
}

// For example, a byte order mark, "ab" with CR LF and "c" without an end give 3 + 4 + 1 = 8.
std::size_t handlingdata::filesize() const {
    // The lines as stored, each with its end, cover the whole file.
    std::size_t size = bom ? 3 : 0;
    for (int slot = 1; slot <= linecount(); ++slot) {
        const lineend end = ending(slot);
        size += fileline(slot).size() + endtext(end).size();
    }
    return size;
}

void handlingdata::removecar(int row) {
    if (row < 1 || row > carcount())
        return;
    // The row's bytes stay in the row buffer unused, as an outgrown row's do, until the next read.
    const int slot = rows[row].slot;
    rows.erase(rows.begin() + row);
    --cars;
    // Rows are sorted by slot, so the rows behind the removed one are exactly those whose lines
    // move up.
    for (int later = row; later <= cars; ++later)
        --rows[later].slot;
    linespans.erase(linespans.begin() + slot);
    --lines;
    carindexstale = true;
}

void storage::makerows(handlingdata& data, int cars, std::size_t bytes) {
    data.rows.resize(static_cast<std::size_t>(cars) + 1);
    data.rowbytes.resize(data.rowend + bytes + overcopystep);
}

// Packs line's tokens and the class from at on and returns where the next row may start. readable
// is how many bytes can be read from line's start, which may be more than the line has. The row
// must exist and rowbytes must reach overcopystep past its end, as makerows or insertcar arranges.
std::size_t storage::fillrow(handlingdata& data, int row, std::size_t at, std::string_view line,
                             const linetokens& tokens, std::string_view vehicleclass, int slot,
                             std::size_t readable, std::vector<widerow>& wide) {
    // At least the line itself is readable, so readable - from below cannot wrap around.
    readable = std::max(readable, line.size());
    rowrecord& r = data.rows[row];
    r.begin = at;
    r.slot = slot;
    r.wide = -1;
    r.tail = !tailof(line, tokens).empty();
    r.touched = false;
    char* const base = data.rowbytes.data() + at;
    char* out = base;
    // Columns after the last token are empty. The offsets are kept in 16 bits on the way; a row
    // over 64 KiB, found at the end, takes them again in 32.
    int p = 0;
    for (int k = 0; k < tokens.count; ++k, ++p) {
        const std::size_t from = tokens.begin[k];
        out = copycell(out, line.data() + from, tokens.end[k] - from, readable - from >= overcopystep);
        r.narrow[p] = static_cast<std::uint16_t>(out - base);
    }
    const auto last = static_cast<std::uint16_t>(out - base);
    for (; p < fieldcount; ++p)
        r.narrow[p] = last;
    out = copycell(out, vehicleclass.data(), vehicleclass.size(), false);
    const std::size_t size = out - base;
    r.narrow[col::vehicleclass - 1] = static_cast<std::uint16_t>(size);
    // The room is exactly the size, so the first edit that makes the row longer moves it.
    r.room = static_cast<std::uint32_t>(size);
    // The narrow ends have lost their upper bits by now: 70000 was stored as 4464. They are summed
    // again from the token lengths. The table goes to the caller's list, and r.wide stays -1 until
    // finishrows or insertcar links the two.
    if (size > rowrecord::narrowlimit) {
        auto& ends = wide.emplace_back(row, std::array<std::uint32_t, rowpositions>{}).second;
        std::uint32_t end = 0;
        int column = 0;
        for (int k = 0; k < tokens.count; ++k, ++column)
            ends[column] = end += static_cast<std::uint32_t>(tokens.end[k] - tokens.begin[k]);
        for (; column < fieldcount; ++column)
            ends[column] = end;
        ends[col::vehicleclass - 1] = static_cast<std::uint32_t>(size);
    }
    // What the next row does not overwrite must be set, for a cell read in steps.
    std::memset(out, ' ', overcopystep);
    return at + size;
}

void storage::finishrows(handlingdata& data, std::size_t end, std::vector<widerow>& wide) {
    data.wideends.reserve(data.wideends.size() + wide.size());
    for (auto& [row, ends] : wide) {
        // The index is taken before the push, when the size is the place the new table will get.
        data.rows[row].wide = static_cast<int>(data.wideends.size());
        data.wideends.push_back(ends);
    }
    data.rowend = end;
    std::memset(data.rowbytes.data() + end, ' ', overcopystep);
    data.cars = static_cast<int>(data.rows.size()) - 1;
    data.carindexstale = true;
}

void storage::untouchcars(handlingdata& data) {
    // Written only where set: a store into every row would dirty all their cache lines.
    for (rowrecord& r : data.rows)
        if (r.touched)
            r.touched = false;
}
std::size_t storage::keptbytes(const handlingdata& data, int count) {
    std::size_t size = data.linespans[0].size;
    for (std::size_t slot = static_cast<std::size_t>(count) + 1; slot < data.linespans.size(); ++slot)
        size += data.linespans[slot].size;
    return size;
}

// withkeptlines does the work that may fail on next and only reads data; what follows moves
// finished buffers.
void storage::replacelines(handlingdata& data, linestore next, int count) {
    linestore kept = withkeptlines(data, std::move(next), count);
    data.linebytes = std::move(kept.bytes);
    data.linespans = std::move(kept.spans);
    data.lines = count;
}

// Slots 1 to count come from next; slot 0 and those above count are copied from data. With old
// slots 0 to 7 and a count of 5, slots 0, 6 and 7 are kept; with a count of 9, slot 0 alone.
linestore storage::withkeptlines(const handlingdata& data, linestore next, int count) {
    const std::vector<linespan>& old = data.linespans;
    const std::size_t slotcount = std::max(static_cast<std::size_t>(count) + 1, old.size());
    next.spans.reserve(slotcount);
    const std::size_t bytes = next.bytes.size() + keptbytes(data, count);
    if (bytes > next.bytes.capacity())
        next.bytes.reserve(bytes);
    next.spans.resize(static_cast<std::size_t>(count) + 1);
    const auto keep = [&](std::size_t slot, linespan& span) {
        span = {next.bytes.size(), old[slot].size};
        next.bytes.append(data.linebytes.view().substr(old[slot].begin, old[slot].size));
    };
    keep(0, next.spans[0]);
    for (std::size_t slot = next.spans.size(); slot < old.size(); ++slot)
        keep(slot, next.spans.emplace_back());
    return next;
}

void storage::takefile(handlingdata& data, handlingdata& next, linestore store, int count) noexcept {
    // Row 0 must survive the new file. Swapping its record first and then the whole vectors brings
    // it back to data, where scratchbytes, which is not swapped, still holds its bytes.
    std::swap(data.rows[0], next.rows[0]);
    data.rows.swap(next.rows);
    data.rowbytes.swap(next.rowbytes);
    data.wideends.swap(next.wideends);
    std::swap(data.rowend, next.rowend);
    std::swap(data.cars, next.cars);
    data.linebytes = std::move(store.bytes);
    data.linespans = std::move(store.spans);
    data.lines = count;
    std::swap(data.bom, next.bom);
    std::swap(data.usualend, next.usualend);
    data.carindexstale = true;
}

} // namespace handling
