#include "handling/handlingdata.h"

#include "handling/storage.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace handling {

void carrow::setcell(int column, std::string_view text) {
    if (column < 1 || column >= columncount)
        return;
    const int at = column - 1;
    const std::uint32_t begin = at == 0 ? 0 : end(at - 1);
    const std::uint32_t oldsize = end(at) - begin;
    bytes.replace(begin, oldsize, text);
    if (!wide && bytes.size() > narrowlimit) {
        auto ends = std::make_unique<std::uint32_t[]>(positions);
        std::copy(narrow.begin(), narrow.end(), ends.get());
        wide = std::move(ends);
    }
    const auto delta = static_cast<std::uint32_t>(text.size()) - oldsize; // wraps as intended
    if (wide)
        for (int p = at; p < positions; ++p)
            wide[p] += delta;
    else
        for (int p = at; p < positions; ++p)
            narrow[p] = static_cast<std::uint16_t>(narrow[p] + delta);
}

void carrow::assignline(std::string_view line, const linetokens& tokens, std::string_view vehicleclass) {
    std::size_t tokenbytes = 0;
    for (int k = 0; k < tokens.count; ++k)
        tokenbytes += tokens.end[k] - tokens.begin[k];
    const std::size_t end = tokenbytes + vehicleclass.size();
    if (end + overcopystep > narrowlimit) {
        if (!wide)
            wide = std::make_unique<std::uint32_t[]>(positions);
    } else {
        wide.reset();
    }
    // Columns before the first token and after the last are empty.
    const auto fill = [&](auto* ends) {
        using offset = std::remove_pointer_t<decltype(ends)>;
        offset at = 0;
        int p = 0;
        for (; p < tokens.first - 1; ++p)
            ends[p] = 0;
        for (int k = 0; k < tokens.count; ++k, ++p) {
            at = static_cast<offset>(at + (tokens.end[k] - tokens.begin[k]));
            ends[p] = at;
        }
        for (; p < fieldcount; ++p)
            ends[p] = at;
        ends[classcolumn - 1] = static_cast<offset>(end);
    };
    wide ? fill(wide.get()) : fill(narrow.data());
    tail = !tailof(line, tokens).empty();
    // The tokens, then the class, then the overcopystep bytes every row ends in, which are also
    // the room the tokens are copied in fixed steps with.
    bytes.resize(end + overcopystep);
    char* out = bytes.data();
    for (int k = 0; k < tokens.count; ++k) {
        const std::size_t size = tokens.end[k] - tokens.begin[k];
        out =
            copycell(out, line.data() + tokens.begin[k], size, line.size() - tokens.begin[k] >= overcopystep);
    }
    out = copycell(out, vehicleclass.data(), vehicleclass.size(), false);
    std::memset(out, ' ', overcopystep);
}

handlingdata::handlingdata() : cardata(1), carslots(1, 0), touched(1, 0), linespans(1) {}
handlingdata::handlingdata(const handlingdata&) = default;
handlingdata::handlingdata(handlingdata&&) noexcept = default;
handlingdata& handlingdata::operator=(const handlingdata&) = default;
handlingdata& handlingdata::operator=(handlingdata&&) noexcept = default;
handlingdata::~handlingdata() = default;

std::string_view handlingdata::cell(int row, int column) const {
    if (row < 0 || row > carcount())
        return {};
    if (column == 0)
        return row == 0 ? std::string_view() : fileline(carslots[row]);
    return cardata[row].cell(column);
}

void handlingdata::setcell(int row, int column, std::string_view text) {
    if (row < 0 || row > carcount())
        return;
    if (column == 0) {
        if (row != 0) {
            setfileline(carslots[row], text);
            cardata[row].settail(!tailof(text, findtokens(text)).empty());
        }
        return;
    }
    if (column >= 2 && column <= fieldcount && !touched[row] && cardata[row].cell(column) != text)
        touched[row] = 1;
    cardata[row].setcell(column, text);
    if (column == 1)
        carindexstale = true;
}

std::string_view handlingdata::fileline(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(linespans.size()))
        return {};
    const linespan& span = linespans[slot];
    return std::string_view(linebytes).substr(span.begin, span.size);
}

