#include "handling/load.h"

#include "handling/fileio.h"
#include "handling/parallel.h"
#include "handling/storage.h"
#include "handling/tokens.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace handling {

namespace {

struct classheads {
    const char* vehicleclass;
    const char* heads[10];
};

// Every head is the identifier padded with spaces to 8 characters.
constexpr classheads headtable[] = {
    {"BIKE", {"BIKE    ", "MOPED   ", "DIRTBIKE", "ANGEL   ", "FREEWAY "}},
    {"BOAT",
     {"PREDATOR", "SPEEDER ", "REEFER  ", "RIO     ", "SQUALO  ", "TROPIC  ", "COASTGRD", "DINGHY  ",
      "MARQUIS ", "CUPBOAT "}},
    {"FLY",
     {"SEAPLANE", "SPARROW ", "SEASPAR ", "MAVERICK", "COASTMAV", "POLMAV  ", "HUNTER  ", "RCBARON ",
      "RCGOBLIN", "RCCOPTER"}},
};

} // namespace

bool ismarkerline(std::string_view line) {
    if (line.empty())
        return false;
    const char c = line.front();
    return c == ';' || c == '%' || c == '!' || c == '$';
}

std::string_view vehicleclass(std::string_view line) {
    if (line.empty() || line.front() < 'A' || line.front() > 'Z')
        return {};
    // The identifier padded with spaces to 8 characters: a tab behind "RIO" still makes a boat.
    std::size_t length = 0;
    while (length < line.size() && !isblank(line[length]))
        ++length;
    char head[8];
    std::memset(head, ' ', sizeof head);
    std::memcpy(head, line.data(), std::min<std::size_t>(length, sizeof head));
    const std::string_view padded(head, sizeof head);
    for (const classheads& group : headtable)
        for (const char* h : group.heads)
            if (h && h[0] == head[0] && padded == h)
                return group.vehicleclass;
    return "CAR";
}

namespace {

// Where the next line of [p, end) ends and where the one after it begins: CR LF, a lone LF and
// a lone CR each end a line, and a last line needs no terminator. nextlf is kept between
// lines, so a file of lone CRs is not searched to its end for every line.
struct linesplitter {
    const char* p;
    const char* const end;
    const char* nextlf;

    linesplitter(const char* begin, const char* end)
        : p(begin), end(end), nextlf(static_cast<const char*>(std::memchr(begin, '\n', end - begin))) {}

