#include "handling/recoveryplace.h"
#include "handling/recovery.h"

#include "handling/windows/winfiles.h"

#include <QDir>

#include <QStandardPaths>

#include <algorithm>

namespace handling {

// %LOCALAPPDATA%\Quorvel: the copies stay on this machine, they do not roam with the profile.
// An absolute XDG_STATE_HOME moves them as on Linux, for the tests and a portable setup.
QString recoveryfolder() {
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!state.isEmpty() && QDir::isAbsolutePath(state))
        return state + QStringLiteral("/quorvel");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quorvel");
}

fileresult makeprivatefolder(const QString& folder) {
    // The folder under the user's own profile is private to the user already.
    if (!QDir().mkpath(folder))
        return failure(::GetLastError(), direction::writing, widepath(folder));
    return {};
}

fileresult readhead(const QString& file, std::string& text, std::size_t& filesize, std::size_t limit) {
    const std::wstring name = widepath(file);
    handle opened;
    if (fileresult result = openforreading(name, opened, filesize); !result.ok)
        return result;
    text.resize(std::min(filesize, limit));
    DWORD got = 0;
    if (!::ReadFile(opened.get(), text.data(), DWORD(text.size()), &got, nullptr))
        return failure(::GetLastError(), direction::reading, name);
    text.resize(got);
    return {};
}

bool removefile(const QString& file) {
    return ::DeleteFileW(widepath(file).c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool makeemptyfile(const QString& file) {
    const handle made(::CreateFileW(widepath(file).c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    return made.valid();
}

namespace {

HANDLE lockhandle = INVALID_HANDLE_VALUE;
std::wstring lockedin; // the lock file held

// An exclusive lock on the file's first byte, at once or not at all.
bool lockbyte(HANDLE file) {
    OVERLAPPED at{};
    return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) != 0;
}

} // namespace

// Windows drops a lock with the handle, when the program ends.
bool takelock(const QString& file) {
    const std::wstring name = widepath(file);
    const HANDLE opened = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    if (!lockbyte(opened)) {
        ::CloseHandle(opened);
        return false;
    }
    if (lockhandle != INVALID_HANDLE_VALUE)
        ::CloseHandle(lockhandle);
    lockhandle = opened;
    lockedin = name;
    return true;
}

void droplock() {
    if (lockhandle == INVALID_HANDLE_VALUE)
        return;
    ::DeleteFileW(lockedin.c_str());
    ::CloseHandle(lockhandle);
    lockhandle = INVALID_HANDLE_VALUE;
    lockedin.clear();
}

bool lockheld(const QString& file) {
    const std::wstring name = widepath(file);
    handle opened(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!opened.valid())
        return false;
    if (!lockbyte(opened.get()))
        return ::GetLastError() == ERROR_LOCK_VIOLATION;
    // Ours now: the program is gone, and so goes its lock.
    opened.close();
    ::DeleteFileW(name.c_str());
    return false;
}

} // namespace handling
