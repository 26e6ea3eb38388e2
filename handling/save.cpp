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

namespace {

// What the writer does with one slot: write its line as read, or rebuild it from its row.
struct lineplan {
    int row = 0; // the vehicle row read from the line; 0 for a marker or an empty line
    bool rebuilt = false;
    std::string_view tail; // what stood from the line's 34th field on, kept behind a rebuilt line
};

std::string_view fieldtext(std::string_view line, const linetokens& tokens, int column) {
    const int k = column - tokens.first;
    if (k < 0 || k >= tokens.count)
        return {};
    return line.substr(tokens.begin[k], tokens.end[k] - tokens.begin[k]);
}

bool rowdiffers(const carrow& car, std::string_view line, const linetokens& tokens) {
    for (int column = 2; column <= fieldcount; ++column)
        if (car.cell(column) != fieldtext(line, tokens, column))
            return true;
    return false;
}

// The line from its 34th field on, or empty when it has no more than 33.
std::string_view tailof(std::string_view line, const linetokens& tokens) {
    if (tokens.first + tokens.count <= fieldcount)
        return {};
    std::size_t at = tokens.end[tokens.count - 1];
    while (at < line.size() && isblank(line[at]))
        ++at;
    return line.substr(at);
}

// A line is rebuilt when it begins with its padded identifier, as the layout has always
// covered such lines, or when the user changed its row; any other line is written as read, so a
// tab behind an identifier survives a save that did not touch the vehicle. Each line is rebuilt
// from the row read from it, never from a namesake.
std::vector<lineplan> planlines(const handlingdata& data) {
    std::vector<lineplan> plan(static_cast<std::size_t>(data.linecount()) + 1);
    for (int row = 1; row <= data.carcount(); ++row) {
        const int slot = data.carline(row);
        if (slot < 1 || slot > data.linecount())
            continue;
        lineplan& p = plan[slot];
        p.row = row;
        const std::string_view line = data.fileline(slot);
        const carrow& car = data.car(row);
        const bool matches = linematches(line, car.cell(1));
        if (!matches && !data.cartouched(row))
            continue;
        const linetokens tokens = findtokens(line);
        p.rebuilt = matches || rowdiffers(car, line, tokens);
        if (p.rebuilt)
            p.tail = tailof(line, tokens);
    }
    return plan;
}

std::size_t plannedsize(const handlingdata& data, const lineplan& p, int slot) {
    if (!p.rebuilt)
        return data.fileline(slot).size();
    return rebuiltsize(data.car(p.row)) + (p.tail.empty() ? 0 : p.tail.size() + 1);
}

char* writeplanned(const carrow& car, const lineplan& p, char* out, const char* limit) {
    out = writerebuilt(car, out, limit);
    if (!p.tail.empty()) {
        *out++ = ' ';
        out = copyto(out, p.tail);
    }
    return out;
}

// The lines the plan makes, slots 1 to linecount(), each followed by CR LF in one buffer with
// extra bytes of room behind them; each rebuilt line is also handed to rebuilt(row, line) as it
// is written, in the same pass.
template <typename F>
linestore plannedstore(const handlingdata& data, const std::vector<lineplan>& plan, std::size_t extra,
                       F rebuilt) {
    // The new lines go straight into a new buffer, sized first so it is allocated once.
    const int count = data.linecount();
    std::size_t size = 0;
    for (int slot = 1; slot <= count; ++slot)
        size += plannedsize(data, plan[slot], slot) + 2;
    linestore store;
    store.bytes.reserve(size + extra);
    store.bytes.resize(size);
    store.spans.resize(static_cast<std::size_t>(count) + 1);
    char* const base = store.bytes.data();
    char* out = base;
    for (int slot = 1; slot <= count; ++slot) {
        const lineplan& p = plan[slot];
        char* const start = out;
        if (p.rebuilt) {
            out = writeplanned(data.car(p.row), p, out, base + size);
            rebuilt(p.row, std::string_view(start, out - start));
        } else {
            out = copyto(out, data.fileline(slot));
        }
        store.spans[slot] = {static_cast<std::size_t>(start - base), static_cast<std::size_t>(out - start)};
        *out++ = '\r';
        *out++ = '\n';
    }
    return store;
}

void rebuild(handlingdata& data, const std::vector<lineplan>& plan) {
    // Room is left for the kept spans and for the heading savefile puts in slot 0 next.
    const int count = data.linecount();
    linestore store = plannedstore(data, plan, data.keptbytes(count) + 128,
                                   [&](int row, std::string_view line) { data.setcell(row, 0, line); });
    // The tails still point into the old buffer until here.
    data.replacelines(std::move(store), count);
    data.untouchcars();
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

QString unsavable(const handlingdata& data, const std::vector<lineplan>& plan) {
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        const lineplan& p = plan[slot];
        if (!p.rebuilt)
            continue;
        const carrow& car = data.car(p.row);
        // One pass finds whether an empty cell comes before a filled one; a kept tail counts as
        // a filled column behind the last.
        int firstempty = 0, lastfilled = p.tail.empty() ? 0 : fieldcount + 1, column = 2;
        car.eachcell(2, fieldcount, [&](std::string_view cell) {
            if (!cell.empty())
                lastfilled = std::max(lastfilled, column);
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

std::string rebuiltline(const handlingdata& data, int row) {
    static const carrow empty;
    const bool exists = row >= 1 && row <= data.carcount();
    const carrow& car = exists ? data.car(row) : empty;
    const std::string_view line = data.fileline(data.carline(row));
    lineplan p;
    p.rebuilt = true;
    p.tail = exists ? tailof(line, findtokens(line)) : std::string_view();
    std::string text(rebuiltsize(car) + (p.tail.empty() ? 0 : p.tail.size() + 1), ' ');
    writeplanned(car, p, text.data(), text.data() + text.size());
    return text;
}

linestore savedlines(const handlingdata& data) {
    return plannedstore(data, planlines(data), 0, [](int, std::string_view) {});
}

void rebuildlines(handlingdata& data) {
    rebuild(data, planlines(data));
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
    return unsavable(data, planlines(data));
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
    const std::vector<lineplan> plan = planlines(data);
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
