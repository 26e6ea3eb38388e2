#include "handling/fileio.h"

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
#include <cstdlib>
#include <cstring>
#include <vector>

namespace handling {

namespace {

enum class direction { reading, writing };

// What the user is told; the folder is looked at only to tell a missing file from a missing
// folder.
filecause causeof(int error, direction way, const QByteArray& name) {
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
        return filecause::denied;
    case ENOSPC:
    case EDQUOT:
        return filecause::diskfull;
    case EISDIR:
        return filecause::isfolder;
    case ENOTDIR:
        return filecause::nofolder;
    case ENOENT: {
        if (name.isEmpty())
            return filecause::noname;
        if (way == direction::writing)
            return filecause::nofolder;
        struct stat folder;
        const QByteArray parent = QFile::encodeName(QFileInfo(QFile::decodeName(name)).absolutePath());
        return ::stat(parent.constData(), &folder) == 0 && S_ISDIR(folder.st_mode) ? filecause::nofile
                                                                                   : filecause::nofolder;
    }
    case ENOMEM:
        return filecause::outofmemory;
    default:
        return filecause::system;
    }
}

fileresult failure(int error, direction way, const QByteArray& name) {
    fileresult result;
    result.ok = false;
    result.error = way == direction::writing ? QFileDevice::WriteError : QFileDevice::ReadError;
    if (error == EACCES || error == EPERM || error == EROFS)
        result.error = QFileDevice::PermissionsError;
    result.errorstring = QString::fromLocal8Bit(std::strerror(error));
    result.cause = causeof(error, way, name);
    return result;
}

fileresult notregular(direction way) {
    fileresult result;
    result.ok = false;
    result.error = way == direction::writing ? QFileDevice::OpenError : QFileDevice::ReadError;
    result.errorstring = QStringLiteral("not a regular file");
    result.cause = filecause::notregular;
    return result;
}

// Closes on every way out.
class descriptor {
public:
    explicit descriptor(int fd = -1) : fd(fd) {}
    ~descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    int get() const { return fd; }
    void reset(int other) {
        if (fd >= 0)
            ::close(fd);
        fd = other;
    }
    // close() of a file written is where some file systems report a failed write.
    int close() {
        const int result = ::close(fd);
        fd = -1;
        return result;
    }

private:
    int fd;
};

bool writeall(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = ENOSPC;
            return false;
        }
        done += std::size_t(put);
    }
    return true;
}

// Gives the new file at fd what the old one had. False with errno when one of them cannot be
// given, which the atomic replace must not drop silently.
bool copymetadata(int fd, const QByteArray& old, const struct stat& oldstat) {
    struct stat now;
    if (::fstat(fd, &now) != 0)
        return false;
    if ((now.st_uid != oldstat.st_uid || now.st_gid != oldstat.st_gid) &&
        ::fchown(fd, oldstat.st_uid, oldstat.st_gid) != 0)
        return false;
    // After fchown, which clears the set-id bits, and before the ACL, whose mask sets the group bits.
    if (::fchmod(fd, oldstat.st_mode & 07777) != 0)
        return false;
    // Every extended attribute, the POSIX ACLs (system.posix_acl_*) among them.
    ssize_t size = ::listxattr(old.constData(), nullptr, 0);
    if (size < 0)
        return errno == ENOTSUP;
    std::vector<char> names(std::size_t(size) + 1);
    size = ::listxattr(old.constData(), names.data(), names.size());
    if (size < 0)
        return false;
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + size; name += std::strlen(name) + 1) {
        ssize_t length = ::getxattr(old.constData(), name, nullptr, 0);
        if (length < 0)
            return false;
        value.resize(std::size_t(length) + 1);
        length = ::getxattr(old.constData(), name, value.data(), value.size());
        if (length < 0 || ::fsetxattr(fd, name, value.data(), std::size_t(length), 0) != 0)
            return false;
    }
    return true;
}

enum class outcome { done, inplace };

struct attempt {
    outcome how;
    fileresult result;
};

