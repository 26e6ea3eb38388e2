/*
 * Turns one line, already cut the way the game reads it, into findings by imitating the game's
 * reading of each token and comparing the result with the text. A caller enters through
 * checkgameline, which looks up the neighbouring lines that matter, or through checkline, which is
 * handed them. The line's length and its joins are checked first, then it goes to the checks for
 * marked lines or for vehicle lines, and the latter send each value to the check for its column's
 * reader. Findings are appended to the caller's collector, and no state is kept between lines.
 * With checkscope::errors the work that could only give hints is skipped.
 */
#include "handling/checklines.h"

#include "handling/columns.h"
#include "handling/gamevalues.h"
#include "handling/tokens.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace handling {

// The kind follows from the rule alone, so more comes out as an error here; a caller whose
// left-out findings are only hints must set kind afterwards, as withchanges does.
finding makefinding(int line, int row, findingrule rule) {
    finding f;
    f.line = line;
    f.row = row;
    f.rule = rule;
    switch (rule) {
    case findingrule::indented:
    case findingrule::readsother:
    case findingrule::storedother:
    case findingrule::outofrange:
        f.kind = findingkind::hint;
        break;
    default:
        f.kind = findingkind::error;
    }
    return f;
}

namespace {

// The columns the game stores in 8 bits.
bool isbyte(int column) {
    return column == col::submerged || column == col::gears || column == col::frontlights ||
           column == col::rearlights;
}

// Boats and aircraft carry other values in many columns: the ranges hold for land vehicles.
bool island(int slot) {
    return slot < boatfirst || slot > aircraftlast;
}

// The outcome for one value, one finding at most: each check returns at its first mismatch, so the
// order of its tests decides which rule is reported. No value check reports more, which leaves it
// free to mean that nothing was found.
struct cellresult {
    findingrule rule = findingrule::more; // more: none
    std::string reads;
};

cellresult numbercell(int column, std::string_view text, bool land, checkscope scope) {
    // Of the errors only a top speed's is a number's.
    if (scope == checkscope::errors && column != col::maxvelocity)
        return {};
    const gamenumber n = readnumber(text);
    // The negated comparison also catches NaN, which is not less than anything. Exactly 9.4e7
    // counts as hanging, 9.39e7 does not.
    if (column == col::maxvelocity && !(n.value < hangingspeed))
        return {findingrule::hangs, numbertext(n.value)};
    if (scope == checkscope::errors)
        return {};
    // Comes before the range check: a value read only in part is reported as such, even if the
    // part read is out of range too.
    if (n.length != text.size())
        return {findingrule::readsother, numbertext(n.value)};
    const rangehint* range = land ? rangeof(column) : nullptr;
    if (range && range->checked && (n.value < range->least || n.value > range->most))
        return {findingrule::outofrange, numbertext(n.value)};
    return {};
}

cellresult integercell(int column, std::string_view text, bool land, checkscope scope) {
    if (scope == checkscope::errors && column != col::gears)
        return {};
    std::int32_t stored = readinteger(text);
    // The wrap must come before the gears test, which judges what the game holds: 200 becomes -56
    // and passes it, and 261 becomes 5, passes too and is left to the storedother hint below.
    if (isbyte(column))
        stored = static_cast<std::int8_t>(stored);
    if (column == col::gears && stored > 5)
        return {findingrule::gears, std::to_string(stored)};
    if (scope == checkscope::errors)
        return {};
    // "75.0" means what atoi reads, 75; "2.5" and "2.6e4" do not.
    const gamenumber n = readnumber(text);
    const long long digits = integerdigits(text);
    if (n.length != text.size() || n.value != static_cast<double>(digits))
        return {findingrule::readsother, std::to_string(stored)};
    // digits is compared at its full width, so a value cut down to 32 or 8 bits shows up here: 300
    // in a byte column is stored as 44.
    if (column != col::abs && static_cast<long long>(stored) != digits)
        return {findingrule::storedother, std::to_string(stored)};
    const rangehint* range = land ? rangeof(column) : nullptr;
    if (range && range->checked && (stored < range->least || stored > range->most))
        return {findingrule::outofrange, std::to_string(stored)};
    return {};
}

// text must not be empty, since its first character is read unchecked. A drive of "Front" acts as
// F and gives readsother; a drive of "X" gives storedother.
cellresult lettercell(int column, std::string_view text) {
    const char c = text.front();
    // Only these act: any other drive is none, any other engine leaves it as it is.
    const bool acts =
        column == col::drive ? c == 'F' || c == 'R' || c == '4' : c == 'P' || c == 'D' || c == 'E';
    if (!acts)
        return {findingrule::storedother, std::string(1, c)};
    if (text.size() != 1)
        return {findingrule::readsother, std::string(1, c)};
    return {};
}

// An empty reads tells that no number was taken at all. Otherwise the rule depends on whether the
// reading reached the end of the text.
cellresult hexcell(std::string_view text) {
    const gamehex read = readhex(text);
    if (read.whole)
        return {};
    if (!read.number)
        return {findingrule::readsother, std::string()};
    return {read.length == text.size() ? findingrule::storedother : findingrule::readsother,
            hextext(read.value)};
}

cellresult checkcell(int column, std::string_view text, bool land, checkscope scope) {
    switch (readerof(column)) {
    case gamereader::number:
        return numbercell(column, text, land, scope);
    case gamereader::integer:
        return integercell(column, text, land, scope);
    case gamereader::letter:
        return scope == checkscope::errors ? cellresult{} : lettercell(column, text);
    case gamereader::hex:
        return scope == checkscope::errors ? cellresult{} : hexcell(text);
    }
    return {};
}

std::string named(std::string_view identifier) {
    // A glued line's identifier begins with the empty line's line feed.
    if (!identifier.empty() && identifier.front() == '\n')
        identifier.remove_prefix(1);
    return std::string(identifier);
}

// The order of the findings matters: errorchangesof puts a stored repeated finding back behind
// longline and unknown and before the rest. lastline is the file line of the last vehicle line
// with this slot, so a line that is itself the last gets no repeated finding.
void vehiclechecks(const gameline& g, int lastline, int count, const std::string_view* tokens,
                   checkscope scope, collector& found) {
    const auto make = [&](findingrule rule, int column = 0) {
        finding f = makefinding(g.first, g.row, rule);
        f.vehicle = std::string(g.identifier);
        f.column = column;
        return f;
    };
    if (g.slot == unknownslot)
        found.add(make(findingrule::unknown));
    if (g.slot != unknownslot && lastline != g.first) {
        finding f = make(findingrule::repeated);
        f.other = lastline;
        found.add(std::move(f));
    }
    if (g.slot != unknownslot && count < fieldcount) {
        finding f = make(findingrule::fewfields);
        f.count = count;
        found.add(std::move(f));
    }
    if (scope == checkscope::all && !g.text.empty() && isblank(g.text.front()) && g.row != 0)
        found.add(make(findingrule::indented));
    const bool land = island(g.slot);
    // Columns count from 1 and tokens from 0, with the identifier as column 1. Columns the line
    // lacks are covered by the one fewfields finding.
    for (int column = 2; column <= std::min(count, fieldcount); ++column) {
        const std::string_view text = tokens[column - 1];
        cellresult r = checkcell(column, text, land, scope);
        if (r.rule == findingrule::more)
            continue;
        finding f = make(r.rule, column);
        f.text = std::string(text);
        f.reads = std::move(r.reads);
        found.add(std::move(f));
    }
}

void markedchecks(const gameline& g, int count, const std::string_view* tokens, checkscope scope,
                  collector& found) {
    const linekind kind = g.mark == '!'   ? linekind::bike
                          : g.mark == '%' ? linekind::boat
                                          : linekind::aircraft;
    const auto add = [&](findingrule rule) {
        finding f = makefinding(g.first, 0, rule);
        f.lines = kind;
        f.vehicle = std::string(g.identifier);
        return f;
    };
    // Without a slot nothing further is checked. For a marked line before is compared with 0 here,
    // not used as an index as it is for a vehicle line.
    if (g.slot < 0) {
        if (kind == linekind::bike && g.before == 0)
            found.add(add(findingrule::noidentifier));
        return;
    }
    const int first = kind == linekind::bike ? bikefirst : kind == linekind::boat ? boatfirst : aircraftfirst;
    const int lastslot = kind == linekind::bike ? bikelast : kind == linekind::boat ? boatlast : aircraftlast;
    if (g.slot < first || g.slot > lastslot) {
        finding f = add(findingrule::outside);
        // Bikes take their slot without a look at it; the others fall back to their first.
        f.other = kind == linekind::bike ? g.slot - first : 0;
        found.add(std::move(f));
    }
    // The mark and the identifier take the first two tokens, so values start at column 3 and a
    // line of 10 tokens has 8 values.
    const int values = markedvalues(kind);
    if (count - 2 < values) {
        finding f = add(findingrule::fewfields);
        f.count = count - 2;
        found.add(std::move(f));
    }
    if (scope == checkscope::errors)
        return;
    for (int column = 3; column <= std::min(count, values + 2); ++column) {
        const std::string_view text = tokens[column - 1];
        const gamenumber n = readnumber(text);
        if (n.length == text.size())
            continue;
        finding f = add(findingrule::readsother);
        f.column = column;
        f.text = std::string(text);
        f.reads = numbertext(n.value);
        found.add(std::move(f));
    }
}

} // namespace

