#pragma once

// Reading and writing whole files: the limits a file is held to and the result of a read or a
// write with its cause, which the editor words. Included by the reader, the writer, the editor
// and tests.

#include "handling/bytebuffer.h"

#include <QFileDevice>
#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace handling {

// Far above any real handling file (the game's own has 254 lines), and low enough that a file
// within them fits in memory: a larger one is refused before rows are made for it.
constexpr std::size_t maxfilesize = std::size_t(256) << 20;
constexpr std::size_t maxlines = 10'000'000;
constexpr std::size_t maxvehiclelines = 1'000'000;
constexpr std::size_t maxlinesize = std::size_t(16) << 20;

// Why a read or a write failed, as the user is told it.
enum class filecause {
    none,
    denied,      // the file is read- or write-protected, as the direction has it
    diskfull,    // no room or quota left
    isfolder,    // the path is a folder
    nofolder,    // the folder does not exist, or a file stands in its place
    nofile,      // the folder exists, the file does not
    noname,      // an empty path
    notregular,  // a FIFO, a device, a socket
    toolarge,    // over maxfilesize, maxlines, maxvehiclelines or maxlinesize
    outofmemory, // the system's or our own allocation failed
    system,      // any other system error: errorstring names it
};

// How a read or a write of a file went: the system's error and the cause for the user.
struct fileresult {
    bool ok = true;
    QFileDevice::FileError error = QFileDevice::NoError;
    QString errorstring; // the system's text, or a short one of ours where it gave none
    filecause cause = filecause::none;
};

// The failures that are no system error.
fileresult toolarge();
fileresult outofmemory(QFileDevice::FileError error);

// Reads the regular file at path (a link to one is fine) into bytes, with capacity for room
// bytes more. Anything else (a FIFO, a device, a socket, a folder) is refused at once without
// blocking, and so is a file over maxfilesize. May throw std::bad_alloc.
fileresult readfilebytes(const QString& path, bytebuffer& bytes, std::size_t room = 0);

// Writes bytes as the whole new content of the file at path. An existing file is replaced
// atomically by a new one that has its owner, group, permissions, ACLs and extended
// attributes; where the replace cannot keep the file so (hard links, a folder the user may not
// write, an owner the user cannot give), it is written in place. Both ways end with the data
// and, after a rename, the folder synced; a failed sync is a failed write.
fileresult writefilebytes(const QString& path, std::string_view bytes);

} // namespace handling
