/*
 * Takes a file's identity, size and modification time from stat, and compares two such stamps
 * field by field, so a replaced file differs by its inode even at equal size and time.
 */
#include "handling/filestamp.h"
#include "handling/pathname.h"

#include <QFile>

#include <sys/stat.h>

namespace handling {

bool filestamp::operator==(const filestamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modifiedseconds == other.modifiedseconds && modifiednanoseconds == other.modifiednanoseconds;
}

filestamp stampof(const QString& path) {
    filestamp stamp;
    struct stat info {};
    // Any failure of stat, not just a missing file, gives the default stamp, and two of those
    // compare equal.
    if (path.isEmpty() || ::stat(pathbytes(path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
    stamp.size = static_cast<std::int64_t>(info.st_size);
    stamp.modifiedseconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
    stamp.modifiednanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_nsec);
    return stamp;
}

} // namespace handling
