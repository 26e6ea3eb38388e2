#pragma once

// What the file reader, the file writer and the recovery copies share below fileio.h: a file
// descriptor that closes itself and a failed system call as a fileresult. Included by their
// sources only.

#include "handling/fileio.h"

#include <QByteArray>

#include <unistd.h>

namespace handling {

enum class direction { reading, writing };

// The result of a system call that failed with error on the file name, for the user.
fileresult failure(int error, direction way, const QByteArray& name);
// A FIFO, a device or a socket where a regular file was wanted.
fileresult notregular(direction way);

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

} // namespace handling
