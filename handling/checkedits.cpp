#include "handling/checkedits.h"

#include "handling/checklines.h"
#include "handling/gamelines.h"
#include "handling/save.h"
#include "handling/storage.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <utility>

namespace handling {

namespace {

// Beyond this many lines the whole check, in runs side by side, is as quick.
constexpr std::size_t mostlines = 4096;

// The findings checkfile puts behind those of the lines.
bool ofthefile(findingrule rule) {
    return rule == findingrule::behindend || rule == findingrule::noend || rule == findingrule::openend ||
           rule == findingrule::toolarge || rule == findingrule::more;
}

std::string_view uptonul(std::string_view text) {
    const void* const nul = std::memchr(text.data(), '\0', text.size());
    return nul ? text.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - text.data())) : text;
}

// The row read from slot, 0 for none; rows lie in the order of their lines.
int rowofslot(const handlingdata& data, int slot) {
    int low = 1, high = data.carcount();
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const int at = data.carline(middle);
        if (at == slot)
            return middle;
        if (at < slot)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return 0;
}

// The slot's line as the game reads a line that is one slot alone; false for one whose reading
// depends on the lines around it (an empty line, a line of blanks, a bike line without an
// identifier) or that ends the reading.
bool plainline(std::string_view text, int slot, int row, gameline& g) {
    if (text.empty())
        return false;
    g.first = g.last = slot;
    g.row = row;
    g.size = text.size();
    g.text = uptonul(text);
    if (g.text == endline)
        return false;
    const char c = g.text.empty() ? '\0' : g.text.front();
    if (c == ';' || c == '!' || c == '$' || c == '%')
        g.mark = c;
    std::string_view tokens[2];
    const int found = gametokens(g.text, tokens, 2);
    if (g.mark == 0) {
        if (found == 0)
            return false;
        g.identifier = tokens[0];
    } else if (g.mark != ';' && found == 2) {
        g.identifier = tokens[1];
    } else {
        return g.mark == ';';
    }
    g.slot = gameslot(g.identifier);
    return true;
}

// The errors checkgameline finds in text as slot's line, or nullopt for a line it cannot read
// alone.
std::optional<std::vector<finding>> lineerrors(std::string_view text, int slot, int row) {
    gamelines one;
    one.lines.emplace_back();
    if (!plainline(text, slot, row, one.lines.front()))
        return std::nullopt;
    // Namesakes are the identifiers' business, which the edits left: the stored list has them.
    one.lastof.fill(-1);
    if (one.lines.front().slot >= 0)
        one.lastof[static_cast<std::size_t>(one.lines.front().slot)] = 0;
    collector found;
    checkgameline(one, 0, checkscope::errors, found);
    return std::move(found.list);
}

// The first finding of the file's own after the lines' findings, which come in the order of
// their lines.
std::vector<finding>::const_iterator linesend(const std::vector<finding>& list) {
    return std::partition_point(list.begin(), list.end(),
                                [](const finding& f) { return !ofthefile(f.rule); });
}

// The findings of line among the lines' findings [begin, end).
template <typename It> std::pair<It, It> online(It begin, It end, int line) {
    const auto first = std::lower_bound(begin, end, line, [](const finding& f, int l) { return f.line < l; });
    const auto last = std::find_if(first, end, [line](const finding& f) { return f.line != line; });
    return {first, last};
}

// A plain line the game reads as it is: the end line is one.
bool isendline(std::string_view line) {
    return line.size() >= endline.size() && line.compare(0, endline.size(), endline) == 0 &&
           (line.size() == endline.size() || line[endline.size()] == '\0');
}

} // namespace

