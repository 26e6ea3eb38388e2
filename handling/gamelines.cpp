/*
 * Cuts the text of a handling file into the lines the game's reader would see and finds which
 * identifier and game slot they name. A gametext comes first: it answers what a slot holds and how
 * it ends, either as read or as a Save would write it. eachgameline then walks the slots, joins
 * those the game takes as one line and hands the results to a callback; readgamelines collects
 * them. Texts and identifiers are views into the data, the gametext or gamelines::joined, so those
 * must outlive them.
 */
#include "handling/gamelines.h"

#include "handling/check.h"
#include "handling/rowline.h"
#include "handling/storage.h"
#include "handling/tokens.h"

#include <algorithm>
#include <cstring>

namespace handling {

// The result may point into buffer, so it holds only until buffer is next changed or moved from.
std::string_view savedrowline(const handlingdata& data, int row, std::string& buffer) {
    const std::string_view stored = data.fileline(data.carline(row));
    if (!storage::cartouched(data, row))
        return stored;
    switch (patchline(storage::car(data, row), stored, buffer)) {
    case linepatch::same:
        return stored;
    case linepatch::patched:
        return buffer;
    case linepatch::rebuild:
        buffer = rebuiltline(data, row);
        return buffer;
    }
    return stored;
}

gametext::gametext(const handlingdata& data, bool saved)
    : data(data), count(data.linecount()), bom(data.hasbom()) {
    std::vector<int> lonecrs;
    if (saved) {
        // A Save writes each line with the end writtenending gives it; the lines of edited rows
        // anew, the others as stored.
        std::string buffer;
        // line() searches edited by binary search, so the entries must come out in rising slot
        // order; this counts on carline rising with row.
        for (int row = 1; row <= data.carcount(); ++row) {
            const int slot = data.carline(row);
            if (!storage::cartouched(data, row) || slot < 1 || slot > count)
                continue;
            const std::string_view line = savedrowline(data, row, buffer);
            // Comparing addresses tells whether the text was built in buffer; a stored line needs
            // no copy, since line() falls back to the data.
            if (line.data() == buffer.data())
                edited.emplace_back(slot, std::move(buffer));
            buffer.clear();
        }
        size = bom ? utf8bom.size() : 0;
        // Must follow the loop above: line() then gives the new text of edited rows, so size
        // counts the bytes a Save writes.
        for (int slot = 1; slot <= count; ++slot) {
            const lineend end = storage::writtenending(data, slot);
            size += line(slot).size() + endtext(end).size();
            if (end == lineend::cr)
                lonecrs.push_back(slot);
        }
        openlast = count >= 1 && storage::writtenending(data, count) == lineend::none;
    } else {
        openlast = data.lastlineopen();
        size = data.filesize();
        lonecrs = data.lonecrslots();
    }
    if (!lonecrs.empty()) {
        // Slots count from 1, so index 0 stays unused. Without lone CRs the array stays empty and
        // lonecr() answers false.
        crs.assign(static_cast<std::size_t>(count) + 2, 0);
        for (const int slot : lonecrs)
            crs[static_cast<std::size_t>(slot)] = 1;
    }
}

std::string_view gametext::line(int slot) const {
    if (!edited.empty()) {
        const auto at =
            std::lower_bound(edited.begin(), edited.end(), slot,
                             [](const std::pair<int, std::string>& e, int s) { return e.first < s; });
        if (at != edited.end() && at->first == slot)
            return at->second;
    }
    return data.fileline(slot);
}

// The tokens are views into line. A run of blanks separates once, so "A  B" gives "A" and "B";
// with max reached the rest of the line is left unread.
int gametokens(std::string_view line, std::string_view* tokens, int max) {
    int count = 0;
    std::size_t at = 0;
    while (count < max) {
        while (at < line.size() && isblank(line[at]))
            ++at;
        if (at == line.size())
            break;
        const std::size_t begin = at;
        while (at < line.size() && !isblank(line[at]))
            ++at;
        tokens[count++] = line.substr(begin, at - begin);
    }
    return count;
}

namespace {

std::string_view uptonul(std::string_view text) {
    const void* const nul = std::memchr(text.data(), '\0', text.size());
    return nul ? text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data())) : text;
}

} // namespace

