/*
 * Finds and prepares the state folder, handles single files by path and uses an advisory flock as
 * the sign that a program runs. takelock keeps the descriptor and path of one lock in two
 * variables, which droplock reads and resets. lockheld tests a lock by trying to take it through a
 * descriptor of its own, and leaves those variables alone.
 */
#include "handling/recoveryplace.h"
#include "handling/pathname.h"
#include "handling/recovery.h"

#include "handling/syscalls.h"

#include <QDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // With limit 4096, a file of 10000 bytes gives 4096 bytes of text and a filesize of 10000; one
    // of 100 bytes gives 100 for both.
    text.resize(std::min<std::size_t>(filesize, limit));
    const ssize_t got = ::pread(fd.get(), text.data(), text.size(), 0);
    if (got < 0)
        return failure(errno, direction::reading, name);
    // The file may have shrunk since fstat, so text keeps only what was read.
    text.resize(std::size_t(got));
    return {};
}

bool removefile(const QString& file) {
    return ::unlink(pathbytes(file).constData()) == 0 || errno == ENOENT;
}

bool makeemptyfile(const QString& file) {
    const descriptor fd(
        ::open(pathbytes(file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    return fd.get() >= 0;
}

namespace {

// The open descriptor is what holds the lock; -1 while none is held.
int lockfd = -1;
QString lockedin; // the lock file held

} // namespace

bool takelock(const QString& file) {
    const int fd = ::open(pathbytes(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // The old lock goes only once the new one is held, so a failure above leaves it in place.
    if (lockfd >= 0)
        ::close(lockfd);
    lockfd = fd;
    lockedin = file;
    return true;
}

// Unlinks before closing: the name goes while the lock still keeps others out.
void droplock() {
    if (lockfd < 0)
        return;
    ::unlink(pathbytes(lockedin).constData());
    ::close(lockfd);
    lockfd = -1;
    lockedin.clear();
}

bool lockheld(const QString& file) {
    const QByteArray name = pathbytes(file);
    descriptor fd(::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (fd.get() < 0)
        return false;
    // flock conflicts between separate opens even within one process, so this program's own lock
    // counts as held too.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    // Ours now: the program is gone, and so goes its lock.
    ::unlink(name.constData());
    return false;
}

} // namespace handling
