/*
 * Works on the lines that begin with one of three marks and have no row in the vehicle table. They
 * are found by scanning the stored lines, and their values are read and replaced as
 * blank-separated tokens, with the rest of the text left as it was. Adding or removing such a line
 * shifts the slots the vehicle rows refer to. The comparison pairs the lines of two files by their
 * second token and sets their values side by side, with a common base where there is one to tell
 * which side changed.
 */
#include "handling/kindlines.h"

#include "handling/load.h"
#include "handling/storage.h"
#include "handling/tokens.h"

#include <algorithm>
#include <map>

namespace handling {

namespace {

// The order must be that of kindindex, which markof uses as the index.
constexpr char marks[linekindcount] = {'!', '%', '$'};

// Where token k lies: its begin and end; begin at the line's end (and end 0) where there is none.
struct place {
    std::size_t begin;
    std::size_t end;
    bool found;
};
// Tokens count from 0: in "! BIKE 1" token 1 begins at 2 and ends at 6. Blanks at the line's end
// make no token, and a negative k finds none.
place findtoken(std::string_view line, int k) {
    std::size_t at = 0;
    for (int n = 0;; ++n) {
        while (at < line.size() && isblank(line[at]))
            ++at;
        if (at == line.size())
            return {line.size(), 0, false};
        const std::size_t begin = at;
        while (at < line.size() && !isblank(line[at]))
            ++at;
        if (n == k)
            return {begin, at, true};
    }
}

} // namespace

char markof(linekind kind) {
    const int k = kindindex(kind);
    return k >= 0 && k < linekindcount ? marks[k] : '\0';
}

// The mark must be the very first character; a line with a blank before it has no kind.
std::optional<linekind> kindofline(std::string_view line) {
    if (line.empty())
        return std::nullopt;
    for (linekind kind : linekinds)
        if (line.front() == markof(kind))
            return kind;
    return std::nullopt;
}

std::vector<int> kindslots(const handlingdata& data, linekind kind) {
    std::vector<int> found;
    const char mark = markof(kind);
    // Without this, an unknown kind would match lines that begin with a zero byte.
    if (mark == '\0')
        return found;
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        const std::string_view line = data.fileline(slot);
        if (!line.empty() && line.front() == mark)
            found.push_back(slot);
    }
    return found;
}

// One pass over the file serves every kind, and the slots of each come out ascending.
std::array<std::vector<int>, linekindcount> allkindslots(const handlingdata& data) {
    std::array<std::vector<int>, linekindcount> found;
    for (int slot = 1; slot <= data.linecount(); ++slot)
        if (const std::optional<linekind> kind = kindofline(data.fileline(slot)))
            found[static_cast<std::size_t>(kindindex(*kind))].push_back(slot);
    return found;
}

// The result points into line and lasts no longer than its text does. A token that is not there
// reads as empty.
std::string_view linetoken(std::string_view line, int k) {
    const place at = findtoken(line, k);
    return at.found ? line.substr(at.begin, at.end - at.begin) : std::string_view();
}

std::optional<std::string> puttoken(std::string_view line, int k, std::string_view text) {
    // A blank inside text would split it into two tokens and shift the later ones.
    if (k < 0 || std::any_of(text.begin(), text.end(), isblank))
        return std::nullopt;
    const place at = findtoken(line, k);
    std::string out;
    // Empty text removes the token, which is allowed for the last one alone, since the later ones
    // would move up, and not for token 0, which carries the mark. The blanks before it go too,
    // those behind it stay: "$ a b  " without token 2 is "$ a  ".
    if (text.empty()) {
        if (!at.found || k == 0 || findtoken(line, k + 1).found)
            return std::nullopt;
        std::size_t begin = at.begin;
        while (begin > 0 && isblank(line[begin - 1]))
            --begin;
        out.append(line.substr(0, begin)).append(line.substr(at.end));
        return out;
    }
    if (at.found) {
        out.reserve(line.size() + text.size());
        out.append(line.substr(0, at.begin)).append(text).append(line.substr(at.end));
        return out;
    }
    // Only a token right behind the last one can be added: a gap would shift the later ones.
    if (k == 0 || !findtoken(line, k - 1).found)
        return std::nullopt;
    // The new token goes before the blanks at the line's end: "$ a  " with "b" as token 2 becomes
    // "$ a b  ".
    std::size_t end = line.size();
    while (end > 0 && isblank(line[end - 1]))
        --end;
    out.append(line.substr(0, end)).append(1, ' ').append(text).append(line.substr(end));
    return out;
}

bool handlingdata::insertline(int slot, std::string_view line) {
    if (slot < 1 || slot > linecount() + 1 || isvehicleline(line))
        return false;
    // A copy: line may lie in the store, which the line's room may move.
    putline(slot, std::string(line));
    // Row numbers and identifiers stay the same, so the look-up index needs no rebuild.
    for (int row = 1; row <= cars; ++row)
        if (rows[row].slot >= slot)
            ++rows[row].slot;
    return true;
}

