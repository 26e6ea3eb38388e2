#include "handling/handlingdata.h"

#include <cstring>

namespace handling {

void carrow::setcell(int column, std::string_view text) {
    if (column < 0 || column >= columncount)
        return;
    const std::uint32_t begin = column == 0 ? 0 : ends[column - 1];
    const std::uint32_t oldsize = ends[column] - begin;
    bytes.replace(begin, oldsize, text);
    const auto delta = static_cast<std::uint32_t>(text.size()) - oldsize; // wraps as intended
    for (int c = column; c < columncount; ++c)
        ends[c] += delta;
}

void carrow::assign(const rowcells& cells) {
    std::size_t size = 0;
    for (int c = 0; c < columncount; ++c) {
        size += cells[c].size();
        ends[c] = static_cast<std::uint32_t>(size);
    }
    bytes.resize(size);
    char* out = bytes.data();
    for (std::string_view c : cells) {
        // An empty cell's data() may be null, which memcpy must not get even for 0 bytes.
        if (!c.empty())
            std::memcpy(out, c.data(), c.size());
        out += c.size();
    }
}

void carrow::clear() {
    bytes.clear();
    bytes.shrink_to_fit();
    ends.fill(0);
}

handlingdata::handlingdata() : cardata(1), filelines(1) {}

void handlingdata::setcell(int row, int column, std::string_view text) {
    if (row < 0 || row > carcount())
        return;
    cardata[row].setcell(column, text);
}

int handlingdata::addcar() {
    cardata.emplace_back();
    return carcount();
}

int handlingdata::addcar(const rowcells& cells) {
    cardata.emplace_back().assign(cells);
    return carcount();
}

std::string_view handlingdata::fileline(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(filelines.size()))
        return {};
    return filelines[slot];
}

void handlingdata::setfileline(int slot, std::string text) {
    if (slot < 0)
        return;
    if (slot >= static_cast<int>(filelines.size()))
        filelines.resize(slot + 1);
    filelines[slot] = std::move(text);
}

int handlingdata::addline(std::string text) {
    ++lines;
    setfileline(lines, std::move(text));
    return lines;
}

void handlingdata::reserve(int lines, int cars) {
    filelines.reserve(static_cast<std::size_t>(lines) + 1);
    cardata.reserve(static_cast<std::size_t>(cars) + 1);
}

void handlingdata::clearcars() {
    cardata.resize(1);
    lines = 0;
}

int handlingdata::findcar(std::string_view id) const {
    const int n = carcount();
    for (int r = 1; r <= n; ++r)
        if (cardata[r].cell(1) == id)
            return r;
    return 0;
}

} // namespace handling
