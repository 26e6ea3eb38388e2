#pragma once

// The tokenizer of vehicle lines: where the blank-separated fields of a line lie. Included by
// the reader, the writer and the row storage (storage.h); the editor needs none of it.

#include "handling/handlingdata.h"

#include <cstddef>
#include <string_view>

namespace handling {

// The two characters that separate tokens: the space and the tab.
inline bool isblank(char c) {
    return c == ' ' || c == '\t';
}

// Where a vehicle line's tokens lie: the k-th, from begin[k] to end[k], fills column 1 + k.
// Left uninitialised beyond count, as the reader makes one per line. There is room for the
// tokens of one window of 64 bytes more than a row takes, so the reader need not count while
// it takes a window's tokens.
struct linetokens {
    static constexpr int room = fieldcount + 32;
    int count = 0;
    std::size_t begin[room];
    std::size_t end[room];
};

// Where a vehicle line's tokens for columns 1 to 33 lie; the reader stores them without making
// cells first. The bytes from line.data() up to readable may be read, which spares a copy near
// the line's end.
linetokens findtokens(std::string_view line, std::size_t readable = 0);

// The line from its 34th field on, or empty when it has no more than 33.
std::string_view tailof(std::string_view line, const linetokens& tokens);

} // namespace handling
