// One vehicle line checked again after its values changed, for a list of findings that follows
// edits: the line as a Save would write it, read as the game's reader cuts it where it stands
// on its own, with what only the whole file says (namesakes, the end line, the size) kept from
// the whole check.
#include "handling/check.h"

#include "handling/checklines.h"
#include "handling/columns.h"
#include "handling/gamelines.h"
#include "handling/storage.h"

#include <algorithm>
#include <cstring>

namespace handling {

namespace {

// Whether the game reads slot's line as a line of its own: nothing before is joined to it (a
// lone CR or an empty line glued to the next) and it ends in a line feed of its own.
bool standsalone(const handlingdata& data, int slot) {
    const auto end = [&](int s) { return storage::writtenending(data, s); };
    if (slot < 1 || slot > data.linecount() || (slot == 1 && data.hasbom()))
        return false;
    if (end(slot) == lineend::cr || end(slot) == lineend::none)
        return false;
    return slot == 1 || (end(slot - 1) != lineend::cr && !data.fileline(slot - 1).empty());
}

} // namespace

std::optional<std::vector<finding>> checkrowline(const handlingdata& data, int row, checkstate& state) {
    if (state.basis != checkbasis::saved || row < 1 || row > data.carcount() ||
        data.cell(row, col::identifier).empty())
        return std::nullopt;
    const int slot = data.carline(row);
    if (!standsalone(data, slot))
        return std::nullopt;
    std::string buffer;
    const std::string_view line = savedrowline(data, row, buffer);

    gameline g;
    g.first = g.last = slot;
    g.row = row;
    g.size = line.size();
    const void* const nul = std::memchr(line.data(), '\0', line.size());
    g.text =
        nul ? line.substr(0, static_cast<std::size_t>(static_cast<const char*>(nul) - line.data())) : line;
    std::string_view tokens[1];
    const char c = g.text.empty() ? '\0' : g.text.front();
    const bool behind = state.endline != 0 && slot > state.endline;
    if (!behind && (c == ';' || c == '!' || c == '$' || c == '%' || gametokens(g.text, tokens, 1) == 0))
        return std::nullopt;

    // The size counts the line anew.
    const auto at =
        std::lower_bound(state.linesizes.begin(), state.linesizes.end(), std::make_pair(row, std::size_t(0)));
    const bool known = at != state.linesizes.end() && at->first == row;
    state.size = state.size - (known ? at->second : data.fileline(slot).size()) + line.size();
    if (known)
        at->second = line.size();
    else
        state.linesizes.insert(at, {row, line.size()});

    if (behind) {
        // The game stops before it: whatever it holds, it is a vehicle the game never reads.
        finding f = makefinding(slot, row, findingrule::behindend);
        f.vehicle = std::string(data.cell(row, col::identifier));
        return std::vector<finding>{std::move(f)};
    }
    g.identifier = tokens[0];
    g.slot = gameslot(g.identifier);
    collector found;
    checkline(g, state.lastline[static_cast<std::size_t>(g.slot)], nullptr, state.scope, found);
    return std::move(found.list);
}

} // namespace handling