QByteArray temporaryname() {
    return ".quorvel-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// A new file beside the old one, unnamed until it is complete (O_TMPFILE), so a killed save
// leaves nothing behind; then a short temporary name, so a long file name still leaves room,
// and the rename over the old file. Where the file system has no unnamed files, the new file
// has its temporary name from the start.
attempt replaceatomically(const QByteArray& target, std::string_view bytes, const struct stat* old) {
    const auto fail = [&](int error) {
        return attempt{outcome::done, failure(error, direction::writing, target)};
    };
    const auto refusedbyfolder = [&](int error) {
        return old && (error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG);
    };
    const attempt fallback{outcome::inplace, {}};
    const QFileInfo info(QFile::decodeName(target));
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const QByteArray base = QFile::encodeName(info.fileName());
    descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return fail(errno);

    QByteArray temporary; // the new file's name while it has one that is not base
    struct removal {
        int dir;
        const QByteArray& name;
        ~removal() {
            if (!name.isEmpty())
                ::unlinkat(dir, name.constData(), 0);
        }
    } removetemporary{dir.get(), temporary};
    const bool unnamed = ::access("/proc/self/fd", X_OK) == 0;
    descriptor file(unnamed ? ::openat(dir.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1);
    if (file.get() < 0 && (!unnamed || errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        for (int tries = 0; file.get() < 0 && tries < 16; ++tries) {
            const QByteArray name = temporaryname();
            const int named =
                ::openat(dir.get(), name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (named < 0 && errno != EEXIST)
                break;
            if (named >= 0) {
                temporary = name;
                file.reset(named);
            }
        }
    }
    if (file.get() < 0)
        return refusedbyfolder(errno) ? fallback : fail(errno);
    if (old && !copymetadata(file.get(), target, *old))
        return fallback;
    if (!writeall(file.get(), bytes) || ::fsync(file.get()) != 0)
        return fail(errno);

    if (temporary.isEmpty()) {
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(file.get());
        const auto linkas = [&](const QByteArray& name) {
            return ::linkat(AT_FDCWD, proc.constData(), dir.get(), name.constData(), AT_SYMLINK_FOLLOW) == 0;
        };
        // A new file takes its name at once; if another appeared meanwhile, it is replaced.
        if (!old && linkas(base))
            return ::fsync(dir.get()) == 0 ? attempt{outcome::done, {}} : fail(errno);
        if (!old && errno != EEXIST)
            return fail(errno);
        for (int tries = 0; temporary.isEmpty(); ++tries) {
            const QByteArray name = temporaryname();
            if (linkas(name))
                temporary = name;
            else if (errno != EEXIST || tries == 16)
                return refusedbyfolder(errno) ? fallback : fail(errno);
        }
    }
    if (::renameat(dir.get(), temporary.constData(), dir.get(), base.constData()) != 0)
        return fail(errno);
    temporary.clear();
    if (file.close() != 0 || ::fsync(dir.get()) != 0)
        return fail(errno);
    return {outcome::done, {}};
}

// One write of the complete content over the old file. The room is taken first, so a full
// disk is found before any byte of the old file is changed.
fileresult writeinplace(const QByteArray& target, std::string_view bytes) {
    const auto fail = [&](int error) { return failure(error, direction::writing, target); };
    descriptor file(::open(target.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666));
    if (file.get() < 0)
        return fail(errno);
    struct stat now;
    if (::fstat(file.get(), &now) != 0)
        return fail(errno);
    if (!S_ISREG(now.st_mode))
        return notregular(direction::writing);
    if (off_t(bytes.size()) > now.st_size && ::fallocate(file.get(), 0, 0, off_t(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS)
        return fail(errno);
    if (!writeall(file.get(), bytes) || ::ftruncate(file.get(), off_t(bytes.size())) != 0 ||
        ::fsync(file.get()) != 0 || file.close() != 0)
        return fail(errno);
    return {};
}

} // namespace

fileresult toolarge() {
    fileresult result;
    result.ok = false;
    result.error = QFileDevice::ReadError;
    result.errorstring = QStringLiteral("file too large");
    result.cause = filecause::toolarge;
    return result;
}

fileresult outofmemory(QFileDevice::FileError error) {
    fileresult result;
    result.ok = false;
    result.error = error;
    result.errorstring = QString::fromLocal8Bit(std::strerror(ENOMEM));
    result.cause = filecause::outofmemory;
    return result;
}

fileresult readfilebytes(const QString& path, bytebuffer& bytes, std::size_t room) {
    const QByteArray name = QFile::encodeName(path);
    // Looked at before it is opened: opening a device or a socket may do something or fail on
    // its own. O_NONBLOCK, and the second look, are for what takes its place meanwhile: a FIFO
    // must not wait for a writer.
    struct stat info;
    // A folder and whatever else is no regular file are refused.
    const auto refused = [&](int looked) {
        if (looked != 0)
            return failure(errno, direction::reading, name);
        if (S_ISDIR(info.st_mode))
            return failure(EISDIR, direction::reading, name);
        return S_ISREG(info.st_mode) ? fileresult{} : notregular(direction::reading);
    };
    if (fileresult first = refused(::stat(name.constData(), &info)); !first.ok)
        return first;
    descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0)
        return failure(errno, direction::reading, name);
    if (fileresult opened = refused(::fstat(file.get(), &info)); !opened.ok)
        return opened;
    if (std::size_t(info.st_size) > maxfilesize)
        return toolarge();
    // The size is a hint only: reading goes on to the end, and the one byte more lets a file of
    // the expected size end without the buffer growing.
    const std::size_t expected = std::size_t(info.st_size) + 1;
    bytes.clear();
    bytes.reserve(expected + room);
    bytes.resize(expected);
    std::size_t size = 0;
    for (;;) {
        if (size == bytes.size()) {
            if (size > maxfilesize)
                return toolarge();
            bytes.resize(std::min(size * 2, maxfilesize + 1));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failure(errno, direction::reading, name);
        if (got == 0)
            break;
        size += std::size_t(got);
    }
    if (size > maxfilesize)
        return toolarge();
    bytes.resize(size);
    return {};
}

fileresult writefilebytes(const QString& path, std::string_view bytes) {
    QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return failure(ENOENT, direction::writing, target);
    // A symbolic link stays a link: what it points at is written. A dangling one is written
    // through, which creates the file it names.
    struct stat link;
    if (::lstat(target.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        char* real = ::realpath(target.constData(), nullptr);
        if (!real)
            return writeinplace(target, bytes);
        target = real;
        std::free(real);
    }
    struct stat old;
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return failure(errno, direction::writing, target);
    if (exists && S_ISDIR(old.st_mode))
        return failure(EISDIR, direction::writing, target);
    if (exists && !S_ISREG(old.st_mode))
        return notregular(direction::writing);
    // A file the user may not write is not replaced, though the folder would allow it.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return failure(errno, direction::writing, target);
    // A new file would take the place of only one of the old one's names.
    if (!exists || old.st_nlink == 1) {
        attempt tried = replaceatomically(target, bytes, exists ? &old : nullptr);
        if (tried.how == outcome::done)
            return tried.result;
    }
    return writeinplace(target, bytes);
}

} // namespace handling
