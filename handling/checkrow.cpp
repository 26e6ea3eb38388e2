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

namespace {

// checkrowline, counting the line's size anew where counted is set.
std::optional<std::vector<finding>> rowfindings(const handlingdata& data, int row, checkstate& state,
                                                bool counted) {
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
    if (counted) {
        const auto at = std::lower_bound(state.linesizes.begin(), state.linesizes.end(),
                                         std::make_pair(row, std::size_t(0)));
        const bool known = at != state.linesizes.end() && at->first == row;
        state.size = state.size - (known ? at->second : data.fileline(slot).size()) + line.size();
        if (known)
            at->second = line.size();
        else
            state.linesizes.insert(at, {row, line.size()});
    }

    if (behind) {
        // The game stops before it: whatever it holds, it is a vehicle the game never reads.
        finding f = makefinding(slot, row, findingrule::behindend);
        // As the whole check names it: the line's identifier, which the writer keeps.
        std::string_view id;
        gametokens(line, &id, 1);
        f.vehicle = std::string(id);
        return std::vector<finding>{std::move(f)};
    }
    g.identifier = tokens[0];
    g.slot = gameslot(g.identifier);
    collector found;
    checkline(g, state.lastline[static_cast<std::size_t>(g.slot)], nullptr, state.scope, found);
    return std::move(found.list);
}

// The left-out findings of row, by place.
std::vector<checkstate::leftrow>::iterator leftof(checkstate& state, int row) {
    return std::lower_bound(state.leftrows.begin(), state.leftrows.end(), row,
                            [](const checkstate::leftrow& r, int at) { return r.row < at; });
}

} // namespace

std::optional<std::vector<finding>> checkrowline(const handlingdata& data, int row, checkstate& state) {
    return rowfindings(data, row, state, true);
}

void holdlinesize(const handlingdata& data, int row, checkstate& state) {
    const int slot = data.carline(row);
    if (row < 1 || row > data.carcount() || slot < 1 || slot > data.linecount())
        return;
    const auto at =
        std::lower_bound(state.linesizes.begin(), state.linesizes.end(), std::make_pair(row, std::size_t(0)));
    if (at == state.linesizes.end() || at->first != row)
        state.linesizes.insert(at, {row, data.fileline(slot).size()});
}

void pushout(const handlingdata& data, checkstate& state, const std::vector<finding>& gone) {
    if (gone.empty())
        return;
    state.cutline = gone.front().line;
    for (const finding& f : gone) {
        const int error = f.kind == findingkind::error ? 1 : 0;
        ++state.leftout;
        state.lefterrors += error;
        if (f.row == 0 || data.carline(f.row) != f.line) {
            state.bylines = false;
            continue;
        }
        const auto at = leftof(state, f.row);
        if (at != state.leftrows.end() && at->row == f.row) {
            ++at->count;
            at->errors += error;
        } else {
            state.leftrows.insert(at, {f.row, 1, error});
        }
    }
}

std::optional<std::vector<finding>> pullin(const handlingdata& data, checkstate& state, std::size_t count) {
    // Only where every finding left out is counted by its row is it known where each lies.
    long long counted = 0;
    for (const checkstate::leftrow& r : state.leftrows)
        counted += r.count;
    if (!state.bylines || counted != state.leftout)
        return std::nullopt;
    std::vector<finding> in;
    auto at = state.leftrows.begin();
    while (in.size() < count && at != state.leftrows.end()) {
        std::optional<std::vector<finding>> found = rowfindings(data, at->row, state, false);
        if (!found || found->size() < static_cast<std::size_t>(at->count))
            return std::nullopt;
        // The findings of the row listed already come first.
        const std::size_t from = found->size() - static_cast<std::size_t>(at->count);
        const std::size_t take = std::min(static_cast<std::size_t>(at->count), count - in.size());
        for (std::size_t k = from; k < from + take; ++k) {
            const int error = (*found)[k].kind == findingkind::error ? 1 : 0;
            at->count -= 1;
            at->errors -= error;
            state.lefterrors -= error;
            --state.leftout;
            in.push_back(std::move((*found)[k]));
        }
        if (at->count == 0)
            ++at;
    }
    while (at != state.leftrows.end() && at->count == 0)
        ++at;
    state.leftrows.erase(state.leftrows.begin(), at);
    state.cutline = state.leftrows.empty() ? 0 : data.carline(state.leftrows.front().row);
    return in;
}

} // namespace handling
