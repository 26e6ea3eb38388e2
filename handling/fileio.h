#pragma once

// Reading and writing whole files: the limits a file is held to, the result of a read or a
// write with its cause, and the German messages for them. Included by the reader, the writer,
// the editor and tests.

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

// How a read or a write of a file went: the system's error and one German sentence that names
// the cause for the user.
struct fileresult {
    bool ok = true;
    QFileDevice::FileError error = QFileDevice::NoError;
    QString errorstring; // the system's text, for logs and tests
    QString cause;       // empty when ok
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

// "Fehler beim lesen von <path>." and "Fehler beim schreiben von <path>.", then the cause where
// the result has one. The program's only wording of a failed read or write.
QString readmessage(const QString& path, const fileresult& result);
QString writemessage(const QString& path, const fileresult& result);

} // namespace handling