// Only lastof is reset here, so read must come in fresh: endline, runaway and openend are set when
// met and otherwise left as they are. The end line and a line without its line feed stop the walk
// and are not passed to each.
void eachgameline(const gametext& text, gamelines& read, const std::function<void(const gameline&)>& each,
                  bool keep) {
    read.lastof.fill(-1);
    const handlingdata& data = text.data;
    int row = 1, lastvehicle = -1, index = 0;
    bool bikeseen = false;
    for (int slot = 1; slot <= text.count;) {
        gameline g;
        g.first = slot;
        // The first byte of a line is never looked at: an empty line's line feed begins one.
        const bool bomhere = slot == 1 && text.bom;
        // With slot 2 empty and slot 3 "B", the game's line runs from 2 to 3 and reads "\nB". Just
        // one empty line is glued: if slot 3 is empty too, the text is "\n" and slot 4 starts
        // afresh.
        g.glued = !bomhere && text.line(slot).empty() && !text.lonecr(slot) && !text.open(slot);
        const int from = g.glued ? slot + 1 : slot;
        int last = from;
        // If slots 4 and 5 end in a lone CR and 6 in a line feed, last stops at 6 and the three
        // become one line.
        while (last < text.count && text.lonecr(last))
            ++last;
        // False when the text runs out first: an empty last line leaves from at count + 1, or the
        // last slot ends in a lone CR or in nothing.
        const bool ended = last <= text.count && !text.lonecr(last) && !text.open(last);
        g.last = std::min(last, text.count);
        std::string_view whole;
        // One whole slot needs no copy and is viewed in place.
        if (!bomhere && !g.glued && g.last == from && ended) {
            whole = text.line(from);
        } else {
            // Passed on and dropped: a joined text lives until the next line's.
            if (!keep)
                read.joined.clear();
            // A deque keeps its strings in place as it grows, so views into earlier joined texts
            // stay valid when keep is set.
            std::string& joined = read.joined.emplace_back();
            if (bomhere)
                joined.append(utf8bom);
            if (g.glued)
                joined.push_back('\n');
            for (int s = from; s <= g.last; ++s) {
                joined.append(text.line(s));
                // The slots' texts lack their ends, so the CRs that joined them are put back.
                // After the last slot one is added only if the text stops there.
                if (s < g.last || (!ended && text.lonecr(s)))
                    joined.push_back('\r');
            }
            whole = joined;
        }
        g.size = whole.size();
        g.text = uptonul(whole);
        if (!ended) {
            // The search for the line feed runs past the end of the text.
            read.runaway = true;
            if (g.text == endline || g.text == std::string(endline) + '\r')
                read.openend = g.first;
            break;
        }
        // row only moves forward. A vehicle row on a slot joined behind a lone CR is passed over,
        // as it begins no line of the game's.
        while (row <= data.carcount() && data.carline(row) < from)
            ++row;
        g.row = row <= data.carcount() && data.carline(row) == from ? row : 0;
        if (g.text == endline) {
            read.endline = g.first;
            break;
        }
        const char c = g.text.empty() ? '\0' : g.text.front();
        if (c == ';' || c == '!' || c == '$' || c == '%')
            g.mark = c;
        std::string_view tokens[2];
        const int found = gametokens(g.text, tokens, 2);
        if (g.mark == 0) {
            // index counts the lines given to each, so lastvehicle and lastof are positions in
            // read.lines when readgamelines collects them.
            if (found == 0) {
                g.before = lastvehicle;
            } else {
                g.identifier = tokens[0];
                g.slot = gameslot(g.identifier);
                lastvehicle = index;
                // A later line of the same slot overwrites the earlier. Identifiers not in the
                // table share the entry at unknownslot, which is why lastof has one more than
                // gameslots.
                read.lastof[static_cast<std::size_t>(g.slot)] = index;
            }
        } else if (g.mark != ';' && found == 2) {
            g.identifier = tokens[1];
            g.slot = gameslot(g.identifier);
            bikeseen = bikeseen || g.mark == '!';
        } else if (g.mark == '!') {
            g.before = bikeseen ? 1 : 0;
        }
        each(g);
        ++index;
        slot = g.last + 1;
    }
    if (read.endline == 0 && !read.runaway)
        read.runaway = true; // the text ends after a line feed: the next line is past it
}

gamelines readgamelines(const gametext& text) {
    gamelines read;
    // Each game line takes up at least one slot, so count is enough.
    read.lines.reserve(static_cast<std::size_t>(text.count));
    eachgameline(
        text, read, [&read](const gameline& g) { read.lines.push_back(g); }, true);
    return read;
}

} // namespace handling
