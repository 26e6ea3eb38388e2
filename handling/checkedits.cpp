#include "handling/checkedits.h"

#include "handling/checklines.h"
#include "handling/gamelines.h"
#include "handling/save.h"
#include "handling/storage.h"

#include <algorithm>
#include <cstring>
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

} // namespace

std::optional<std::vector<finding>>
saveerrorsfrom(const handlingdata& data, const std::vector<finding>& stored, std::vector<int> changed) {
    // Lines joined by a lone CR or glued to an empty one are read together.
    for (const finding& f : stored)
        if (f.rule == findingrule::lonecr || f.rule == findingrule::emptyline ||
            f.rule == findingrule::openend)
            return std::nullopt;
    // A line without an end gets the usual one when written: a lone CR would join it.
    if (data.usualending() == lineend::cr)
        return std::nullopt;
    // A list that stops at maxfindings: the line of the first finding it only counts, and how many.
    const bool capped = !stored.empty() && stored.back().rule == findingrule::more;
    const int stopline = capped ? stored.back().line : 0;
    long long beyond = capped ? stored.back().count : 0;

    std::vector<int> inplace = changed;
    std::sort(inplace.begin(), inplace.end());
    for (int row = 1; row <= data.carcount(); ++row)
        if (storage::cartouched(data, row))
            changed.push_back(data.carline(row));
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
        if (uptonul(data.fileline(slot)) == endline) {
            end = slot;
            break;
        }
    std::size_t size = data.hasbom() ? utf8bom.size() : 0;
    for (int slot = 1; slot <= count; ++slot)
        size += data.fileline(slot).size() + endtext(storage::writtenending(data, slot)).size();

    // The new findings of each changed line the game reads and the list shows.
    std::vector<std::pair<int, std::vector<finding>>> lines;
    for (const int slot : changed) {
        const int row = rowofslot(data, slot);
        const std::string text = row != 0 ? savedline(data, row) : std::string(data.fileline(slot));
        size = size - data.fileline(slot).size() + text.size();
        // Past the end line, or the last line without an end, which the reader runs past first.
        if ((end != 0 && slot > end) || (slot == count && data.lastlineopen()))
            continue;
        std::optional<std::vector<finding>> found = lineerrors(text, slot, row);
        if (!found || (capped && slot == stopline))
            return std::nullopt;
        if (!capped || slot < stopline) {
            lines.emplace_back(slot, std::move(*found));
            continue;
        }
        // Only counted: the difference to what the line held, which the line store still has
        // but for a line set in place.
        if (std::binary_search(inplace.begin(), inplace.end(), slot))
            return std::nullopt;
        const std::optional<std::vector<finding>> before = lineerrors(data.fileline(slot), slot, row);
        if (!before)
            return std::nullopt;
        beyond += static_cast<long long>(found->size()) - static_cast<long long>(before->size());
    }

    // The findings listed, those of the lines and the vehicles behind the end, with the changed
    // lines' in the place of the stored ones.
    std::vector<finding> all;
    all.reserve(stored.size() + 16);
    std::size_t at = 0;
    const auto ofline = [&](int below) {
        return at < stored.size() && !ofthefile(stored[at].rule) && stored[at].line < below;
    };
    for (auto& [slot, found] : lines) {
        while (ofline(slot))
            all.push_back(stored[at++]);
        // Of the line's stored findings only its namesake stays, in its place after those of
        // the line's length and its identifier.
        std::optional<finding> repeated;
        for (; ofline(slot + 1); ++at)
            if (stored[at].rule == findingrule::repeated)
                repeated = stored[at];
        for (finding& f : found) {
            if (repeated && f.rule != findingrule::longline && f.rule != findingrule::unknown) {
                all.push_back(std::move(*repeated));
                repeated.reset();
            }
            all.push_back(std::move(f));
        }
        if (repeated)
            all.push_back(std::move(*repeated));
    }
    std::vector<finding> ends;
    for (; at < stored.size(); ++at) {
        const findingrule rule = stored[at].rule;
        if (rule == findingrule::noend)
            ends.push_back(stored[at]);
        else if (rule != findingrule::toolarge && rule != findingrule::more)
            all.push_back(stored[at]);
    }
    // What a longer list no longer shows is counted with the rest.
    int moreline = stopline;
    bool moreerror = capped && stored.back().kind == findingkind::error;
    if (all.size() > maxfindings) {
        if (!capped)
            return std::nullopt;
        moreline = all[maxfindings].line;
        beyond += static_cast<long long>(all.size() - maxfindings);
        moreerror = moreerror || std::any_of(all.begin() + maxfindings, all.end(),
                                             [](const finding& f) { return f.kind == findingkind::error; });
        all.resize(maxfindings);
    } else if (capped && (all.size() < maxfindings || beyond < 0)) {
        // The list would show findings it only counted: the whole check finds them.
        return std::nullopt;
    }
    all.insert(all.end(), ends.begin(), ends.end());
    if (size > gamefilesize) {
        finding f = makefinding(0, 0, findingrule::toolarge);
        f.count = static_cast<long long>(size);
        all.push_back(std::move(f));
    }
    if (beyond > 0) {
        finding f = makefinding(moreline, 0, findingrule::more);
        f.kind = moreerror ? findingkind::error : findingkind::hint;
        f.count = beyond;
        all.push_back(std::move(f));
    }
    return all;
}

} // namespace handling