std::optional<errorchanges> errorchangesof(const handlingdata& data, const std::vector<finding>& stored,
                                           std::vector<int> changed, const std::vector<int>* rows) {
    // Lines joined by a lone CR or glued to an empty one are read together.
    for (const finding& f : stored)
        if (f.rule == findingrule::lonecr || f.rule == findingrule::emptyline ||
            f.rule == findingrule::openend)
            return std::nullopt;
    // A line without an end gets the usual one when written: a lone CR would join it.
    if (data.usualending() == lineend::cr)
        return std::nullopt;
    // A list that stops at maxfindings: the line of the first finding it only counts.
    const bool capped = !stored.empty() && stored.back().rule == findingrule::more;
    const int stopline = capped ? stored.back().line : 0;
    errorchanges changes;
    changes.beyond = capped ? stored.back().count : 0;

    std::vector<int> inplace = changed;
    std::sort(inplace.begin(), inplace.end());
    if (rows) {
        for (const int row : *rows)
            if (storage::cartouched(data, row))
                changed.push_back(data.carline(row));
    } else {
        for (int row = 1; row <= data.carcount(); ++row)
            if (storage::cartouched(data, row))
                changed.push_back(data.carline(row));
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    if (changed.size() > mostlines)
        return std::nullopt;
    const int count = data.linecount();
    if (!changed.empty() &&
        (changed.front() < 1 || changed.back() > count || (data.hasbom() && changed.front() == 1)))
        return std::nullopt;

    // The game stops at the end line; before it every line is one slot.
    int end = 0;
    for (int slot = data.hasbom() ? 2 : 1; !changed.empty() && slot <= changed.back(); ++slot)
        if (isendline(data.fileline(slot))) {
            end = slot;
            break;
        }
    const std::vector<linespan>& spans = storage::spans(data);
    changes.size = data.hasbom() ? utf8bom.size() : 0;
    for (int slot = 1; slot <= count; ++slot)
        changes.size +=
            spans[static_cast<std::size_t>(slot)].size + endtext(storage::writtenending(data, slot)).size();

    const auto lines = linesend(stored);
    for (const int slot : changed) {
        const int row = rowofslot(data, slot);
        const std::string text = row != 0 ? savedline(data, row) : std::string(data.fileline(slot));
        changes.size = changes.size - data.fileline(slot).size() + text.size();
        // Past the end line, or the last line without an end, which the reader runs past first.
        if ((end != 0 && slot > end) || (slot == count && data.lastlineopen()))
            continue;
        std::optional<std::vector<finding>> found = lineerrors(text, slot, row);
        if (!found || (capped && slot == stopline))
            return std::nullopt;
        if (!capped || slot < stopline) {
            // Of the line's stored findings only its namesake stays, in its place after those
            // of the line's length and its identifier.
            const auto [first, last] = online(stored.begin(), lines, slot);
            const auto repeated =
                std::find_if(first, last, [](const finding& f) { return f.rule == findingrule::repeated; });
            if (repeated != last) {
                const auto at = std::find_if(found->begin(), found->end(), [](const finding& f) {
                    return f.rule != findingrule::longline && f.rule != findingrule::unknown;
                });
                found->insert(at, *repeated);
            }
            changes.listed += static_cast<long long>(found->size()) - (last - first);
            changes.lines.emplace_back(slot, std::move(*found));
            continue;
        }
        // Only counted: the difference to what the line held, which the line store still has
        // but for a line set in place.
        if (std::binary_search(inplace.begin(), inplace.end(), slot))
            return std::nullopt;
        const std::optional<std::vector<finding>> before = lineerrors(data.fileline(slot), slot, row);
        if (!before)
            return std::nullopt;
        changes.beyond += static_cast<long long>(found->size()) - static_cast<long long>(before->size());
    }
    // A list that would show findings it only counted, or grow past its end: the whole check.
    if ((capped && (changes.listed < 0 || changes.beyond < 0)) ||
        (!capped && static_cast<long long>(lines - stored.begin()) + changes.listed >=
                        static_cast<long long>(maxfindings)))
        return std::nullopt;
    return changes;
}

std::vector<finding> withchanges(std::vector<finding> stored, errorchanges changes) {
    const bool capped = !stored.empty() && stored.back().rule == findingrule::more;
    int moreline = capped ? stored.back().line : 0;
    bool moreerror = capped && stored.back().kind == findingkind::error;
    // The findings of the file: the vehicles behind the end stay, the others are made anew.
    std::vector<finding> ends;
    while (!stored.empty() &&
           (stored.back().rule == findingrule::more || stored.back().rule == findingrule::toolarge ||
            stored.back().rule == findingrule::noend)) {
        if (stored.back().rule == findingrule::noend)
            ends.push_back(std::move(stored.back()));
        stored.pop_back();
    }
    // A line that keeps its number of findings takes its new ones in place; otherwise the list
    // is made again once.
    const auto lines = std::partition_point(stored.begin(), stored.end(),
                                            [](const finding& f) { return !ofthefile(f.rule); });
    const bool inplace = std::all_of(changes.lines.begin(), changes.lines.end(), [&](const auto& line) {
        const auto [first, last] = online(stored.begin(), lines, line.first);
        return static_cast<std::size_t>(last - first) == line.second.size();
    });
    if (inplace)
        for (auto& [slot, found] : changes.lines)
            std::move(found.begin(), found.end(), online(stored.begin(), lines, slot).first);
    if (!inplace) {
        std::vector<finding> all;
        all.reserve(stored.size() + 16);
        auto at = stored.begin();
        for (auto& [slot, found] : changes.lines) {
            const auto [first, last] = online(at, lines, slot);
            std::move(at, first, std::back_inserter(all));
            std::move(found.begin(), found.end(), std::back_inserter(all));
            at = last;
        }
        std::move(at, stored.end(), std::back_inserter(all));
        stored = std::move(all);
    }
    // What a longer list no longer shows is counted with the rest.
    if (capped && stored.size() > maxfindings) {
        moreline = stored[maxfindings].line;
        changes.beyond += static_cast<long long>(stored.size() - maxfindings);
        moreerror = moreerror || std::any_of(stored.begin() + maxfindings, stored.end(),
                                             [](const finding& f) { return f.kind == findingkind::error; });
        stored.resize(maxfindings);
    }
    std::move(ends.begin(), ends.end(), std::back_inserter(stored));
    if (changes.size > gamefilesize) {
        finding f = makefinding(0, 0, findingrule::toolarge);
        f.count = static_cast<long long>(changes.size);
        stored.push_back(std::move(f));
    }
    if (changes.beyond > 0) {
        finding f = makefinding(moreline, 0, findingrule::more);
        f.kind = moreerror ? findingkind::error : findingkind::hint;
        f.count = changes.beyond;
        stored.push_back(std::move(f));
    }
    return stored;
}

std::vector<finding> addederrors(const std::vector<finding>& stored, const errorchanges& changes) {
    const bool capped = !stored.empty() && stored.back().rule == findingrule::more;
    // A list grown past its end shows other findings at its end: the errors of the list made.
    if (capped && changes.listed > 0)
        return newerrors(stored, withchanges(stored, changes));
    // Every other finding is in the list as before, or is in no list; one of a changed line is
    // new where that line had none of its rule.
    std::vector<finding> added;
    const auto lines = linesend(stored);
    for (const auto& [slot, found] : changes.lines) {
        const auto [first, last] = online(stored.begin(), lines, slot);
        for (const finding& f : found)
            if (f.kind == findingkind::error && std::none_of(first, last, [&](const finding& old) {
                    return old.kind == findingkind::error && old.rule == f.rule;
                }))
                added.push_back(f);
    }
    const bool waslarge =
        std::any_of(lines, stored.end(), [](const finding& f) { return f.rule == findingrule::toolarge; });
    if (changes.size > gamefilesize && !waslarge) {
        finding f = makefinding(0, 0, findingrule::toolarge);
        f.count = static_cast<long long>(changes.size);
        added.push_back(std::move(f));
    }
    return added;
}

void movefindings(std::vector<finding>& found, int slot, int row, bool put) {
    const int by = put ? 1 : -1;
    const auto moved = [&](int line) { return line > slot || (put && line == slot) ? line + by : line; };
    std::vector<finding> kept;
    kept.reserve(found.size());
    for (finding& f : found) {
        const bool whole = f.rule == findingrule::noend || f.rule == findingrule::openend ||
                           f.rule == findingrule::toolarge || f.rule == findingrule::more;
        if (!put && f.line == slot && !whole)
            continue;
        if (!put && f.line == slot && f.rule == findingrule::noend)
            f.line = slot - 1; // the last line now
        else
            f.line = moved(f.line);
        // Rules whose other names a line.
        if (f.rule == findingrule::lonecr || f.rule == findingrule::emptyline ||
            f.rule == findingrule::blankline || f.rule == findingrule::repeated)
            f.other = !put && f.other == slot ? 0 : moved(f.other);
        if (row != 0 && f.row != 0 && (f.row > row || (put && f.row == row)))
            f.row += by;
        else if (row != 0 && !put && f.row == row)
            f.row = 0;
        kept.push_back(std::move(f));
    }
    found = std::move(kept);
}

} // namespace handling
