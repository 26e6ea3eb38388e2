#include "handling/filestamp.h"

#include "handling/windows/winfiles.h"

namespace handling {

bool filestamp::operator==(const filestamp& other) const {
    return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
           modifiedseconds == other.modifiedseconds && modifiednanoseconds == other.modifiednanoseconds;
}

// The volume's serial number and the file's index stand for device and inode; the last write
// time, in 100-nanosecond steps since 1601, is taken to the Unix epoch.
filestamp stampof(const QString& path) {
    filestamp stamp;
    if (path.isEmpty())
        return stamp;
    const handle file(::CreateFileW(widepath(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file.valid() || !::GetFileInformationByHandle(file.get(), &info))
        return stamp;
    constexpr std::int64_t epoch = 116444736000000000; // 1970-01-01 in 100 ns since 1601
    const std::int64_t written =
        ((std::int64_t(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime) -
        epoch;
    stamp.exists = true;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = (std::uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = (std::int64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.modifiedseconds = written / 10'000'000;
    stamp.modifiednanoseconds = written % 10'000'000 * 100;
    return stamp;
}

} // namespace handling