// index must lie within read.lines, and lastof must be filled for the slots in use, with a
// negative entry where a slot has no line; lineerrors builds such a set for a single line.
void checkgameline(const gamelines& read, int index, checkscope scope, collector& found) {
    const gameline& g = read.lines[static_cast<std::size_t>(index)];
    int lastline = 0;
    if (g.mark == 0 && g.slot >= 0) {
        const int last = read.lastof[static_cast<std::size_t>(g.slot)];
        lastline = last >= 0 ? read.lines[static_cast<std::size_t>(last)].first : 0;
    }
    const gameline* before =
        g.mark == 0 && g.before >= 0 ? &read.lines[static_cast<std::size_t>(g.before)] : nullptr;
    checkline(g, lastline, before, scope, found);
}

void checkline(const gameline& g, int lastline, const gameline* before, checkscope scope, collector& found) {
    if (g.size > gamelinesize) {
        finding f = makefinding(g.first, g.row, findingrule::longline);
        f.vehicle = named(g.identifier);
        f.count = static_cast<long long>(g.size);
        found.add(std::move(f));
    }
    // The lone CRs: every line but the last ends in one.
    for (int slot = g.glued ? g.first + 1 : g.first; slot < g.last; ++slot) {
        finding f = makefinding(slot, slot == g.first ? g.row : 0, findingrule::lonecr);
        if (slot == g.first && g.mark == 0)
            f.vehicle = named(g.identifier);
        f.other = slot + 1;
        found.add(std::move(f));
    }
    if (g.glued) {
        finding f = makefinding(g.first, g.row, findingrule::emptyline);
        f.vehicle = g.row != 0 ? named(g.identifier) : std::string();
        f.other = g.first + 1;
        found.add(std::move(f));
        return;
    }
    // Only the values are skipped: a comment line that is too long or joined by a CR has already
    // been reported above.
    if (g.mark == ';')
        return;
    // Fields past 33 are ignored; a marked line has fewer.
    std::string_view tokens[fieldcount];
    const int count = gametokens(g.text, tokens, fieldcount);
    if (g.mark != 0) {
        markedchecks(g, count, tokens, scope, found);
        return;
    }
    // The finding names the vehicle line whose values are converted again; without one, row and
    // other stay 0, which stands for the crash.
    if (count == 0) {
        finding f = makefinding(g.first, 0, findingrule::blankline);
        if (before) {
            f.row = before->row;
            f.vehicle = named(before->identifier);
            f.other = before->first;
        }
        found.add(std::move(f));
        return;
    }
    vehiclechecks(g, lastline, count, tokens, scope, found);
}

} // namespace handling
