#include "handling/save.h"

#include "handling/codepage.h"
#include "handling/fieldcodes.h"
#include "handling/fileio.h"
#include "handling/load.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace handling {

namespace {

constexpr std::size_t keylength = 8;
constexpr std::size_t identifierwidth = 14;
constexpr std::size_t masswidth = 8;

// The first token of a line as the reader splits it: empty when the line begins with a blank.
std::string_view firsttoken(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && !isblank(line[end]))
        ++end;
    return line.substr(0, end);
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

QString fieldname(int column) {
    const columninfo& info = columntable[column];
    QString name = QStringLiteral("„%1“").arg(utf8(info.caption));
    if (*info.frame)
        name += QStringLiteral(" im Rahmen „%1“").arg(utf8(info.frame));
    return name;
}

// Whether the bytes of line from n up to the key length are spaces, the padding of an identifier
// of n characters.
bool paddedtokey(std::string_view line, std::size_t n) {
    for (std::size_t i = n; i < keylength; ++i)
        if (line[i] != ' ')
            return false;
    return true;
}

std::size_t rebuiltsize(const carrow& car) {
    // The identifier field always ends in a space, so a long identifier never runs into the mass.
    return std::max(identifierwidth, car.cell(1).size() + 1) + std::max(masswidth, car.cell(2).size()) +
           car.span(3, fieldcount).size() + (fieldcount - 2);
}

char* copyto(char* out, std::string_view text) {
    if (!text.empty())
        std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Writes car's rebuilt line, rebuiltsize(car) bytes, at out and returns its end. Bytes up to
// limit may be overwritten: the short cells are then copied in fixed steps of 16, a pair of
// moves instead of a call each.
char* writerebuilt(const carrow& car, char* out, const char* limit) {
    const std::string_view identifier = car.cell(1);
    const std::string_view mass = car.cell(2);
    const std::size_t idpad = std::max(identifierwidth, identifier.size() + 1) - identifier.size();
    const std::size_t masspad = std::max(masswidth, mass.size()) - mass.size();
    out = copyto(out, identifier);
    std::memset(out, ' ', idpad + masspad);
    out = copyto(out + idpad + masspad, mass);
    // Where the row goes on for 16 bytes after its last cell and the line has that much room
    // after its end, every short cell is copied in a fixed step of 16: what it writes too far
    // is overwritten by what follows.
    constexpr std::size_t step = 16;
    const std::string_view rest = car.span(3, fieldcount);
    const std::string_view last = car.cell(fieldcount);
    const bool roomy = std::size_t(car.buffer().data() + car.buffer().size() - last.data()) >= step &&
                       std::size_t(limit - out) >= rest.size() + (fieldcount - 2) + step;
    car.eachcell(3, fieldcount, [&](std::string_view cell) {
        *out++ = ' ';
        if (roomy && cell.size() <= step)
            std::memcpy(out, cell.data(), step);
        else if (!cell.empty())
            std::memcpy(out, cell.data(), cell.size());
        out += cell.size();
    });
    return out;
}

} // namespace

bool linematches(std::string_view line, std::string_view identifier) {
    return line.size() >= keylength && firsttoken(line) == identifier && paddedtokey(line, identifier.size());
}

std::string rebuiltline(const handlingdata& data, int row) {
    static const carrow empty;
    const carrow& car = row >= 0 && row <= data.carcount() ? data.car(row) : empty;
    std::string line(rebuiltsize(car), ' ');
    writerebuilt(car, line.data(), line.data() + line.size());
    return line;
}

namespace {

// The last row of each identifier, found by open addressing in a power-of-two table: no
// allocation per identifier and mostly one probe. Earlier rows of an identifier are chained
// behind the last one.
class identifiertable {
public:
    // What the table compares first: an identifier of up to 8 bytes is held whole in word, with
    // its length in the tag, so finding it needs no look at the row.
    struct key {
        std::uint64_t word = 0; // the first 8 bytes, zero-padded
        std::uint32_t tag = 0;  // the length (up to 255) in the top byte, 24 bits of the hash below
        std::uint32_t hash = 0;
    };

