#include "handling/save.h"

#include "handling/columns.h"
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

// A line the save writes otherwise than the line store holds it: the line of an edited row with
// its new fields put in, or rebuilt in the fixed layout where its line had no place for one.
struct newline {
    int slot = 0;
    int row = 0;
    std::string text;
};

// The new line of an edited row; false when its line holds the row's values already.
bool newlineof(const handlingdata& data, int row, newline& into) {
    into.row = row;
    into.slot = data.carline(row);
    switch (patchline(storage::car(data, row), data.fileline(into.slot), into.text)) {
    case linepatch::same:
        return false;
    case linepatch::patched:
        break;
    case linepatch::rebuild:
        into.text = rebuiltline(data, row);
        break;
    }
    return true;
}

// The new lines, in slot order (the rows' order). Only an edited row is looked at: every other
// line is written as read.
std::vector<newline> newlines(const handlingdata& data) {
    const int cars = data.carcount(), runs = runsfor(cars, 2048);
    std::vector<std::vector<newline>> found(static_cast<std::size_t>(runs));
    inruns(runs, [&](int k) {
        const auto last = static_cast<int>(runstart(cars, runs, k + 1));
        newline next;
        for (auto row = static_cast<int>(runstart(cars, runs, k)) + 1; row <= last; ++row) {
            if (!storage::cartouched(data, row))
                continue;
            const int slot = data.carline(row);
            if (slot >= 1 && slot <= data.linecount() && newlineof(data, row, next))
                found[static_cast<std::size_t>(k)].push_back(std::move(next));
        }
    });
    std::vector<newline> all;
    for (std::vector<newline>& run : found) {
        if (all.empty())
            all = std::move(run);
        else
            all.insert(all.end(), std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
    }
    return all;
}

// Whether end's bytes lie in buffer at at; a memcmp call per line cost more than the copies.
bool endsat(std::string_view buffer, std::size_t at, std::string_view end) {
    bool same = at <= buffer.size() && buffer.size() - at >= end.size();
    for (std::size_t i = 0; same && i < end.size(); ++i)
        same = buffer[at + i] == end[i];
    return same;
}

// The lines a save writes, slots 1 to linecount(), each followed by its end in one buffer with
// extra bytes of room behind them. Lines as read go over in one copy for each stretch that lies
// in the line buffer as it will be written, ends and all (after a read or a save, everything
// between the new lines). A large file is written in runs side by side, each from where the
// sizes of the lines before it end.
linestore writtenstore(const handlingdata& data, const std::vector<newline>& changed, std::size_t extra) {
    const int count = data.linecount();
    const std::vector<linespan>& spans = storage::spans(data);
    const std::string_view buffer = storage::linebuffer(data);
    const int runs = runsfor(count, 2048);
    const auto firstslot = [&](int k) { return static_cast<int>(runstart(count, runs, k)) + 1; };
    // The first new line at or after slot.
    const auto newfrom = [&](int slot) {
        return static_cast<std::size_t>(std::lower_bound(changed.begin(), changed.end(), slot,
                                                         [](const newline& n, int s) { return n.slot < s; }) -
                                        changed.begin());
    };
    // Each run's bytes, then where each run begins.
    std::vector<std::size_t> at(static_cast<std::size_t>(runs) + 1, 0);
    inruns(runs, [&](int k) {
        std::size_t size = 0, c = newfrom(firstslot(k));
        for (int slot = firstslot(k); slot < firstslot(k + 1); ++slot) {
            const bool isnew = c < changed.size() && changed[c].slot == slot;
            size += (isnew ? changed[c++].text.size() : spans[slot].size) +
                    endtext(storage::writtenending(data, slot)).size();
        }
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
        // pos is where the next line goes; the pending bytes from from, not copied yet, end there.
        std::size_t pos = at[k], from = 0, pending = 0, c = newfrom(firstslot(k));
        // An empty view may have no data at all, which memcpy must not be given.
        const auto flush = [&] {
            if (pending != 0)
                std::memcpy(base + pos - pending, buffer.data() + from, pending);
            pending = 0;
        };
        const auto put = [&](std::string_view bytes) {
            if (!bytes.empty())
                std::memcpy(base + pos, bytes.data(), bytes.size());
            pos += bytes.size();
        };
        for (int slot = firstslot(k); slot < firstslot(k + 1); ++slot) {
            const lineend end = storage::writtenending(data, slot);
            const std::string_view endbytes = endtext(end);
            const bool isnew = c < changed.size() && changed[c].slot == slot;
            const std::string_view line = isnew ? std::string_view(changed[c++].text) : data.fileline(slot);
            store.spans[slot] = {pos, line.size(), end};
            const std::size_t stored = isnew ? 0 : spans[slot].begin;
            if (isnew || !endsat(buffer, stored + line.size(), endbytes)) {
                flush();
                put(line);
                put(endbytes);
                continue;
            }
            if (pending != 0 && stored != from + pending)
                flush();
            if (pending == 0)
                from = stored;
            pending += line.size() + endbytes.size();
            pos += line.size() + endbytes.size();
        }
        flush();
    });
    return store;
}

// The new lines, with room left for the kept spans and for the heading savefile puts in slot 0.
linestore savestore(const handlingdata& data, const std::vector<newline>& changed) {
    return writtenstore(data, changed, storage::keptbytes(data, data.linecount()) + 128);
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

refusal firstrefusal(const handlingdata& data) {
    for (int row = 1; row <= data.carcount(); ++row) {
        // Columns 2 to 33 of an untouched row are the fields of a line, which hold no blank and
        // leave no gap.
        if (!storage::cartouched(data, row))
            continue;
        const carrow& car = storage::car(data, row);
        // One pass finds whether an empty cell comes before a filled one; a kept tail counts as
        // a filled column behind the last.
        int firstempty = 0, lastfilled = car.hastail() ? fieldcount + 1 : 0, column = 2;
        car.eachcell(2, fieldcount, [&](std::string_view cell) {
            if (!cell.empty())
                lastfilled = std::max(lastfilled, column);
            else if (firstempty == 0)
                firstempty = column;
            ++column;
        });
        // A line of blanks given values has no identifier: the game would take its first value
        // for one.
        if (lastfilled != 0 && car.cell(col::identifier).empty())
            return {refusal::gap, row, col::identifier};
        const bool gap = firstempty != 0 && firstempty < lastfilled;
        const bool breaks = hasbreak(car.span(2, fieldcount));
        if (!gap && !breaks)
            continue;
        for (int column = 2; column <= fieldcount; ++column) {
            const std::string_view text = car.cell(column);
            if (breaks && hasbreak(text))
                return {refusal::blank, row, column};
            if (text.empty() && column < lastfilled)
                return {refusal::gap, row, column};
        }
    }
    return {};
}

// What the reader would refuse of the bytes to be written, as it counts them: a file Quorvel
// could not open again is not written.
// size is the bytes' count; head holds at least their first 4096 bytes, where the encoding shows.
refusal overlimits(const handlingdata& data, std::size_t size, std::string_view head,
                   const std::vector<newline>& changed) {
    if (size > maxfilesize)
        return {refusal::filesize, 0, 0, size};
    if (std::size_t(data.linecount()) > maxlines)
        return {refusal::lines, 0, 0, std::size_t(data.linecount())};
    if (std::size_t(data.carcount()) > maxvehiclelines)
        return {refusal::vehicles, 0, 0, std::size_t(data.carcount())};
    // Only a new line can have grown.
    for (const newline& n : changed)
        if (n.text.size() > maxlinesize)
            return {refusal::linesize, n.row, 0, n.text.size()};
    if (const filecause encoding = encodingof(head); encoding != filecause::none)
        return {refusal::encoding, 0, 0, encoding == filecause::utf32 ? 32u : 16u};
    return {};
}

// The bytes of spans 1 to linecount(), each followed by the end a save writes behind it, when
// they lie so in the line buffer, as a read or a save leaves them: then they are written
// without another copy.
std::optional<std::string_view> storedfile(const handlingdata& data) {
    const std::string_view buffer = storage::linebuffer(data);
    std::size_t at = data.hasbom() ? utf8bom.size() : 0;
    if (buffer.substr(0, at) != utf8bom.substr(0, at))
        return std::nullopt;
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        const std::string_view line = data.fileline(slot);
        const std::string_view end = endtext(storage::writtenending(data, slot));
        if (line.data() != buffer.data() + at || !endsat(buffer, at + line.size(), end))
            return std::nullopt;
        at += line.size() + end.size();
    }
    return buffer.substr(0, at);
}

// New lines each as long as the line they replace, in a file whose lines lie in the line buffer
// as they are written, go over the old ones there, so the buffer is written as it is, without a
// copy of the file: then the bytes' size. 0, with nothing done, for any other save or where the
// reader's limits refuse it (refused).
std::size_t putinplace(handlingdata& data, const std::vector<newline>& changed, refusal& refused) {
    const std::vector<linespan>& spans = storage::spans(data);
    for (const newline& n : changed)
        if (n.text.size() != spans[static_cast<std::size_t>(n.slot)].size)
            return 0;
    const std::optional<std::string_view> stored = storedfile(data);
    if (!stored)
        return 0;
    // The encoding shows in the first bytes as they will be written.
    std::string head(stored->substr(0, 4096));
    for (const newline& n : changed) {
        const std::size_t at = spans[static_cast<std::size_t>(n.slot)].begin;
        if (at < head.size())
            head.replace(at, std::min(n.text.size(), head.size() - at), n.text, 0, head.size() - at);
    }
    refused = overlimits(data, stored->size(), head, changed);
    if (refused.reason != refusal::none)
        return 0;
    for (const newline& n : changed)
        data.setfileline(n.slot, n.text);
    return stored->size();
}

// The save up to the written bytes, whose result goes into written; false when a row refused it.
// May throw std::bad_alloc.
bool putandwrite(handlingdata& data, const QString& path, messagesink& sink, fileresult& written) {
    refusal refused = firstrefusal(data);
    std::vector<newline> changed;
    linestore store;
    std::size_t size = 0;
    if (refused.reason == refusal::none) {
        changed = newlines(data);
        size = putinplace(data, changed, refused);
        // Else a new buffer with the new lines, sized first so it is allocated once.
        if (size == 0 && refused.reason == refusal::none) {
            store = savestore(data, changed);
            refused = overlimits(data, store.bytes.size(), store.bytes.view(), changed);
        }
    }
    if (refused.reason != refusal::none) {
        written.ok = false;
        sink.showrefusal(data, refused);
        return false;
    }
    if (size == 0) {
        size = store.bytes.size();
        storage::replacelines(data, std::move(store), data.linecount());
    }
    storage::untouchcars(data);
    data.setfileline(0, "; Diese Datei wurde editiert mit dem Quorvel " QUORVEL_VERSION);
    written = writefilebytes(path, storage::linebuffer(data).substr(0, size));
    return true;
}

} // namespace

