#include "handling/recoveryplace.h"
#include "handling/pathname.h"
#include "handling/recovery.h"

#include "handling/syscalls.h"

#include <QDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace handling {

QString recoveryfolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/quorvel");
}

fileresult makeprivatefolder(const QString& folder) {
    // Made step by step, so the parents a new XDG_STATE_HOME needs are there, the last private.
    if (!QDir().mkpath(folder))
        return failure(errno ? errno : EACCES, direction::writing, pathbytes(folder));
    ::chmod(pathbytes(folder).constData(), 0700);
    return {};
}

fileresult readhead(const QString& file, std::string& text, std::size_t& filesize, std::size_t limit) {
    const QByteArray name = pathbytes(file);
    descriptor fd(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info;
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0)
        return failure(errno, direction::reading, name);
    if (!S_ISREG(info.st_mode))
        return notregular(direction::reading);
    filesize = std::size_t(info.st_size);
    text.resize(std::min<std::size_t>(filesize, limit));
    const ssize_t got = ::pread(fd.get(), text.data(), text.size(), 0);
    if (got < 0)
        return failure(errno, direction::reading, name);
    text.resize(std::size_t(got));
    return {};
}

bool removefile(const QString& file) {
    return ::unlink(pathbytes(file).constData()) == 0 || errno == ENOENT;
}

} // namespace handling
