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

} // namespace handling
