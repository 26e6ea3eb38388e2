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

bool isvehicleline(std::string_view line) {
    return !line.empty() && !ismarkerline(line);
}

bool ismarkerline(std::string_view line) {
    if (line.empty())
        return false;
    const char c = line.front();
    return c == ';' || c == '%' || c == '!' || c == '$';
}

std::string_view vehicleclass(std::string_view line) {
    // The game skips the blanks before the identifier.
    while (!line.empty() && isblank(line.front()))
        line.remove_prefix(1);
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

// By the byte order mark, or by NUL in every other byte (in three of every four for UTF-32) of
// the first 4 KiB.
filecause encodingof(std::string_view bytes) {
    using namespace std::string_view_literals;
    const auto begins = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
    if (begins("\xFF\xFE\0\0"sv) || begins("\0\0\xFE\xFF"sv))
        return filecause::utf32;
    if (begins("\xFF\xFE"sv) || begins("\xFE\xFF"sv))
        return filecause::utf16;
    const std::string_view head = bytes.substr(0, 4096);
    if (head.size() < 4)
        return filecause::none;
    bool nul[4] = {true, true, true, true}; // whether every byte at a position modulo 4 is NUL
    for (std::size_t k = 0; k < head.size(); ++k)
        if (head[k] != '\0')
            nul[k % 4] = false;
    if ((!nul[0] && nul[1] && nul[2] && nul[3]) || (nul[0] && nul[1] && nul[2] && !nul[3]))
        return filecause::utf32;
    const bool oddnul = nul[1] && nul[3], evennul = nul[0] && nul[2];
    return oddnul != evennul ? filecause::utf16 : filecause::none;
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

// The lines from from up to to, which ends after a line feed or at the end of the file, and
// what one thread makes of them: first their number, their vehicle lines and a bound of those
// lines' bytes; then their spans from slot first on and their rows from row on, the rows' bytes
// from at on in the row buffer.
struct linerun {
    const char* from = nullptr;
    const char* to = nullptr;
    std::size_t lines = 0, vehicles = 0, bound = 0;
    std::size_t ends[4] = {}; // how many lines each lineend ended
    bool toolarge = false;
    std::size_t first = 1, row = 1, at = 0, end = 0;
    std::vector<storage::widerow> wide;
};

lineend endof(std::string_view ending) {
    if (ending.size() == 2)
        return lineend::crlf;
    if (ending.empty())
        return lineend::none;
    return ending[0] == '\n' ? lineend::lf : lineend::cr;
}

// The end most lines have; CR LF where none has one, and before the others on a tie.
lineend usualof(const std::size_t (&ends)[4]) {
    lineend usual = lineend::crlf;
    for (const lineend end : {lineend::lf, lineend::cr})
        if (ends[static_cast<int>(end)] > ends[static_cast<int>(usual)])
            usual = end;
    return usual;
}

void countrun(linerun& run) {
    std::string_view line;
    for (linesplitter split(run.from, run.to); split.next(line);) {
        if (++run.lines > maxlines || line.size() > maxlinesize) {
            run.toolarge = true;
            return;
        }
        ++run.ends[static_cast<int>(endof(split.ending))];
        if (isvehicleline(line)) {
            ++run.vehicles;
            run.bound += line.size() + 4; // a row is at most its line's bytes and the class
        }
    }
}

void buildrun(handlingdata& next, linestore& store, linerun& run) {
    const char* const begin = store.bytes.data();
    const char* const end = begin + store.bytes.size();
    std::size_t slot = run.first, row = run.row, at = run.at;
    std::string_view line;
    for (linesplitter split(run.from, run.to); split.next(line); ++slot) {
        store.spans[slot] = {static_cast<std::size_t>(line.data() - begin), line.size(), endof(split.ending)};
        if (!isvehicleline(line))
            continue;
        const std::size_t readable = end - line.data();
        at = storage::fillrow(next, static_cast<int>(row++), at, line, findtokens(line, readable),
                              vehicleclass(line), static_cast<int>(slot), readable, run.wide);
    }
    run.end = at;
}

fileresult wrongencoding(filecause encoding) {
    fileresult result;
    result.ok = false;
    result.error = QFileDevice::ReadError;
    result.errorstring =
        encoding == filecause::utf16 ? QStringLiteral("UTF-16 text") : QStringLiteral("UTF-32 text");
    result.cause = encoding;
    return result;
}

// The bytes, which become the line store's buffer: the lines stay where they are and the spans
// only say where. The file is cut into runs of whole lines that threads take side by side on a
// large file: splitting lines into tokens and copying them is most of a read's work. The runs
// count their lines first, so a file over the limits costs no spans and no rows, and the rows
// are reserved exactly; then each run splits its lines and builds their rows from where the
// runs before it end, touching nothing another run touches. Everything is built aside and
// swapped in, so a failure, an allocation failure too, leaves data and view as they were.
fileresult loadstore(handlingdata& data, linestore store, readerview& view) {
    const char* const begin = store.bytes.data();
    const char* const end = begin + store.bytes.size();
    if (store.bytes.size() > maxfilesize)
        return toolarge();
    if (const filecause encoding = encodingof(store.bytes.view()); encoding != filecause::none)
        return wrongencoding(encoding);
    const bool bom = store.bytes.view().substr(0, utf8bom.size()) == utf8bom;
    std::vector<linerun> runs(
        static_cast<std::size_t>(runsfor(static_cast<long long>(end - begin), 256 << 10)));
    const char* from = bom ? begin + utf8bom.size() : begin;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const char* to = end;
        if (k + 1 < runs.size()) {
            const char* const cut =
                begin + runstart(end - begin, static_cast<int>(runs.size()), static_cast<int>(k) + 1);
            const void* const feed = std::memchr(std::max(cut, from), '\n', end - std::max(cut, from));
            to = feed ? static_cast<const char*>(feed) + 1 : end;
        }
        runs[k].from = from;
        runs[k].to = to;
        from = to;
    }
    const int count = static_cast<int>(runs.size());
    inruns(count, [&](int k) { countrun(runs[static_cast<std::size_t>(k)]); });

    std::size_t lines = 0, vehicles = 0, bytes = 0, ends[4] = {};
    for (linerun& run : runs) {
        if (run.toolarge)
            return toolarge();
        for (int k = 0; k < 4; ++k)
            ends[k] += run.ends[k];
        run.first = lines + 1;
        run.row = vehicles + 1;
        run.at = bytes;
        lines += run.lines;
        vehicles += run.vehicles;
        bytes += run.bound + overcopystep;
    }
    if (lines > maxlines || vehicles > maxvehiclelines)
        return toolarge();
    store.spans.resize(lines + 1);
    handlingdata next;
    storage::setbom(next, bom);
    storage::setusualending(next, usualof(ends));
    storage::makerows(next, static_cast<int>(vehicles), bytes);
    inruns(count, [&](int k) { buildrun(next, store, runs[static_cast<std::size_t>(k)]); });
    std::vector<storage::widerow> wide;
    for (const linerun& run : runs)
        wide.insert(wide.end(), run.wide.begin(), run.wide.end());
    storage::finishrows(next, runs.back().end, wide);
    linestore kept = storage::withkeptlines(data, std::move(store), static_cast<int>(lines));

    view.clearfields();
    storage::takefile(data, next, std::move(kept), static_cast<int>(lines));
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

namespace {

struct noview : readerview {
    void clearfields() override {}
    void clearcarlist() override {}
    void addtocarlist(const std::string&) override {}
};

} // namespace

bool loadfile(handlingdata& data, const QString& path, fileresult& result) {
    noview view;
    return loadfile(data, path, view, result);
}

bool loadbytes(handlingdata& data, std::string_view bytes) {
    noview view;
    return loadbytes(data, bytes, view);
}

std::vector<rawline> splitlines(std::string_view bytes) {
    std::vector<rawline> lines;
    if (bytes.substr(0, utf8bom.size()) == utf8bom)
        bytes.remove_prefix(utf8bom.size());
    if (bytes.empty())
        return lines;
    std::string_view line;
    for (linesplitter split(bytes.data(), bytes.data() + bytes.size()); split.next(line);)
        lines.push_back({line, split.ending});
    return lines;
}

} // namespace handling
