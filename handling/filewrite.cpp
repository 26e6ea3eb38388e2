#include "handling/fileio.h"
#include "handling/pathname.h"

#include "handling/filestamp.h"
#include "handling/recovery.h"
#include "handling/syscalls.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace handling {

namespace {

using pieces = std::initializer_list<std::string_view>;

// Writes part at done, which counts the bytes written, also when it fails.
bool writepart(int fd, std::string_view part, std::size_t& done) {
    std::size_t at = 0;
    while (at < part.size()) {
        const ssize_t put = ::pwrite(fd, part.data() + at, part.size() - at, off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        at += std::size_t(put);
        done += std::size_t(put);
    }
    return true;
}

// Writes the pieces one after the other from the file's start; done counts the bytes written,
// also when it fails.
bool writeall(int fd, pieces parts, std::size_t& done) {
    done = 0;
    for (std::string_view part : parts)
        if (!writepart(fd, part, done))
            return false;
    return true;
}

// The same for bytes made as they are written; a maker that cannot make them fails it.
bool writeall(int fd, const bytemaker& make, std::size_t& done) {
    done = 0;
    int error = 0;
    const bool made = make([&](std::string_view part) {
        if (error == 0 && !writepart(fd, part, done))
            error = errno;
        return error == 0;
    });
    if (error == 0 && made)
        return true;
    errno = error != 0 ? error : ECANCELED;
    return false;
}

// A new file may not be given what the old one had: the in-place write keeps it instead. Any
// other error is a fault of its own and fails the save.
bool cannotgive(int error) {
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP;
}

// Gives the new file at fd what the old one had. Returns 0, or the errno of the call that
// failed, with reason set where the in-place write is the answer.
int copymetadata(int fd, const QByteArray& old, const struct stat& oldstat, inplacereason& reason) {
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return errno;
    if ((now.st_uid != oldstat.st_uid || now.st_gid != oldstat.st_gid) &&
        ::fchown(fd, oldstat.st_uid, oldstat.st_gid) != 0) {
        const int error = errno;
        if (cannotgive(error))
            reason = inplacereason::owner;
        return error;
    }
    // After fchown, which clears the set-id bits, and before the ACL, whose mask sets the group bits.
    if (::fchmod(fd, oldstat.st_mode & 07777) != 0)
        return errno;
    // Every extended attribute, the POSIX ACLs (system.posix_acl_*) among them.
    ssize_t size = ::listxattr(old.constData(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP ? 0 : errno;
    std::vector<char> names(std::size_t(size) + 1);
    size = ::listxattr(old.constData(), names.data(), names.size());
    if (size < 0)
        return errno;
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
        ssize_t length = ::getxattr(old.constData(), name, nullptr, 0);
        if (length >= 0) {
            value.resize(std::size_t(length) + 1);
            length = ::getxattr(old.constData(), name, value.data(), value.size());
        }
        if (length < 0)
            return errno;
        if (::fsetxattr(fd, name, value.data(), std::size_t(length), 0) != 0) {
            const int error = errno;
            if (cannotgive(error))
                reason = inplacereason::attribute;
            return error;
        }
    }
    return 0;
}

// done: the replace ended, with result; otherwise it cannot keep the file, for reason.
struct attempt {
    bool done = true;
    inplacereason reason = inplacereason::none;
    fileresult result;
};

QByteArray temporaryname() {
    return ".quorvel-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

fileresult unconfirmed(int error, const QByteArray& target) {
    fileresult result = failure(error, direction::writing, target);
    result.after = fileafter::unconfirmed;
    return result;
}

// A new file beside the old one, unnamed until it is complete (O_TMPFILE), so a killed save
// leaves nothing behind; then a short temporary name, so a long file name still leaves room,
// and the rename over the old file. Where the file system has no unnamed files, the new file
// has its temporary name from the start. A temporary name that cannot be removed again is
// named in the result.
attempt replaceatomically(const QByteArray& target, const bytemaker& parts, const struct stat* old,
                          int mode) {
    const auto fail = [&](int error) {
        return attempt{true, inplacereason::none, failure(error, direction::writing, target)};
    };
    // A folder that refuses new files beside an existing one still lets it be written in place.
    const auto refused = [&](int error) {
        return old && (error == EACCES || error == EPERM) ? attempt{false, inplacereason::folder, {}}
                                                          : fail(error);
    };
    const QFileInfo info(pathtext(target));
    const QByteArray folder = pathbytes(info.absolutePath());
    const QByteArray base = pathbytes(info.fileName());
    descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return refused(errno);

    QByteArray temporary; // the new file's name while it has one that is not base
    const auto replace = [&]() -> attempt {
        const bool unnamed = ::access("/proc/self/fd", X_OK) == 0;
        descriptor file(unnamed ? ::openat(dir.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode) : -1);
        if (file.get() < 0 && (!unnamed || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            for (int tries = 0; file.get() < 0 && tries < 16; ++tries) {
                const QByteArray name = temporaryname();
                const int named =
                    ::openat(dir.get(), name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode);
                if (named < 0 && errno != EEXIST)
                    break;
                if (named >= 0) {
                    temporary = name;
                    file.reset(named);
                }
            }
        }
        if (file.get() < 0)
            return refused(errno);
        if (old) {
            inplacereason reason = inplacereason::none;
            if (const int error = copymetadata(file.get(), target, *old, reason); error != 0)
                return reason != inplacereason::none ? attempt{false, reason, {}} : fail(error);
        }
        std::size_t done = 0;
        if (!writeall(file.get(), parts, done) || ::fsync(file.get()) != 0)
            return fail(errno);

        if (temporary.isEmpty()) {
            const QByteArray proc = "/proc/self/fd/" + QByteArray::number(file.get());
            const auto linkas = [&](const QByteArray& name) {
                return ::linkat(AT_FDCWD, proc.constData(), dir.get(), name.constData(), AT_SYMLINK_FOLLOW) ==
                       0;
            };
            // A new file takes its name at once; if another appeared meanwhile, it is replaced.
            if (!old && linkas(base)) {
                if (file.close() != 0 || ::fsync(dir.get()) != 0)
                    return {true, inplacereason::none, unconfirmed(errno, target)};
                return {};
            }
            if (!old && errno != EEXIST)
                return fail(errno);
            for (int tries = 0; temporary.isEmpty(); ++tries) {
                const QByteArray name = temporaryname();
                if (linkas(name))
                    temporary = name;
                else if (errno != EEXIST || tries == 16)
                    return refused(errno);
            }
        }
        if (::renameat(dir.get(), temporary.constData(), dir.get(), base.constData()) != 0)
            return fail(errno);
        temporary.clear();
        // The new file is in place from here on: a failure now is no failed write.
        if (file.close() != 0 || ::fsync(dir.get()) != 0)
            return {true, inplacereason::none, unconfirmed(errno, target)};
        return {};
    };
    attempt tried = replace();
    if (!temporary.isEmpty() && ::unlinkat(dir.get(), temporary.constData(), 0) != 0 && errno != ENOENT)
        tried.result.leftover = pathtext(folder + '/' + temporary);
    return tried;
}

// The complete content over the old file's bytes, after a recovery copy of it: the file is
// never longer than the bytes written into it (write, then truncate, then sync), so a kill
// leaves it old, new, or damaged beside a complete copy.
fileresult writeinplace(const QString& held, const QByteArray& target, std::string_view bytes,
                        inplacereason reason) {
    const auto fail = [&](int error) {
        fileresult result = failure(error, direction::writing, target);
        result.inplace = reason;
        return result;
    };
    descriptor file(::open(target.constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return fail(errno);
    struct stat now;
    if (::fstat(file.get(), &now) != 0)
        return fail(errno);
    if (!S_ISREG(now.st_mode))
        return notregular(direction::writing);
    // The room is taken first, without the file growing, so a full disk is found before a byte
    // of it changes.
    if (off_t(bytes.size()) > now.st_size &&
        ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return fail(errno);
    if (const fileresult copied = copybeforeinplace(held, bytes, reason); !copied.ok)
        return copied;
    const auto damaged = [&](int error, fileafter after) {
        fileresult result = fail(error);
        result.after = after;
        result.recoverycopy = recoveryfile(held);
        return result;
    };
    std::size_t done = 0;
    // The copy stays after any failure: it may be the only place the edits are kept on disk.
    if (!writeall(file.get(), {bytes}, done))
        return done != 0 ? damaged(errno, fileafter::damaged) : fail(errno);
    // Without the truncate, a shorter content leaves old bytes behind it.
    if (::ftruncate(file.get(), off_t(bytes.size())) != 0)
        return damaged(errno,
                       off_t(bytes.size()) < now.st_size ? fileafter::damaged : fileafter::unconfirmed);
    // The copy stays while the bytes are not known to be on the disk.
    if (::fsync(file.get()) != 0 || file.close() != 0)
        return damaged(errno, fileafter::unconfirmed);
    removerecovery(held);
    removesettled(held, bytes);
    fileresult result;
    result.inplace = reason;
    return result;
}

// What path names after its symbolic links; a dangling one names the file it would create.
bool resolvelinks(QByteArray& target) {
    for (int depth = 0; depth < 40; ++depth) {
        struct stat link;
        if (::lstat(target.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
            return true;
        char buffer[PATH_MAX];
        const ssize_t length = ::readlink(target.constData(), buffer, sizeof buffer);
        if (length < 0 || std::size_t(length) == sizeof buffer)
            return false;
        const QByteArray next(buffer, length);
        target =
            next.startsWith('/') ? next : pathbytes(QFileInfo(pathtext(target)).absolutePath()) + '/' + next;
    }
    errno = ELOOP;
    return false;
}

} // namespace

fileresult writefilebytes(const QString& path, std::string_view bytes) {
    QByteArray target = pathbytes(path);
    if (target.isEmpty())
        return failure(ENOENT, direction::writing, target);
    // A symbolic link stays a link: what it points at is written.
    if (!resolvelinks(target))
        return failure(errno, direction::writing, target);
    struct stat old;
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return failure(errno, direction::writing, target);
    if (!exists)
        return replaceatomically(target, inorder({bytes}), nullptr, 0666).result;
    if (S_ISDIR(old.st_mode))
        return failure(EISDIR, direction::writing, target);
    if (!S_ISREG(old.st_mode))
        return notregular(direction::writing);
    // A file the user may not write is not replaced, though the folder would allow it.
    if (::access(target.constData(), W_OK) != 0)
        return failure(errno, direction::writing, target);
    // A new file would take the place of only one of the old one's names.
    inplacereason reason = inplacereason::hardlinks;
    QString leftover;
    if (old.st_nlink == 1) {
        attempt tried = replaceatomically(target, inorder({bytes}), &old, 0666);
        if (tried.done)
            return tried.result;
        reason = tried.reason;
        leftover = tried.result.leftover;
    }
    return afterinplace(writeinplace(path, target, bytes, reason), leftover);
}

fileresult writeownfile(const QString& path, std::initializer_list<std::string_view> parts, int mode) {
    return replaceatomically(pathbytes(path), inorder(parts), nullptr, mode).result;
}

fileresult writeownfile(const QString& path, const bytemaker& make, int mode) {
    return replaceatomically(pathbytes(path), make, nullptr, mode).result;
}

} // namespace handling
