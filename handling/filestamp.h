#pragma once

// What a file on disk was when the editor last read or wrote it, so that a save can tell when
// another program has written or replaced it since. Included by the editor and tests.

#include <QString>

#include <cstdint>

namespace handling {

struct filestamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedseconds = 0;
    std::int64_t modifiednanoseconds = 0;

    bool operator==(const filestamp& other) const;
    bool operator!=(const filestamp& other) const { return !(*this == other); }
};

// The stamp of the file a path names now, through symbolic links.
filestamp stampof(const QString& path);

} // namespace handling
