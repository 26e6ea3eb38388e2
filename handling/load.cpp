#include "handling/load.h"

#include "handling/fileio.h"
#include "handling/storage.h"
#include "handling/tokens.h"

#include <algorithm>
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

bool isvehicleline(std::string_view line) {
    return !line.empty() && !ismarkerline(line);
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
    const std::size_t feeds = static_cast<std::size_t>(std::count(begin, end, '\n'));
    if (feeds > maxlines)
        return toolarge();
    store.spans.reserve(feeds + 2);
    store.spans.emplace_back();
    std::size_t vehicles = 0, vehiclebytes = 0;
    std::string_view line;
    for (linesplitter split(begin, end); split.next(line);) {
        if (store.spans.size() > maxlines || line.size() > maxlinesize)
            return toolarge();
        if (isvehicleline(line)) {
            if (++vehicles > maxvehiclelines)
                return toolarge();
            vehiclebytes += line.size() + 4; // a row is at most its line's bytes and the class
        }
        if (store.spans.size() == store.spans.capacity())
            store.spans.reserve(std::min(2 * store.spans.capacity(), maxlines + 1));
        store.spans.push_back({static_cast<std::size_t>(line.data() - begin), line.size()});
    }
    const int count = static_cast<int>(store.spans.size()) - 1;

    handlingdata next;
    storage::reserve(next, static_cast<int>(vehicles), vehiclebytes);
    for (int slot = 1; slot <= count; ++slot) {
        line = std::string_view(begin + store.spans[slot].begin, store.spans[slot].size);
        if (isvehicleline(line))
            storage::addlinecar(next, line, findtokens(line, end - line.data()), vehicleclass(line), slot);
    }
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

bool loadfile(handlingdata& data, const QString& path, readerview& view, QString& message) {
    fileresult result;
    const bool read = loadfile(data, path, view, result);
    message = read ? QString() : readmessage(path, result);
    return read;
}

bool loadfile(handlingdata& data, const QString& path, readerview& view) {
    QString message;
    return loadfile(data, path, view, message);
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