void handlingdata::removeline(int slot) {
    if (slot < 1 || slot > linecount())
        return;
    // A vehicle row's line is refused before anything changes; erasing it here would leave the row
    // pointing at another line. removecar takes both away.
    for (int row = 1; row <= cars; ++row)
        if (rows[row].slot == slot)
            return;
    linespans.erase(linespans.begin() + slot);
    --lines;
    for (int row = 1; row <= cars; ++row)
        if (rows[row].slot > slot)
            --rows[row].slot;
}

namespace {

// For each of from's lines, the one of to's with the same identifier, or 0; index 0 is 0.
std::vector<int> matchlines(const handlingdata& from, const std::vector<int>& fromslots,
                            const handlingdata& to, const std::vector<int>& toslots) {
    std::map<std::string_view, std::vector<int>> waiting; // each identifier's rows of to, last first
    // Going backwards puts the first row at the back, where it is taken first, so repeated
    // identifiers pair up in file order. If rows 2 and 5 of to share a name, from's first line
    // with it gets 2, the second 5 and a third 0. The keys point into to's lines, which must stay
    // unchanged meanwhile.
    for (auto row = static_cast<int>(toslots.size()); row >= 1; --row)
        waiting[linetoken(to.fileline(toslots[std::size_t(row - 1)]), 1)].push_back(row);
    std::vector<int> match(fromslots.size() + 1, 0);
    for (std::size_t k = 0; k < fromslots.size(); ++k) {
        const auto found = waiting.find(linetoken(from.fileline(fromslots[k]), 1));
        if (found != waiting.end() && !found->second.empty()) {
            match[k + 1] = found->second.back();
            found->second.pop_back();
        }
    }
    return match;
}

} // namespace

// Lines are handled by their number within the kind, from 1, so that 0 can mean no partner; the
// result gets slots at the end. Without a base a value that is not equal just differs.
comparison comparekinds(const handlingdata& here, const handlingdata& there, const handlingdata* base,
                        linekind kind) {
    comparison result;
    const std::vector<int> mine = kindslots(here, kind), theirs = kindslots(there, kind);
    const std::vector<int> common = base ? kindslots(*base, kind) : std::vector<int>();
    const std::vector<int> match = matchlines(here, mine, there, theirs);
    const std::vector<int> basematch = base ? matchlines(here, mine, *base, common) : std::vector<int>();
    std::vector<bool> matched(theirs.size() + 1, false);
    for (int row = 1; row <= static_cast<int>(mine.size()); ++row) {
        const int other = match[std::size_t(row)];
        if (other == 0) {
            result.onlyhere.push_back(row);
            continue;
        }
        matched[std::size_t(other)] = true;
        const std::string_view line = here.fileline(mine[std::size_t(row - 1)]);
        const std::string_view otherline = there.fileline(theirs[std::size_t(other - 1)]);
        const int old = base ? basematch[std::size_t(row)] : 0;
        const std::string_view baseline =
            old != 0 ? base->fileline(common[std::size_t(old - 1)]) : std::string_view();
        // Value k is token k + 1, behind the mark and the identifier. Values are compared as text,
        // so "1.0" and "1" count as different, and a missing value equals another missing one.
        for (int k = 1; k <= valuecount(kind); ++k) {
            const std::string_view value = linetoken(line, k + 1), otherval = linetoken(otherline, k + 1);
            if (value == otherval)
                continue;
            fieldstate state = fieldstate::differs;
            if (base) {
                const std::string_view was = linetoken(baseline, k + 1);
                // With 1.0 in the base, 1.0 here and 1.2 there, only the other side changed, so
                // its value is to take; 1.2 here and 1.0 there is kept. If both changed, or the
                // base has no such line, it is a conflict.
                state = old == 0          ? fieldstate::conflict
                        : was == value    ? fieldstate::take
                        : was == otherval ? fieldstate::kept
                                          : fieldstate::conflict;
            }
            result.fields.push_back({mine[std::size_t(row - 1)], theirs[std::size_t(other - 1)],
                                     old != 0 ? common[std::size_t(old - 1)] : 0, k, state});
        }
    }
    for (int row = 1; row <= static_cast<int>(theirs.size()); ++row)
        if (!matched[std::size_t(row)])
            result.onlythere.push_back(row);
    // These flags run parallel to onlyhere and onlythere and say whether the base lacks the line
    // too. They must be set while both lists still hold row numbers, before the loops below turn
    // those into slots.
    if (base) {
        for (int row : result.onlyhere)
            result.newhere.push_back(basematch[std::size_t(row)] == 0);
        const std::vector<int> theirbase = matchlines(there, theirs, *base, common);
        for (int row : result.onlythere)
            result.newthere.push_back(theirbase[std::size_t(row)] == 0);
    }
    for (int& row : result.onlyhere)
        row = mine[std::size_t(row - 1)];
    for (int& row : result.onlythere)
        row = theirs[std::size_t(row - 1)];
    return result;
}

} // namespace handling
