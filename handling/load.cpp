#include "handling/load.h"

#include "handling/fileio.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Bit j says whether byte j of the 64 from p is a blank; bytes from n on count as blanks. When
// fewer than 64 bytes may be read from p, the window is copied first.
std::uint64_t blankmask(const char* p, std::size_t n, std::size_t readable) {
    char tail[64];
    if (n < 64 && readable < 64) {
        std::memset(tail, ' ', sizeof tail);
        std::memcpy(tail, p, n);
        p = tail;
    }
    std::uint64_t mask = 0;
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i blanks = _mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, tab));
        mask |= std::uint64_t(unsigned(_mm_movemask_epi8(blanks))) << (16 * k);
    }
#else
    for (int j = 0; j < 64; ++j)
        mask |= std::uint64_t(isblank(p[j])) << j;
#endif
    if (n < 64)
        mask |= ~std::uint64_t(0) << n;
    return mask;
}

} // namespace

linetokens findtokens(std::string_view line, std::size_t readable) {
    // Tokens are the runs of non-blanks. The first fills column 1 unless the line begins with a
    // blank, which leaves column 1 empty. Where tokens begin and end is read off a bit mask of
    // the blanks, 64 bytes at a time: a branch per token boundary would mostly guess wrong.
    linetokens tokens;
    const std::size_t n = line.size();
    tokens.first = n > 0 && !isblank(line[0]) ? 1 : 2;
    const int wanted = fieldcount + 1 - tokens.first;
    int begins = 0, ends = 0;
    bool blankbefore = true; // before the line, so a token at its start begins there
    for (std::size_t base = 0; base <= n && ends < wanted; base += 64) {
        const std::uint64_t blank =
            base < n ? blankmask(line.data() + base, n - base, std::max(readable, n) - base)
                     : ~std::uint64_t(0);
        const std::uint64_t afterblank = blank << 1 | std::uint64_t(blankbefore);
        blankbefore = blank >> 63;
        // A window holds at most 32 tokens, and the loop stops once enough have ended: the
        // arrays have room for all of a window's.
        for (std::uint64_t bits = ~blank & afterblank; bits; bits &= bits - 1)
            tokens.begin[begins++] = base + unsigned(__builtin_ctzll(bits));
        for (std::uint64_t bits = blank & ~afterblank; bits; bits &= bits - 1)
            tokens.end[ends++] = base + unsigned(__builtin_ctzll(bits));
    }
    tokens.count = std::min(ends, wanted);
    return tokens;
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
// only say where. The file is counted first, so that one over the limits costs no rows and the
// rows and spans are reserved exactly; everything is then built aside and swapped in, so a
// failure, an allocation failure too, leaves data and view as they were.
fileresult loadstore(handlingdata& data, linestore store, readerview& view) {
    const char* const begin = store.bytes.data();
    const char* const end = begin + store.bytes.size();
    if (store.bytes.size() > maxfilesize)
        return toolarge();
    std::size_t lines = 0, vehicles = 0;
    std::string_view line;
    for (linesplitter split(begin, end); split.next(line);) {
        if (++lines > maxlines || line.size() > maxlinesize)
            return toolarge();
        if (isvehicleline(line) && ++vehicles > maxvehiclelines)
            return toolarge();
    }
    const int count = static_cast<int>(lines);

    handlingdata next;
    next.reserve(0, static_cast<int>(vehicles));
    store.spans.reserve(lines + 1);
    store.spans.emplace_back();
    for (linesplitter split(begin, end); split.next(line);) {
        store.spans.push_back({static_cast<std::size_t>(line.data() - begin), line.size()});
        if (!isvehicleline(line))
            continue;
        const int slot = static_cast<int>(store.spans.size()) - 1;
        next.addlinecar(line, findtokens(line, end - line.data()), vehicleclass(line), slot);
    }
    linestore kept = data.withkeptlines(std::move(store), count);

    view.clearfields();
    data.takefile(next, std::move(kept), count);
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
        store.bytes.reserve(bytes.size() + data.keptbytes(0));
        store.bytes.assign(bytes);
        return loadstore(data, std::move(store), view).ok;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool loadfile(handlingdata& data, const QString& path, readerview& view, QString& message) {
    fileresult result;
    try {
        // Straight into the buffer the lines will stay in, with room for the lines an earlier,
        // longer file leaves above the new ones.
        linestore store;
        result = readfilebytes(path, store.bytes, data.keptbytes(0));
        if (result.ok)
            result = loadstore(data, std::move(store), view);
    } catch (const std::bad_alloc&) {
        result = outofmemory(QFileDevice::ReadError);
    }
    message = result.ok ? QString() : readmessage(path, result);
    return result.ok;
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
