#include "editor/table/radixsort.h"

#include <array>
#include <cstring>

namespace editor {

std::uint64_t numberkey(double value) {
    if (value == 0)
        value = 0; // -0 and 0 are equals
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Negative numbers grow in their bits as they fall: turned over, below the positive ones.
    return bits >> 63 ? ~bits : bits | (std::uint64_t(1) << 63);
}

void radixsort(std::vector<rowkey>& rows) {
    constexpr int passes = 8;
    const std::size_t count = rows.size();
    if (count < 2)
        return;
    // One read for the counts of every byte; a byte that all keys share costs no pass (the low
    // bytes of a column of short decimals mostly are).
    std::vector<std::array<std::size_t, 256>> counts(passes);
    for (auto& c : counts)
        c.fill(0);
    for (const rowkey& r : rows)
        for (int p = 0; p < passes; ++p)
            ++counts[static_cast<std::size_t>(p)][(r.key >> (8 * p)) & 0xFF];
    std::vector<rowkey> spare(count);
    for (int p = 0; p < passes; ++p) {
        std::array<std::size_t, 256>& c = counts[static_cast<std::size_t>(p)];
        if (c[(rows.front().key >> (8 * p)) & 0xFF] == count)
            continue;
        std::size_t at = 0;
        for (std::size_t& n : c) {
            const std::size_t here = n;
            n = at;
            at += here;
        }
        for (const rowkey& r : rows)
            spare[c[(r.key >> (8 * p)) & 0xFF]++] = r;
        rows.swap(spare);
    }
}

} // namespace editor
