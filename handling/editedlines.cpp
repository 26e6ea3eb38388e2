#include "handling/editedlines.h"

#include "handling/save.h"
#include "handling/storage.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace handling {

// The lines as read, in order: from the file, a piece at a time, cut as the reader cuts them
// (CR LF, a lone LF and a lone CR each end a line; the last needs none), or from the copy.
class editedlines::source {
public:
    source(const editedlines& lines, const QString& path, std::size_t chunk)
        : lines(lines), file(path), chunk(std::max<std::size_t>(chunk, 4)) {}

    bool open() {
        if (!lines.fromfile())
            return true;
        if (!file.open(QIODevice::ReadOnly) || !fill())
            return false;
        // The reader leaves a byte order mark out of the first line.
        while (!ended && buffer.size() < utf8bom.size())
            if (!fill())
                return false;
        if (buffer.view().substr(0, utf8bom.size()) == utf8bom)
            at = utf8bom.size();
        return true;
    }

    // Line number of the lines as read, after those taken before; false when there is none.
    bool take(int number, std::string_view& text, lineend& end) {
        if (!lines.fromfile()) {
            if (number < 1 || number > static_cast<int>(lines.ownlines.size()))
                return false;
            const span& s = lines.ownlines[static_cast<std::size_t>(number) - 1];
            text = lines.ownbytes.view().substr(s.begin, s.size);
            end = s.end;
            return true;
        }
        while (taken < number)
            if (!next(text, end))
                return false;
        return taken == number;
    }

    // Whether the file had nothing after the last line taken.
    bool atend() {
        if (!lines.fromfile())
            return true;
        while (!ended && at == buffer.size())
            if (!fill())
                return false;
        return ended && at == buffer.size();
    }

private:
    // The next piece after the bytes not yet cut; false on a read error.
    bool fill() {
        if (ended)
            return true;
        const std::size_t kept = buffer.size() - at;
        std::memmove(buffer.data(), buffer.data() + at, kept);
        buffer.resize(kept + chunk);
        at = 0;
        const qint64 got = file.read(buffer.data() + kept, static_cast<qint64>(chunk));
        if (got < 0)
            return false;
        buffer.resize(kept + static_cast<std::size_t>(got));
        ended = got == 0;
        // A line feed found before lies elsewhere now.
        nextlf = npos;
        return true;
    }

    bool next(std::string_view& text, lineend& end) {
        for (;;) {
            if (nextlf == npos || nextlf < at) {
                const void* found = std::memchr(buffer.data() + at, '\n', buffer.size() - at);
                nextlf = found ? static_cast<std::size_t>(static_cast<const char*>(found) - buffer.data())
                               : buffer.size();
            }
            const void* cr = std::memchr(buffer.data() + at, '\r', nextlf - at);
            const std::size_t stop =
                cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - buffer.data()) : nextlf;
            // A line must end within the piece, and a CR must not be the piece's last byte
            // (an LF may follow it); else the next piece is read first.
            const bool whole =
                stop < buffer.size() && (buffer.data()[stop] == '\n' || stop + 1 < buffer.size());
            if (!whole && !ended) {
                if (!fill())
                    return false;
                continue;
            }
            if (stop == at && at == buffer.size())
                return false;
            text = std::string_view(buffer.data() + at, stop - at);
            std::size_t after = stop;
            end = lineend::none;
            if (stop < buffer.size()) {
                if (buffer.data()[stop] == '\n') {
                    end = lineend::lf;
                    after = stop + 1;
                } else if (stop + 1 < buffer.size() && buffer.data()[stop + 1] == '\n') {
                    end = lineend::crlf;
                    after = stop + 2;
                } else {
                    end = lineend::cr;
                    after = stop + 1;
                }
            }
            at = after;
            ++taken;
            return true;
        }
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    const editedlines& lines;
    QFile file;
    const std::size_t chunk;
    bytebuffer buffer;
    std::size_t at = 0;        // the bytes before at are cut into lines
    std::size_t nextlf = npos; // the first LF at or after at, or buffer.size()
    bool ended = false;        // the file has no bytes beyond the buffer
    int taken = 0;
};

editedlines editedlines::asread(const handlingdata& table) {
    editedlines made;
    made.lines = table.linecount();
    made.lastopen = table.lastlineopen();
    made.bom = table.hasbom();
    made.usual = table.usualending();
    made.rowslots.resize(static_cast<std::size_t>(table.carcount()));
    for (int row = 1; row <= table.carcount(); ++row)
        made.rowslots[static_cast<std::size_t>(row) - 1] = table.carline(row);
    return made;
}

editedlines editedlines::asheld(const handlingdata& table) {
    editedlines made = asread(table);
    made.held = true;
    std::size_t size = 0;
    for (int slot = 1; slot <= table.linecount(); ++slot)
        size += table.fileline(slot).size();
    made.ownbytes.reserve(size);
    made.ownlines.reserve(static_cast<std::size_t>(table.linecount()));
    for (int slot = 1; slot <= table.linecount(); ++slot) {
        const std::string_view line = table.fileline(slot);
        made.ownlines.push_back({made.ownbytes.size(), line.size(), table.ending(slot)});
        made.ownbytes.append(line);
    }
    // A row edited since its line was read or written keeps its cells apart from the line: they
    // go over whole, so the line is made from them as the table's own would be.
    for (int row = 1; row <= table.carcount(); ++row) {
        if (!storage::cartouched(table, row))
            continue;
        edit& e = made.editat(table.carline(row));
        for (int column = 1; column < columncount; ++column)
            e.cells.emplace_back(column, std::string(table.cell(row, column)));
    }
    return made;
}

