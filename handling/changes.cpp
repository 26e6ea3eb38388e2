#include "handling/changes.h"

#include "handling/load.h"
#include "handling/save.h"
#include "handling/storage.h"
#include "handling/tokens.h"

#include <algorithm>

namespace handling {

namespace {

// The runs of non-blanks of a line, where the reader's tokens lie.
std::vector<fieldspan> fieldsof(std::string_view line) {
    std::vector<fieldspan> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && isblank(line[at]))
            ++at;
        const std::size_t begin = at;
        while (at < line.size() && !isblank(line[at]))
            ++at;
        if (at > begin)
            fields.emplace_back(begin, at - begin);
    }
    return fields;
}

std::string_view field(std::string_view line, const fieldspan& span) {
    return line.substr(span.first, span.second);
}

// Marks the fields of each side that have no equal at the same place on the other.
void markfields(linechange& change) {
    const std::vector<fieldspan> old = fieldsof(change.old);
    const std::vector<fieldspan> now = fieldsof(change.now);
    for (std::size_t k = 0; k < std::max(old.size(), now.size()); ++k) {
        const bool same =
            k < old.size() && k < now.size() && field(change.old, old[k]) == field(change.now, now[k]);
        if (same)
            continue;
        if (k < old.size())
            change.oldmarks.push_back(old[k]);
        if (k < now.size())
            change.nowmarks.push_back(now[k]);
    }
}

// Whether two lines hold the same fields, whatever blanks stand between them. Walks both at once:
// every vehicle line of a file with tabs goes through here on each preview.
bool samefields(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && isblank(a[i]))
            ++i;
        while (j < b.size() && isblank(b[j]))
            ++j;
        if (i == a.size() || j == b.size())
            return i == a.size() && j == b.size();
        // Both at a field: the same bytes up to a blank or the end on both sides.
        while (i < a.size() && j < b.size() && !isblank(a[i]) && a[i] == b[j]) {
            ++i;
            ++j;
        }
        const bool aended = i == a.size() || isblank(a[i]);
        const bool bended = j == b.size() || isblank(b[j]);
        if (!aended || !bended)
            return false;
    }
}

} // namespace

savechanges changesonsave(const handlingdata& data, std::string_view ondisk, const changelimits& limits) {
    const linestore saved = savedlines(data);
    const std::vector<rawline> disk = splitlines(ondisk);
    const int count = data.linecount();
    std::vector<int> rowat(static_cast<std::size_t>(count) + 1);
    for (int row = 1; row <= data.carcount(); ++row)
        if (const int slot = data.carline(row); slot >= 1 && slot <= count)
            rowat[slot] = row;
    const auto savedline = [&](int slot) {
        return saved.bytes.view().substr(saved.spans[slot].begin, saved.spans[slot].size);
    };
    const int ondiskcount = static_cast<int>(disk.size());
    const auto alike = [&](int slot, int onslot) {
        const std::string_view old = disk[onslot - 1].text, now = savedline(slot);
        return old == now || samefields(old, now);
    };
    // Where the file gained or lost lines (a vehicle added), the lines behind stay paired with
    // their own: the alike lines at both ends are matched first, the rest slot by slot.
    const int shorter = std::min(count, ondiskcount);
    int head = 0, tail = 0;
    if (count != ondiskcount) {
        while (head < shorter && alike(head + 1, head + 1))
            ++head;
        while (tail < shorter - head && alike(count - tail, ondiskcount - tail))
            ++tail;
    }
    const int middle = std::max(count, ondiskcount) - tail;

    savechanges changes;
    constexpr int step = 4096;
    for (int k = 1; k <= middle + tail; ++k) {
        if (limits.progress && k % step == 0 && !limits.progress(k, middle + tail)) {
            changes.cancelled = true;
            return changes;
        }
        // Slots from the middle on: the tail's on both sides from their own ends.
        const bool intail = k > middle;
        const int slot = intail ? count - (middle + tail - k) : k;
        const int onslot = intail ? ondiskcount - (middle + tail - k) : k;
        const bool before = onslot <= ondiskcount && (intail || k <= ondiskcount - tail);
        const bool after = slot <= count && (intail || k <= count - tail);
        const std::string_view old = before ? disk[onslot - 1].text : std::string_view();
        const std::string_view now = after ? savedline(slot) : std::string_view();
        if (before && after && old == now && disk[onslot - 1].ending == endtext(saved.spans[slot].end))
            continue;
        if (before && after && (old == now || samefields(old, now))) {
            ++changes.layoutonly;
            continue;
        }
        if (changes.lines.size() >= limits.limit) {
            ++changes.more;
            continue;
        }
        linechange change;
        change.slot = after ? slot : onslot;
        change.row = after ? rowat[slot] : 0;
        change.before = before;
        change.after = after;
        change.old = old;
        change.now = now;
        markfields(change);
        changes.lines.push_back(std::move(change));
    }
    return changes;
}

} // namespace handling