    bool next(std::string_view& line) {
        if (p >= end)
            return false;
        if (nextlf && nextlf < p)
            nextlf = static_cast<const char*>(std::memchr(p, '\n', end - p));
        const char* const lf = nextlf ? nextlf : end;
        const char* const cr = static_cast<const char*>(std::memchr(p, '\r', lf - p));
        const char* const stop = cr ? cr : lf;
        line = std::string_view(p, stop - p);
        p = stop;
        if (p < end)
            p += *p == '\r' && p + 1 < end && p[1] == '\n' ? 2 : 1;
        ending = std::string_view(stop, p - stop);
        return true;
    }
    std::string_view ending; // what ended the line next gave last
};

// The line feeds in [p, end), eight bytes at a time: a byte of x is zero where a line feed was,
// each zero byte, and only a zero byte, leaves its top bit set in t, and the multiplication
// adds those bits up in the top byte.
std::size_t countfeeds(const char* p, const char* end) {
    constexpr std::uint64_t feeds = 0x0A0A0A0A0A0A0A0Aull, low = 0x7F7F7F7F7F7F7F7Full;
    std::size_t count = 0;
    for (; end - p >= 8; p += 8) {
        std::uint64_t x;
        std::memcpy(&x, p, sizeof x);
        x ^= feeds;
        const std::uint64_t t = ~(((x & low) + low) | x | low);
        count += static_cast<std::size_t>(((t >> 7) * 0x0101010101010101ull) >> 56);
    }
    return count + static_cast<std::size_t>(std::count(p, end, '\n'));
}

bool isvehicleline(std::string_view line) {
    return !line.empty() && !ismarkerline(line);
}

// A run of lines whose vehicle rows one thread builds: slots first to last, rows from row on,
// their bytes from at on in the row buffer.
struct rowrun {
    int first = 1, last = 0, row = 1;
    std::size_t at = 0, end = 0;
    std::vector<storage::widerow> wide;
};

void buildrun(handlingdata& next, const linestore& store, rowrun& run) {
    const char* const begin = store.bytes.data();
    const char* const end = begin + store.bytes.size();
    int row = run.row;
    std::size_t at = run.at;
    for (int slot = run.first; slot <= run.last; ++slot) {
        const std::string_view line(begin + store.spans[slot].begin, store.spans[slot].size);
        if (!isvehicleline(line))
            continue;
        const std::size_t readable = end - line.data();
        at = storage::fillrow(next, row++, at, line, findtokens(line, readable), vehicleclass(line), slot,
                              readable, run.wide);
    }
    run.end = at;
}

// The rows of the vehicle lines, built in runs side by side on a large file: splitting lines
// into tokens and copying them is most of a read's work, and no run touches another's rows or
// bytes. Each run's bytes begin where the bound of the lines before says.
void buildrows(handlingdata& next, const linestore& store, int vehicles) {
    const int count = static_cast<int>(store.spans.size()) - 1;
    std::vector<rowrun> plan(static_cast<std::size_t>(runsfor(vehicles, 2048)));
    const int runs = static_cast<int>(plan.size());
    int row = 1;
    std::size_t at = 0;
    for (int k = 0, slot = 1; k < runs; ++k) {
        rowrun& run = plan[static_cast<std::size_t>(k)];
        run.first = slot;
        run.last = static_cast<int>(static_cast<long long>(count) * (k + 1) / runs);
        run.row = row;
        run.at = at;
        for (; slot <= run.last; ++slot) {
            const linespan& span = store.spans[slot];
            if (isvehicleline(std::string_view(store.bytes.data() + span.begin, span.size))) {
                ++row;
                at += span.size + 4; // a row is at most its line's bytes and the class
            }
        }
        at += overcopystep;
    }
    storage::makerows(next, vehicles, at);
    inruns(runs, [&](int k) { buildrun(next, store, plan[static_cast<std::size_t>(k)]); });
    std::vector<storage::widerow> wide;
    for (const rowrun& run : plan)
        wide.insert(wide.end(), run.wide.begin(), run.wide.end());
    storage::finishrows(next, plan.back().end, wide);
}

// The bytes, which become the line store's buffer: the lines stay where they are and the spans
// only say where. The lines are split and checked against the limits first, so a file over them
// costs no rows and the rows are reserved exactly; everything is then built aside and swapped
// in, so a failure, an allocation failure too, leaves data and view as they were.
fileresult loadstore(handlingdata& data, linestore store, readerview& view) {
    const char* const begin = store.bytes.data();
    const char* const end = begin + store.bytes.size();
    if (store.bytes.size() > maxfilesize)
        return toolarge();
    // Each line feed ends a line, so their number refuses most files over the line limit before
    // anything is allocated and is the number of lines of nearly every file; a file of lone
    // CRs grows the spans as it goes, never past the limit.
    const std::size_t feeds = countfeeds(begin, end);
    if (feeds > maxlines)
        return toolarge();
    store.spans.reserve(feeds + 2);
    store.spans.emplace_back();
    std::size_t vehicles = 0;
    std::string_view line;
    for (linesplitter split(begin, end); split.next(line);) {
        if (store.spans.size() > maxlines || line.size() > maxlinesize)
            return toolarge();
        if (isvehicleline(line) && ++vehicles > maxvehiclelines)
            return toolarge();
        if (store.spans.size() == store.spans.capacity())
            store.spans.reserve(std::min(2 * store.spans.capacity(), maxlines + 1));
        store.spans.push_back({static_cast<std::size_t>(line.data() - begin), line.size()});
    }
    const int count = static_cast<int>(store.spans.size()) - 1;

    handlingdata next;
    buildrows(next, store, static_cast<int>(vehicles));
    linestore kept = storage::withkeptlines(data, std::move(store), count);

    view.clearfields();
    storage::takefile(data, next, std::move(kept), count);
    view.clearcarlist();
    for (int row = 1; row <= data.carcount(); ++row)
        view.addtocarlist(std::string(data.cell(row, 1)));
    view.carlistdone();
    return {};
}

} // namespace

bool loadbytes(handlingdata& data, std::string_view bytes, readerview& view) {
    try {
        if (bytes.size() > maxfilesize)
            return false;
        linestore store;
        store.bytes.reserve(bytes.size() + storage::keptbytes(data, 0));
        store.bytes.assign(bytes);
        return loadstore(data, std::move(store), view).ok;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool loadfile(handlingdata& data, const QString& path, readerview& view, fileresult& result) {
    try {
        // Straight into the buffer the lines will stay in, with room for the lines an earlier,
        // longer file leaves above the new ones.
        linestore store;
        result = readfilebytes(path, store.bytes, storage::keptbytes(data, 0));
        if (result.ok)
            result = loadstore(data, std::move(store), view);
    } catch (const std::bad_alloc&) {
        result = outofmemory(QFileDevice::ReadError);
    }
    return result.ok;
}

bool loadfile(handlingdata& data, const QString& path, readerview& view) {
    fileresult result;
    return loadfile(data, path, view, result);
}

std::vector<rawline> splitlines(std::string_view bytes) {
    std::vector<rawline> lines;
    if (bytes.empty())
        return lines;
    std::string_view line;
    for (linesplitter split(bytes.data(), bytes.data() + bytes.size()); split.next(line);)
        lines.push_back({line, split.ending});
    return lines;
}

} // namespace handling