    static key keyof(std::string_view text) {
        // Eight bytes at a time and one multiply each: identifiers are mostly 8 bytes or less.
        key k;
        std::uint64_t h = text.size();
        for (std::size_t at = 0; at < text.size() || at == 0; at += 8) {
            std::uint64_t word = 0;
            for (std::size_t i = std::min(at + 8, text.size()); i > at; --i)
                word = word << 8 | static_cast<unsigned char>(text[i - 1]);
            if (at == 0)
                k.word = word;
            h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        }
        // The bytes that tell identifiers apart are often their last, the word's top bits, which
        // a multiply spreads only upward: mixed down here so the table index sees them.
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        k.hash = static_cast<std::uint32_t>(h);
        k.tag =
            static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), 255)) << 24 | (k.hash & 0xFFFFFF);
        return k;
    }

    explicit identifiertable(const handlingdata& data) : data(data), previous(data.carcount() + 1, 0) {
        const int rows = data.carcount();
        std::size_t size = 16;
        while (size < static_cast<std::size_t>(rows) * 2)
            size *= 2;
        entries.assign(size, {});
        mask = size - 1;
        std::vector<key> keys(static_cast<std::size_t>(rows) + 1);
        for (int row = 1; row <= rows; ++row)
            keys[row] = keyof(data.cell(row, 1));
        for (int row = 1; row <= rows; ++row) {
            if (row + lookahead <= rows)
                prefetch(keys[row + lookahead]);
            entry& e = find(data.cell(row, 1), keys[row]);
            previous[row] = e.row;
            e.row = row;
        }
    }

    // In a large file the table does not stay in the cache, and its probes go all over it: the
    // passes hash ahead and ask for the entry this many lookups before they need it.
    static constexpr int lookahead = 16;
    void prefetch(const key& k) const { __builtin_prefetch(&entries[k.hash & mask]); }

    // The last row whose identifier is id (of this key), or 0.
    int lastrow(std::string_view id, const key& k) { return find(id, k).row; }
    // The row before this one with the same identifier, or 0.
    int before(int row) const { return previous[row]; }

private:
    struct entry {
        std::uint64_t word = 0;
        std::uint32_t tag = 0;
        int row = 0; // 0: free
    };

    // A loop, not memcmp: the texts are short, and the call cost more than the comparing.
    static bool same(std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }

    // The entry of id, or the free one where it belongs.
    entry& find(std::string_view id, const key& k) {
        for (std::size_t i = k.hash & mask;; i = (i + 1) & mask) {
            entry& e = entries[i];
            if (e.row == 0) {
                e.word = k.word;
                e.tag = k.tag;
                return e;
            }
            if (e.tag == k.tag && e.word == k.word && (id.size() <= 8 || same(data.cell(e.row, 1), id)))
                return e;
        }
    }

    const handlingdata& data;
    std::vector<entry> entries;
    std::size_t mask = 0;
    std::vector<int> previous;
};

// Which row each slot gets (the last matching row, or 0) and which rows match any line. Rows
// are found through their identifier, so the work grows with the file, not rows times lines.
struct matchplan {
    std::vector<int> slotrow;
    std::vector<char> matched; // by row
    std::vector<char> written; // by row: wins at least one slot
};

matchplan planmatches(const handlingdata& data) {
    identifiertable rows(data);
    matchplan plan;
    plan.slotrow.assign(static_cast<std::size_t>(data.linecount()) + 1, 0);
    plan.matched.assign(static_cast<std::size_t>(data.carcount()) + 1, 0);
    plan.written.assign(static_cast<std::size_t>(data.carcount()) + 1, 0);
    // The lines that can match: their first token, padded with spaces to the key, is the
    // identifier they match. Collected first, so the table is asked for them ahead.
    struct candidate {
        int slot;
        std::size_t length;
        identifiertable::key key;
    };
    std::vector<candidate> candidates;
    candidates.reserve(static_cast<std::size_t>(data.linecount()));
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        const std::string_view line = data.fileline(slot);
        if (line.size() < keylength)
            continue;
        const std::string_view token = firsttoken(line);
        if (paddedtokey(line, token.size()))
            candidates.push_back({slot, token.size(), identifiertable::keyof(token)});
    }
    const std::size_t count = candidates.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + identifiertable::lookahead < count)
            rows.prefetch(candidates[i + identifiertable::lookahead].key);
        const int slot = candidates[i].slot;
        const int row = rows.lastrow(data.fileline(slot).substr(0, candidates[i].length), candidates[i].key);
        plan.slotrow[slot] = row;
        plan.written[row] = 1; // row 0 included, which no pass reads
    }
    // Every row of a matching identifier gets its rebuilt line in column 0, not only the winner.
    for (int row = 1; row <= data.carcount(); ++row)
        if (plan.written[row])
            for (int r = row; r != 0; r = rows.before(r))
                plan.matched[r] = 1;
    return plan;
}

void rebuild(handlingdata& data, const matchplan& plan) {
    // The new lines go straight into a new buffer, sized first so it is allocated once. Room is
    // left for the kept spans and for the heading savefile puts in slot 0 next.
    const int count = data.linecount();
    std::size_t size = 0;
    for (int slot = 1; slot <= count; ++slot) {
        const int row = plan.slotrow[slot];
        size += (row != 0 ? rebuiltsize(data.car(row)) : data.fileline(slot).size()) + 2;
    }
    linestore store;
    store.bytes.reserve(size + data.keptbytes(count) + 128);
    store.bytes.resize(size);
    store.spans.resize(static_cast<std::size_t>(count) + 1);
    std::vector<char> built(static_cast<std::size_t>(data.carcount()) + 1, 0);
    char* const base = store.bytes.data();
    char* out = base;
    for (int slot = 1; slot <= count; ++slot) {
        const int row = plan.slotrow[slot];
        char* const start = out;
        if (row == 0) {
            out = copyto(out, data.fileline(slot));
        } else if (built[row]) {
            out = copyto(out, data.cell(row, 0));
        } else {
            out = writerebuilt(data.car(row), out, base + size);
            data.setcell(row, 0, std::string_view(start, out - start));
            built[row] = 1;
        }
        store.spans[slot] = {static_cast<std::size_t>(start - base), static_cast<std::size_t>(out - start)};
        *out++ = '\r';
        *out++ = '\n';
    }
    for (int row = 1; row <= data.carcount(); ++row)
        if (plan.matched[row] && !built[row])
            data.setcell(row, 0, rebuiltline(data, row));
    data.replacelines(std::move(store), count);
}