void editedlines::spread() {
    if (!origin.empty())
        return;
    origin.resize(static_cast<std::size_t>(lines) + 1);
    std::iota(origin.begin(), origin.end(), 0);
}

editedlines::edit& editedlines::editat(int slot) {
    spread();
    int& o = origin[static_cast<std::size_t>(slot)];
    if (o < 0)
        return edits[static_cast<std::size_t>(-1 - o)];
    edit& e = edits.emplace_back();
    e.base = o;
    o = -static_cast<int>(edits.size());
    return e;
}

bool editedlines::endsopen(int slot) const {
    const int o = origin.empty() ? slot : origin[static_cast<std::size_t>(slot)];
    if (o > 0)
        return o == lines && lastopen;
    const edit& e = edits[static_cast<std::size_t>(-1 - o)];
    return e.base > 0 ? e.base == lines && lastopen : e.end == lineend::none;
}

void editedlines::setcell(int row, int column, std::string text) {
    if (row < 1 || row > static_cast<int>(rowslots.size()))
        return;
    edit& e = editat(rowslots[static_cast<std::size_t>(row) - 1]);
    if (column == 0) {
        e.hasline = true;
        e.line = std::move(text);
        return;
    }
    const auto same = std::find_if(e.cells.begin(), e.cells.end(),
                                   [column](const auto& cell) { return cell.first == column; });
    if (same != e.cells.end())
        same->second = std::move(text);
    else
        e.cells.emplace_back(column, std::move(text));
}

void editedlines::setfileline(int slot, std::string text) {
    if (slot < 1 || slot > count())
        return;
    edit& e = editat(slot);
    e.hasline = true;
    e.line = std::move(text);
}

void editedlines::insertcar(int slot, std::string line) {
    const int now = count();
    if (slot < 1 || slot > now + 1)
        return;
    spread();
    // As the table puts a line in: behind a last line without an end it goes without one.
    const lineend end = slot == now + 1 && now >= 1 && endsopen(now) ? lineend::none : usual;
    edit& e = edits.emplace_back();
    e.end = end;
    e.start = std::move(line);
    origin.insert(origin.begin() + slot, -static_cast<int>(edits.size()));
    const auto later = std::lower_bound(rowslots.begin(), rowslots.end(), slot);
    for (auto r = later; r != rowslots.end(); ++r)
        ++*r;
    rowslots.insert(later, slot);
}

void editedlines::removecar(int row) {
    if (row < 1 || row > static_cast<int>(rowslots.size()))
        return;
    const auto at = rowslots.begin() + (row - 1);
    const int slot = *at;
    spread();
    const int o = origin[static_cast<std::size_t>(slot)];
    if (o < 0) {
        // Its bytes go; the entry stays, so no other index moves.
        edit& e = edits[static_cast<std::size_t>(-1 - o)];
        e = edit();
    }
    origin.erase(origin.begin() + slot);
    for (auto r = rowslots.erase(at); r != rowslots.end(); ++r)
        --*r;
}

bool editedlines::build(const QString& path, const filestamp& stamp, std::string& out,
                        std::size_t chunk) const {
    out.clear();
    return build(
        path, stamp,
        [&out](std::string_view piece) {
            out += piece;
            return true;
        },
        chunk);
}

bool editedlines::build(const QString& path, const filestamp& stamp,
                        const std::function<bool(std::string_view)>& put, std::size_t chunk) const {
    if (fromfile() && stampof(path) != stamp)
        return false;
    source from(*this, path, chunk);
    if (!from.open())
        return false;
    // Given on in pieces of about chunk bytes, so that the bytes need not all be in memory.
    std::string pending;
    pending.reserve(chunk + chunk / 4);
    bool taken = true;
    const auto give = [&](std::string_view text) {
        pending += text;
        if (pending.size() >= chunk) {
            taken = taken && put(pending);
            pending.clear();
        }
        return taken;
    };
    if (bom)
        give(utf8bom);
    const int total = count();
    std::string made;
    for (int slot = 1; slot <= total; ++slot) {
        const int o = origin.empty() ? slot : origin[static_cast<std::size_t>(slot)];
        std::string_view text;
        lineend end = lineend::none;
        if (o > 0) {
            if (!from.take(o, text, end))
                return false;
        } else {
            const edit& e = edits[static_cast<std::size_t>(-1 - o)];
            if (e.base > 0) {
                if (!from.take(e.base, text, end))
                    return false;
            } else {
                text = e.start;
                end = e.end;
            }
            // The row as the table holds it: its line's cells, those set since, and the line
            // set since; then the line a Save writes of it.
            bool fromcells = false;
            if (!e.cells.empty()) {
                handlingdata row;
                if (row.insertcar(1, text) == 1) {
                    for (const auto& [column, cell] : e.cells)
                        row.setcell(1, column, cell);
                    if (e.hasline)
                        row.setcell(1, 0, e.line);
                    made = savedline(row, 1);
                    text = made;
                    fromcells = true;
                }
            }
            if (!fromcells && e.hasline)
                text = e.line;
        }
        give(text);
        // As a Save writes it: a line without an end gets the usual one when a line follows.
        if (!give(endtext(end == lineend::none && slot < total ? usual : end)))
            return false;
    }
    // Every line as read was taken, and the file had no more; it was the file read, unchanged.
    if (fromfile()) {
        std::string_view text;
        lineend end = lineend::none;
        if (lines > 0 && !from.take(lines, text, end))
            return false;
        if (!from.atend() || stampof(path) != stamp)
            return false;
    }
    return pending.empty() || put(pending);
}

} // namespace handling
