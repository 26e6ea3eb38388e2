#pragma once

// A stable sort of rows by 64-bit keys in time linear in the rows: the table's sort of 200,000
// vehicles is then as quick per row as one of 20,000.

#include <cstdint>
#include <vector>

namespace editor {

struct rowkey {
    std::uint64_t key;
    int row;
};

// The key of a number, in the order of the numbers: -0 as 0. No key of a number lies above
// numberkeyend (NaN has none).
std::uint64_t numberkey(double value);
constexpr std::uint64_t numberkeyend = 0xFFF0000000000000u; // the key of +infinity

// Sorts rows by key, equal keys in the order they came in.
void radixsort(std::vector<rowkey>& rows);

} // namespace editor
