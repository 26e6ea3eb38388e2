#include "handling/handlingdata.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace handling {

void carrow::setcell(int column, std::string_view text) {
    if (column < 0 || column >= columncount)
        return;
    const int at = position(column);
    const std::uint32_t begin = at == 0 ? 0 : end(at - 1);
    const std::uint32_t oldsize = end(at) - begin;
    bytes.replace(begin, oldsize, text);
    if (!wide && bytes.size() > narrowlimit) {
        auto ends = std::make_unique<std::uint32_t[]>(columncount);
        std::copy(narrow.begin(), narrow.end(), ends.get());
        wide = std::move(ends);
    }
    const auto delta = static_cast<std::uint32_t>(text.size()) - oldsize; // wraps as intended
    if (wide)
        for (int p = at; p < columncount; ++p)
            wide[p] += delta;
    else
        for (int p = at; p < columncount; ++p)
            narrow[p] = static_cast<std::uint16_t>(narrow[p] + delta);
}

void carrow::assignline(std::string_view line, const linetokens& tokens, std::string_view vehicleclass) {
    std::size_t tokenbytes = 0;
    for (int k = 0; k < tokens.count; ++k)
        tokenbytes += tokens.end[k] - tokens.begin[k];
    const std::size_t end = tokenbytes + vehicleclass.size() + line.size();
    if (end > narrowlimit) {
        if (!wide)
            wide = std::make_unique<std::uint32_t[]>(columncount);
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
        ends[position(classcolumn)] = static_cast<offset>(tokenbytes + vehicleclass.size());
        ends[position(0)] = static_cast<offset>(end);
    };
    wide ? fill(wide.get()) : fill(narrow.data());
    // Some room for the rebuilt line, mostly longer by its padding, so the first save need not
    // move the row: at least 8 bytes, and what the allocator's 16-byte granule (with its 8 bytes
    // of header and the string's terminator) leaves over, which costs nothing more.
    constexpr std::size_t granule = 16, overhead = 8 + 1;
    bytes.reserve((end + 8 + overhead + granule - 1) / granule * granule - overhead);
    bytes.resize(end);
    // The tokens come first and the line last, so where the row has 16 bytes after the tokens
    // and the line 16 after a token's start, a short token is copied in a fixed step of 16, a
    // pair of moves instead of a call: what it writes too far is overwritten by the next
    // token, the class or the line.
    constexpr std::size_t step = 16;
    const bool roomy = end - tokenbytes >= step;
    char* const out = bytes.data();
    std::size_t put = 0;
    for (int k = 0; k < tokens.count; ++k) {
        const std::size_t size = tokens.end[k] - tokens.begin[k];
        if (roomy && size <= step && line.size() - tokens.begin[k] >= step)
            std::memcpy(out + put, line.data() + tokens.begin[k], step);
        else
            std::memcpy(out + put, line.data() + tokens.begin[k], size);
        put += size;
    }
    if (!vehicleclass.empty())
        std::memcpy(out + put, vehicleclass.data(), vehicleclass.size());
    if (!line.empty())
        std::memcpy(out + end - line.size(), line.data(), line.size());
}

handlingdata::handlingdata() : cardata(1), carslots(1, 0), touched(1, 0) {
    filelines.spans.resize(1);
}

void handlingdata::setcell(int row, int column, std::string_view text) {
    if (row < 0 || row > carcount())
        return;
    if (column >= 2 && column <= fieldcount && !touched[row] && cardata[row].cell(column) != text)
        touched[row] = 1;
    cardata[row].setcell(column, text);
    if (column == 1)
        carindexstale = true;
}

int handlingdata::addlinecar(std::string_view line, const linetokens& tokens, std::string_view vehicleclass,
                             int slot) {
    cardata.emplace_back(line, tokens, vehicleclass);
    carslots.push_back(slot);
    touched.push_back(0);
    carindexstale = true;
    return carcount();
}

void handlingdata::untouchcars() {
    std::fill(touched.begin(), touched.end(), 0);
}

std::string_view handlingdata::fileline(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(filelines.spans.size()))
        return {};
    const linespan& span = filelines.spans[slot];
    return std::string_view(filelines.bytes).substr(span.begin, span.size);
}

void handlingdata::setfileline(int slot, std::string text) {
    if (slot < 0)
        return;
    if (slot >= static_cast<int>(filelines.spans.size()))
        filelines.spans.resize(static_cast<std::size_t>(slot) + 1);
    linespan& span = filelines.spans[slot];
    // A slot's range is its own, so a text that fits goes in place; a longer one goes to the end
    // and leaves its old range unused until the next rebuild or read makes a new buffer.
    if (text.size() > span.size) {
        span.begin = filelines.bytes.size();
        filelines.bytes.append(text);
    } else {
        filelines.bytes.replace(span.begin, text.size(), text);
    }
    span.size = text.size();
}

void handlingdata::reserve(int lines, int cars) {
    filelines.spans.reserve(static_cast<std::size_t>(lines) + 1);
    cardata.reserve(static_cast<std::size_t>(cars) + 1);
    carslots.reserve(static_cast<std::size_t>(cars) + 1);
    touched.reserve(static_cast<std::size_t>(cars) + 1);
}

std::size_t handlingdata::keptbytes(int count) const {
    std::size_t size = filelines.spans[0].size;
    for (std::size_t slot = static_cast<std::size_t>(count) + 1; slot < filelines.spans.size(); ++slot)
        size += filelines.spans[slot].size;
    return size;
}

void handlingdata::replacelines(linestore next, int count) {
    filelines = withkeptlines(std::move(next), count);
    lines = count;
}

linestore handlingdata::withkeptlines(linestore next, int count) const {
    const std::size_t slots = std::max(static_cast<std::size_t>(count) + 1, filelines.spans.size());
    next.spans.reserve(slots);
    const std::size_t bytes = next.bytes.size() + keptbytes(count);
    if (bytes > next.bytes.capacity())
        next.bytes.reserve(bytes);
    next.spans.resize(static_cast<std::size_t>(count) + 1);
    const auto keep = [&](std::size_t slot, linespan& span) {
        const linespan old = filelines.spans[slot];
        span = {next.bytes.size(), old.size};
        next.bytes.append(filelines.bytes, old.begin, old.size);
    };
    keep(0, next.spans[0]);
    for (std::size_t slot = next.spans.size(); slot < filelines.spans.size(); ++slot)
        keep(slot, next.spans.emplace_back());
    return next;
}

void handlingdata::takefile(handlingdata& next, linestore store, int count) noexcept {
    std::swap(cardata[0], next.cardata[0]);
    cardata.swap(next.cardata);
    carslots.swap(next.carslots);
    touched.swap(next.touched);
    filelines = std::move(store);
    lines = count;
    carindexstale = true;
}

void handlingdata::clearcars() {
    cardata.resize(1);
    carslots.resize(1);
    touched.resize(1);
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

} // namespace handling