void handlingdata::setfileline(int slot, std::string_view text) {
    if (slot < 0)
        return;
    if (slot >= static_cast<int>(linespans.size()))
        linespans.resize(static_cast<std::size_t>(slot) + 1);
    linespan& span = linespans[slot];
    // A slot's range is its own, so a text that fits goes in place; a longer one goes to the end
    // and leaves its old range unused until the next rebuild or read makes a new buffer.
    if (text.size() > span.size) {
        span.begin = linebytes.size();
        linebytes.append(text);
    } else {
        linebytes.replace(span.begin, text.size(), text);
    }
    span.size = text.size();
}

void handlingdata::clearcars() {
    cardata.resize(1);
    carslots.resize(1);
    touched.resize(1);
    cars = 0;
    lines = 0;
    carindexstale = true;
}

void handlingdata::buildcarindex() const {
    // At most half full, so a probe ends soon at a free slot.
    std::size_t size = 16;
    while (size < 2 * static_cast<std::size_t>(carcount()))
        size *= 2;
    carindex.assign(size, 0);
    const std::size_t mask = size - 1;
    for (int r = 1; r <= carcount(); ++r) {
        const std::string_view id = cardata[r].cell(1);
        std::size_t slot = std::hash<std::string_view>{}(id)&mask;
        while (carindex[slot] != 0 && cardata[carindex[slot]].cell(1) != id)
            slot = (slot + 1) & mask;
        if (carindex[slot] == 0) // a later row of the same identifier is never found
            carindex[slot] = r;
    }
    carindexstale = false;
}

int handlingdata::findcar(std::string_view id) const {
    if (carindexstale)
        buildcarindex();
    const std::size_t mask = carindex.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(id)&mask; carindex[slot] != 0;
         slot = (slot + 1) & mask)
        if (cardata[carindex[slot]].cell(1) == id)
            return carindex[slot];
    return 0;
}

int handlingdata::findcarafter(std::string_view id, int row) const {
    for (int r = std::max(row, 0) + 1; r <= carcount(); ++r)
        if (cardata[r].cell(1) == id)
            return r;
    return 0;
}

int storage::addlinecar(handlingdata& data, std::string_view line, const linetokens& tokens,
                        std::string_view vehicleclass, int slot) {
    data.cardata.emplace_back(line, tokens, vehicleclass);
    data.carslots.push_back(slot);
    data.touched.push_back(0);
    data.carindexstale = true;
    return ++data.cars;
}

void storage::reserve(handlingdata& data, int cars) {
    data.cardata.reserve(static_cast<std::size_t>(cars) + 1);
    data.carslots.reserve(static_cast<std::size_t>(cars) + 1);
    data.touched.reserve(static_cast<std::size_t>(cars) + 1);
}

void storage::untouchcars(handlingdata& data) {
    std::fill(data.touched.begin(), data.touched.end(), 0);
}

std::size_t storage::keptbytes(const handlingdata& data, int count) {
    std::size_t size = data.linespans[0].size;
    for (std::size_t slot = static_cast<std::size_t>(count) + 1; slot < data.linespans.size(); ++slot)
        size += data.linespans[slot].size;
    return size;
}

void storage::replacelines(handlingdata& data, linestore next, int count) {
    linestore kept = withkeptlines(data, std::move(next), count);
    data.linebytes = std::move(kept.bytes);
    data.linespans = std::move(kept.spans);
    data.lines = count;
}

linestore storage::withkeptlines(const handlingdata& data, linestore next, int count) {
    const std::vector<linespan>& old = data.linespans;
    const std::size_t slots = std::max(static_cast<std::size_t>(count) + 1, old.size());
    next.spans.reserve(slots);
    const std::size_t bytes = next.bytes.size() + keptbytes(data, count);
    if (bytes > next.bytes.capacity())
        next.bytes.reserve(bytes);
    next.spans.resize(static_cast<std::size_t>(count) + 1);
    const auto keep = [&](std::size_t slot, linespan& span) {
        span = {next.bytes.size(), old[slot].size};
        next.bytes.append(data.linebytes, old[slot].begin, old[slot].size);
    };
    keep(0, next.spans[0]);
    for (std::size_t slot = next.spans.size(); slot < old.size(); ++slot)
        keep(slot, next.spans.emplace_back());
    return next;
}

void storage::takefile(handlingdata& data, handlingdata& next, linestore store, int count) noexcept {
    std::swap(data.cardata[0], next.cardata[0]);
    data.cardata.swap(next.cardata);
    data.carslots.swap(next.carslots);
    data.touched.swap(next.touched);
    std::swap(data.cars, next.cars);
    data.linebytes = std::move(store.bytes);
    data.linespans = std::move(store.spans);
    data.lines = count;
    data.carindexstale = true;
}

} // namespace handling
