/*
 * Turns a path into the wide form the Win32 calls take, reads a whole file into a buffer under a
 * size limit, and describes failures as a fileresult. A read goes from widepath through
 * openforreading, which turns down folders and anything not on disk, to a loop that ends at the
 * first empty read. System errors pass through failure, which pairs the system's text with a
 * cause; refusals made without a system error go through refusal. writeall serves the file writer,
 * which reads GetLastError after it returns false.
 */
#include "handling/fileio.h"

#include "handling/windows/winfiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace handling {

namespace {

QString systemtext(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // System messages end in a line break, which trimmed() takes off. A code without a message
    // still gets a text with its number.
    QString text = length ? QString::fromWCharArray(buffer, int(length)).trimmed()
                          : QStringLiteral("Windows error %1").arg(error);
    ::LocalFree(buffer);
    return text;
}

bool isfolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Groups codes by what the user can do about them. path is looked at only for ERROR_FILE_NOT_FOUND
// on a read: an existing parent folder means the file alone is missing, otherwise the folder is.
filecause causeof(DWORD error, direction way, const std::wstring& path) {
    switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return filecause::denied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED:
        return filecause::inuse;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return filecause::diskfull;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
        return filecause::nofolder;
    case ERROR_FILE_NOT_FOUND:
        return way == direction::writing || !isfolder(widefolder(path)) ? filecause::nofolder
                                                                        : filecause::nofile;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return filecause::outofmemory;
    default:
        return filecause::system;
    }
}

} // namespace

std::wstring widepath(const QString& path) {
    const QString full = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (full.startsWith(QLatin1String("\\\\?\\")))
        return full.toStdWString();
    // A share \\server\dir\f becomes \\?\UNC\server\dir\f: mid(2) drops the two leading
    // backslashes.
    if (full.startsWith(QLatin1String("\\\\")))
        return (QStringLiteral("\\\\?\\UNC\\") + full.mid(2)).toStdWString();
    return (QStringLiteral("\\\\?\\") + full).toStdWString();
}

std::wstring widefolder(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(0, slash);
}

fileresult failure(DWORD error, direction way, const std::wstring& path) {
    fileresult result;
    result.ok = false;
    result.error = way == direction::writing ? QFileDevice::WriteError : QFileDevice::ReadError;
    if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
        result.error = QFileDevice::PermissionsError;
    result.errorstring = systemtext(error);
    result.cause = causeof(error, way, path);
    return result;
}

fileresult refusal(filecause cause, direction way) {
    fileresult result;
    result.ok = false;
    result.error = way == direction::writing ? QFileDevice::OpenError : QFileDevice::ReadError;
    result.errorstring =
        cause == filecause::isfolder ? QStringLiteral("is a folder") : QStringLiteral("not a regular file");
    result.cause = cause;
    return result;
}

fileresult notregular(direction way) {
    return refusal(filecause::notregular, way);
}

fileresult outofmemory(QFileDevice::FileError error) {
    fileresult result = failure(ERROR_NOT_ENOUGH_MEMORY, direction::reading, {});
    result.error = error;
    return result;
}

// done holds the bytes written even on failure; writeinplace tells an untouched file from a
// damaged one by it.
bool writeall(HANDLE file, std::string_view bytes, std::size_t& done) {
    done = 0;
    while (done < bytes.size()) {
        // WriteFile counts in 32 bits, so large content goes out in pieces of at most 1 GiB: 2.5
        // GiB takes at least three calls.
        const DWORD part = DWORD(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD put = 0;
        if (!::WriteFile(file, bytes.data() + done, part, &put, nullptr))
            return false;
        // A successful write of nothing would loop forever, so it fails with an error set for the
        // caller to read.
        if (put == 0) {
            ::SetLastError(ERROR_DISK_FULL);
            return false;
        }
        done += put;
    }
    return true;
}

// Opens the regular file at path for reading, sharing it with every other reader and writer.
fileresult openforreading(const std::wstring& name, handle& file, std::size_t& size) {
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!::GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &info))
        return failure(::GetLastError(), direction::reading, name);
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return refusal(filecause::isfolder, direction::reading);
    file.reset(::CreateFileW(name.c_str(), GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return failure(::GetLastError(), direction::reading, name);
    LARGE_INTEGER length;
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        return notregular(direction::reading);
    if (!::GetFileSizeEx(file.get(), &length))
        return failure(::GetLastError(), direction::reading, name);
    size = std::size_t(length.QuadPart);
    return {};
}

fileresult readfilebytes(const QString& path, bytebuffer& bytes, std::size_t room, std::size_t limit) {
    if (path.isEmpty()) {
        fileresult result = failure(ERROR_PATH_NOT_FOUND, direction::reading, {});
        result.cause = filecause::noname;
        return result;
    }
    const std::wstring name = widepath(path);
    handle file;
    std::size_t length = 0;
    if (fileresult opened = openforreading(name, file, length); !opened.ok)
        return opened;
    if (length > limit)
        return toolarge();
    // The size is a hint only: reading goes on to the end.
    bytes.clear();
    // The byte past length lets the end be found without growing: 100 bytes fill 100 of 101, and
    // the next read gets 0. room is spare capacity for the caller.
    bytes.reserve(length + 1 + room);
    bytes.resize(length + 1);
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size > limit)
                return toolarge();
            // Growth stops one byte past limit, enough to prove the file too large: with limit
            // 1000, a full 601 grows to 1001, not 1202.
            bytes.resize(std::min(size * 2, limit + 1));
        }
        DWORD got = 0;
        const DWORD part = DWORD(std::min<std::size_t>(bytes.size() - size, 1u << 30));
        if (!::ReadFile(file.get(), bytes.data() + size, part, &got, nullptr))
            return failure(::GetLastError(), direction::reading, name);
        if (got == 0)
            break;
        size += got;
    }
    if (size > limit)
        return toolarge();
    bytes.resize(size);
    return {};
}

} // namespace handling
