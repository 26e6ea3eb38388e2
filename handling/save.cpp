#include "handling/save.h"

#include "handling/load.h"
#include "handling/parallel.h"
#include "handling/rowline.h"
#include "handling/storage.h"
#include "handling/tokens.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace handling {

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

// A line is rebuilt when it begins with its padded identifier, as the layout has always
// covered such lines, or when the user changed its row; any other line is written as read, so a
// tab behind an identifier survives a save that did not touch the vehicle. Each line is rebuilt
// from the row read from it, never from a namesake.
lineplan planrow(const handlingdata& data, int row) {
    lineplan p;
    p.row = row;
    const std::string_view line = data.fileline(data.carline(row));
    const carrow& car = storage::car(data, row);
    const bool matches = linematches(line, car.cell(1));
    const bool touched = storage::cartouched(data, row);
    if (!matches && !touched)
        return p;
    if (!touched) {
        p.rebuilt = true;
        if (car.hastail())
            p.tail = tailof(line, findtokens(line));
        return p;
    }
    const linetokens tokens = findtokens(line);
    p.rebuilt = matches || rowdiffers(car, line, tokens);
    if (p.rebuilt)
        p.tail = tailof(line, tokens);
    return p;
}

// Each row has a slot of its own, so the rows are planned in runs side by side.
std::vector<lineplan> planlines(const handlingdata& data) {
    std::vector<lineplan> plan(static_cast<std::size_t>(data.linecount()) + 1);
    const int cars = data.carcount(), runs = runsfor(cars, 2048);
    inruns(runs, [&](int k) {
        const auto last = static_cast<int>(runstart(cars, runs, k + 1));
        for (auto row = static_cast<int>(runstart(cars, runs, k)) + 1; row <= last; ++row) {
            const int slot = data.carline(row);
            if (slot >= 1 && slot <= data.linecount())
                plan[slot] = planrow(data, row);
        }
    });
    return plan;
}

// The lines the plan makes, slots 1 to linecount(), each followed by CR LF in one buffer with
// extra bytes of room behind them. A large file's lines are written in runs side by side, each
// from where the sizes of the lines before it end.
linestore plannedstore(const handlingdata& data, const std::vector<lineplan>& plan, std::size_t extra) {
    const int count = data.linecount();
    const auto linesize = [&](int slot) {
        const lineplan& p = plan[slot];
        return (p.rebuilt ? rowlinesize(storage::car(data, p.row), p.tail) : data.fileline(slot).size()) + 2;
    };
    const int runs = runsfor(count, 2048);
    const auto firstslot = [&](int k) { return static_cast<int>(runstart(count, runs, k)) + 1; };
    // Each run's bytes, then where each run begins.
    std::vector<std::size_t> at(static_cast<std::size_t>(runs) + 1, 0);
    inruns(runs, [&](int k) {
        std::size_t size = 0;
        for (int slot = firstslot(k); slot < firstslot(k + 1); ++slot)
            size += linesize(slot);
        at[static_cast<std::size_t>(k) + 1] = size;
    });
    // A byte order mark the file began with goes in front of its first line.
    const std::size_t lead = data.hasbom() ? utf8bom.size() : 0;
    at[0] = lead;
    for (int k = 0; k < runs; ++k)
        at[k + 1] += at[k];
    const std::size_t size = at[runs];
    // The new lines go straight into a new buffer, sized first so it is allocated once.
    linestore store;
    store.bytes.reserve(size + extra);
    store.bytes.resize(size);
    store.spans.resize(static_cast<std::size_t>(count) + 1);
    char* const base = store.bytes.data();
    std::memcpy(base, utf8bom.data(), lead);
    inruns(runs, [&](int k) {
        char* out = base + at[k];
        for (int slot = firstslot(k); slot < firstslot(k + 1); ++slot) {
            const lineplan& p = plan[slot];
            char* const start = out;
            if (p.rebuilt) {
                out = writerowline(storage::car(data, p.row), p.tail, out, base + at[k + 1]);
            } else {
                const std::string_view line = data.fileline(slot);
                out = copycell(out, line.data(), line.size(), false);
            }
            store.spans[slot] = {static_cast<std::size_t>(start - base),
                                 static_cast<std::size_t>(out - start)};
            *out++ = '\r';
            *out++ = '\n';
        }
    });
    return store;
}

// The new lines, with room left for the kept spans and for the heading savefile puts in slot 0.
linestore rebuiltstore(const handlingdata& data, const std::vector<lineplan>& plan) {
    return plannedstore(data, plan, storage::keptbytes(data, data.linecount()) + 128);
}

// Makes store the data's lines. Returns the size of the file's bytes, which lie at the start of
// the line buffer then.
std::size_t rebuild(handlingdata& data, linestore store) {
    const int count = data.linecount();
    const std::size_t size = store.bytes.size();
    // The tails still point into the old buffer until here.
    storage::replacelines(data, std::move(store), count);
    storage::untouchcars(data);
    storage::setendings(data, {}, false, size);
    return size;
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

refusal firstrefusal(const handlingdata& data, const std::vector<lineplan>& plan) {
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        const lineplan& p = plan[slot];
        // Columns 2 to 33 of an untouched row are the fields of a line, which hold no blank and
        // leave no gap.
        if (!p.rebuilt || !storage::cartouched(data, p.row))
            continue;
        const carrow& car = storage::car(data, p.row);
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
            if (breaks && hasbreak(text))
                return {refusal::blank, p.row, column};
            if (text.empty() && column < lastfilled)
                return {refusal::gap, p.row, column};
        }
    }
    return {};
}