linestore savedlines(const handlingdata& data) {
    return writtenstore(data, newlines(data), 0);
}

void rebuildlines(handlingdata& data) {
    const std::vector<newline> changed = newlines(data);
    if (!changed.empty() || !storedfile(data))
        storage::replacelines(data, savestore(data, changed), data.linecount());
    storage::untouchcars(data);
}

std::string savedbytes(const handlingdata& data) {
    // The lines lie in order in one buffer, the byte order mark and line ends with them.
    if (const std::vector<newline> changed = newlines(data); changed.empty())
        if (const std::optional<std::string_view> stored = storedfile(data))
            return std::string(*stored);
    return std::string(savedlines(data).bytes.view());
}

std::string filebytes(const handlingdata& data) {
    if (const std::optional<std::string_view> stored = storedfile(data))
        return std::string(*stored);
    return std::string(writtenstore(data, {}, 0).bytes.view());
}

std::string savedline(const handlingdata& data, int row) {
    if (row < 1 || row > data.carcount())
        return {};
    newline n;
    if (storage::cartouched(data, row) && newlineof(data, row, n))
        return std::move(n.text);
    return std::string(data.fileline(data.carline(row)));
}

std::size_t savedlinesize(const handlingdata& data, int row) {
    if (row < 1 || row > data.carcount())
        return 0;
    const std::string_view line = data.fileline(data.carline(row));
    newline n;
    if (!storage::cartouched(data, row) || !newlineof(data, row, n))
        return line.size();
    return n.text.size();
}

refusal unsavable(const handlingdata& data) {
    return firstrefusal(data);
}

bool savefile(handlingdata& data, const QString& path, messagesink& sink, fileresult& result) {
    result = {};
    try {
        if (!putandwrite(data, path, sink, result))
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
