// findcar's index of the rows by identifier.
#include "handling/handlingdata.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

namespace handling {

void handlingdata::buildcarindex() const {
    // At most half full, so a probe ends soon at a free slot.
    std::size_t size = 16;
    while (size < 2 * static_cast<std::size_t>(carcount()))
        size *= 2;
    carindex.assign(size, 0);
    const std::size_t mask = size - 1;
    for (int r = 1; r <= carcount(); ++r) {
        const std::string_view id = identifier(r);
        std::size_t slot = std::hash<std::string_view>{}(id)&mask;
        while (carindex[slot] != 0 && identifier(carindex[slot]) != id)
            slot = (slot + 1) & mask;
        if (carindex[slot] == 0) // a later row of the same identifier is never found
            carindex[slot] = r;
    }
    carindexstale = false;
    carlookedup = false;
}

int handlingdata::findcar(std::string_view id) const {
    // The first look-up after the rows changed goes through them, as quick as making the index
    // (the one look-up of a file opened, before its window is shown); the second makes it.
    if (carindexstale && !std::exchange(carlookedup, true))
        return findcarafter(id, 0);
    if (carindexstale)
        buildcarindex();
    const std::size_t mask = carindex.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(id)&mask; carindex[slot] != 0;
         slot = (slot + 1) & mask)
        if (identifier(carindex[slot]) == id)
            return carindex[slot];
    return 0;
}

int handlingdata::findcarafter(std::string_view id, int row) const {
    for (int r = std::max(row, 0) + 1; r <= carcount(); ++r)
        if (identifier(r) == id)
            return r;
    return 0;
}

} // namespace handling