// What the reader would refuse of the new lines, as it counts them: a file Quorvel could not
// open again is not written.
refusal overlimits(const handlingdata& data, const linestore& store, const std::vector<lineplan>& plan) {
    if (store.bytes.size() > maxfilesize)
        return {refusal::filesize, 0, 0, store.bytes.size()};
    if (std::size_t(data.linecount()) > maxlines)
        return {refusal::lines, 0, 0, std::size_t(data.linecount())};
    if (std::size_t(data.carcount()) > maxvehiclelines)
        return {refusal::vehicles, 0, 0, std::size_t(data.carcount())};
    // Only a rebuilt line can have grown.
    for (int slot = 1; slot <= data.linecount(); ++slot)
        if (plan[slot].rebuilt && store.spans[slot].size > maxlinesize)
            return {refusal::linesize, plan[slot].row, 0, store.spans[slot].size};
    if (const filecause encoding = encodingof(store.bytes.view()); encoding != filecause::none)
        return {refusal::encoding, 0, 0, encoding == filecause::utf32 ? 32u : 16u};
    return {};
}

// The bytes of spans 1 to linecount(), each followed by CR LF, when they lie so in the line
// buffer, as the rebuild leaves them: then they are written without another copy.
std::optional<std::string_view> storedfile(const handlingdata& data) {
    const std::string_view buffer = storage::linebuffer(data);
    std::size_t at = data.hasbom() ? utf8bom.size() : 0;
    if (buffer.substr(0, at) != utf8bom.substr(0, at))
        return std::nullopt;
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        const std::string_view line = data.fileline(slot);
        if (line.data() != buffer.data() + at || buffer.substr(at + line.size(), 2) != "\r\n")
            return std::nullopt;
        at += line.size() + 2;
    }
    return buffer.substr(0, at);
}

// The save up to the written bytes, whose result goes into written; false when a row refused it.
// May throw std::bad_alloc.
bool rebuildandwrite(handlingdata& data, const QString& path, messagesink& sink, fileresult& written) {
    const std::vector<lineplan> plan = planlines(data);
    refusal refused = firstrefusal(data, plan);
    linestore store;
    if (refused.reason == refusal::none) {
        store = rebuiltstore(data, plan);
        refused = overlimits(data, store, plan);
    }
    if (refused.reason != refusal::none) {
        written.ok = false;
        sink.showrefusal(data, refused);
        return false;
    }
    const std::size_t size = rebuild(data, std::move(store));
    data.setfileline(0, "; Diese Datei wurde editiert mit dem Quorvel " QUORVEL_VERSION);
    written = writefilebytes(path, storage::linebuffer(data).substr(0, size));
    return true;
}

} // namespace

linestore savedlines(const handlingdata& data) {
    return plannedstore(data, planlines(data), 0);
}

void rebuildlines(handlingdata& data) {
    rebuild(data, rebuiltstore(data, planlines(data)));
}

std::string savedbytes(const handlingdata& data) {
    // The planned lines lie in order in one buffer, the byte order mark and line ends with them.
    return std::string(savedlines(data).bytes.view());
}

std::string filebytes(const handlingdata& data) {
    if (const std::optional<std::string_view> stored = storedfile(data))
        return std::string(*stored);
    std::size_t size = 0;
    for (int slot = 1; slot <= data.linecount(); ++slot)
        size += data.fileline(slot).size() + 2;
    const std::string_view lead = data.hasbom() ? utf8bom : std::string_view();
    std::string bytes;
    bytes.reserve(lead.size() + size);
    bytes.append(lead);
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        bytes.append(data.fileline(slot));
        bytes.append("\r\n");
    }
    return bytes;
}

std::size_t savedlinesize(const handlingdata& data, int row) {
    if (row < 1 || row > data.carcount())
        return 0;
    const lineplan p = planrow(data, row);
    return p.rebuilt ? rowlinesize(storage::car(data, row), p.tail) : data.fileline(data.carline(row)).size();
}

refusal unsavable(const handlingdata& data) {
    return firstrefusal(data, planlines(data));
}

bool savefile(handlingdata& data, const QString& path, messagesink& sink, fileresult& result) {
    result = {};
    try {
        if (!rebuildandwrite(data, path, sink, result))
            return false;
    } catch (const std::bad_alloc&) {
        result = outofmemory(QFileDevice::WriteError);
    }
    if (!result.ok) {
        sink.showfailure(path, result);
        return false;
    }
    if (result.inplace != inplacereason::none)
        sink.showinplace(path, result);
    return true;
}

bool savefile(handlingdata& data, const QString& path, messagesink& sink) {
    fileresult result;
    return savefile(data, path, sink, result);
}

namespace {

struct refusalsink : messagesink {
    void showfailure(const QString&, const fileresult&) override {}
    void showrefusal(const handlingdata&, const refusal& refusal) override { refused = refusal; }
    refusal refused;
};

} // namespace

bool savefile(handlingdata& data, const QString& path, fileresult& result, refusal& refused) {
    refusalsink sink;
    const bool saved = savefile(data, path, sink, result);
    refused = sink.refused;
    return saved;
}

} // namespace handling
