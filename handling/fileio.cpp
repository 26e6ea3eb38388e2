#include "handling/fileio.h"
#include "handling/pathname.h"

#include "handling/syscalls.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace handling {

namespace {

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
        const QByteArray parent = pathbytes(QFileInfo(pathtext(name)).absolutePath());
        return ::stat(parent.constData(), &folder) == 0 && S_ISDIR(folder.st_mode) ? filecause::nofile
                                                                                   : filecause::nofolder;
    }
    case ENOMEM:
        return filecause::outofmemory;
    default:
        return filecause::system;
    }
}

} // namespace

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

fileresult outofmemory(QFileDevice::FileError error) {
    fileresult result;
    result.ok = false;
    result.error = error;
    result.errorstring = QString::fromLocal8Bit(std::strerror(ENOMEM));
    result.cause = filecause::outofmemory;
    return result;
}

fileresult readfilebytes(const QString& path, bytebuffer& bytes, std::size_t room, std::size_t limit) {
    const QByteArray name = pathbytes(path);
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
    if (std::size_t(info.st_size) > limit)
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
            if (size > limit)
                return toolarge();
            bytes.resize(std::min(size * 2, limit + 1));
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
    if (size > limit)
        return toolarge();
    bytes.resize(size);
    return {};
}

} // namespace handling