// A blank would split the cell when the file is read again; a line break would split the line.
bool hasbreak(std::string_view text) {
    // All four are at most ' ', so the smallest byte clears most texts at once; the compiler
    // takes that minimum many bytes at a time.
    unsigned char least = 0xFF;
    for (char c : text)
        least = std::min(least, static_cast<unsigned char>(c));
    if (least > ' ')
        return false;
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            return true;
    return false;
}

QString unsavable(const handlingdata& data, const matchplan& plan) {
    for (int row = 1; row <= data.carcount(); ++row) {
        if (!plan.written[row])
            continue;
        const carrow& car = data.car(row);
        // One pass finds whether an empty cell comes before a filled one.
        int firstempty = 0, lastfilled = 0, column = 2;
        car.eachcell(2, fieldcount, [&](std::string_view cell) {
            if (!cell.empty())
                lastfilled = column;
            else if (firstempty == 0)
                firstempty = column;
            ++column;
        });
        const bool gap = firstempty != 0 && firstempty < lastfilled;
        const bool breaks = hasbreak(car.span(2, fieldcount));
        if (!gap && !breaks)
            continue;
        for (int column = 2; column <= fieldcount; ++column) {
            const std::string_view text = car.cell(column);
            const bool broken = breaks && hasbreak(text);
            if (!broken && !(text.empty() && column < lastfilled))
                continue;
            const QString problem = broken ? QStringLiteral("enthält ein Leerzeichen")
                                           : QStringLiteral("ist leer, aber ein Feld dahinter nicht");
            return QStringLiteral("Das Fahrzeug %1 kann nicht gespeichert werden: Das Feld %2 %3. Es wurde "
                                  "nichts gespeichert.")
                .arg(decodebytes(car.cell(1)), fieldname(column), problem);
        }
    }
    return {};
}

// The bytes of spans 1 to linecount(), each followed by CR LF, when they lie so in the line
// buffer, as the rebuild leaves them: then they are written without another copy.
std::optional<std::string_view> storedfile(const handlingdata& data) {
    const std::string_view buffer = data.linebuffer();
    std::size_t at = 0;
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        const std::string_view line = data.fileline(slot);
        if (line.data() != buffer.data() + at || buffer.substr(at + line.size(), 2) != "\r\n")
            return std::nullopt;
        at += line.size() + 2;
    }
    return buffer.substr(0, at);
}

} // namespace

void rebuildlines(handlingdata& data) {
    rebuild(data, planmatches(data));
}

std::string filebytes(const handlingdata& data) {
    if (const std::optional<std::string_view> stored = storedfile(data))
        return std::string(*stored);
    std::size_t size = 0;
    for (int slot = 1; slot <= data.linecount(); ++slot)
        size += data.fileline(slot).size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        bytes.append(data.fileline(slot));
        bytes.append("\r\n");
    }
    return bytes;
}

QString unsavablerow(const handlingdata& data) {
    return unsavable(data, planmatches(data));
}

QString writeerror(const QString& path) {
    fileresult refused;
    refused.ok = false;
    refused.cause = QStringLiteral("Die Datei ist anscheinend schreibgeschützt.");
    return writemessage(path, refused);
}

namespace {

// The save up to the written bytes, whose result goes into written; false when a row refused it.
// May throw std::bad_alloc.
bool rebuildandwrite(handlingdata& data, const QString& path, messagesink& sink, fileresult& written) {
    const matchplan plan = planmatches(data);
    const QString refused = unsavable(data, plan);
    if (!refused.isEmpty()) {
        sink.showerror(refused);
        return false;
    }
    rebuild(data, plan);

    data.setfileline(0, "; Diese Datei wurde editiert mit dem Quorvel 1.0");

    const std::optional<std::string_view> stored = storedfile(data);
    const std::string copied = stored ? std::string() : filebytes(data);
    written = writefilebytes(path, stored ? *stored : std::string_view(copied));
    return true;
}

} // namespace

bool savefile(handlingdata& data, const QString& path, messagesink& sink) {
    fileresult result;
    try {
        if (!rebuildandwrite(data, path, sink, result))
            return false;
    } catch (const std::bad_alloc&) {
        result = outofmemory(QFileDevice::WriteError);
    }
    if (!result.ok) {
        sink.showerror(writemessage(path, result));
        return false;
    }
    return true;
}

} // namespace handling
