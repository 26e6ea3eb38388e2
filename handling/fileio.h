#pragma once

// Reading and writing whole files: the limits a file is held to and the result of a read or a
// write with its cause, which the editor words. Included by the reader, the writer, the editor
// and tests.

#include "handling/bytebuffer.h"

#include <QFileDevice>
#include <QString>

#include <cstddef>
#include <functional>
#include <initializer_list>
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
    inuse,       // another program holds the file open and shares it not for this
    noname,      // an empty path
    notregular,  // a FIFO, a device, a socket
    toolarge,    // over maxfilesize, maxlines, maxvehiclelines or maxlinesize
    outofmemory, // the system's or our own allocation failed
    utf16,       // read: the file is UTF-16 text (a byte order mark, or NUL in every other byte)
    utf32,       // read: the file is UTF-32 text
    norecovery,  // write: the recovery copy an in-place write needs first could not be written
    system,      // any other system error: errorstring names it
};

// Why a write went over the file's own bytes instead of replacing it.
enum class inplacereason {
    none,      // replaced, or a new file
    hardlinks, // the file has more names than the one written
    folder,    // the folder refuses new files (EACCES, EPERM)
    owner,     // its owner or group cannot be given to a new file
    attribute, // one of its extended attributes (an ACL among them) cannot be given to a new file
};

// What a write that failed left of the file.
enum class fileafter {
    old,         // the file as it was
    unconfirmed, // the new bytes are in place, but the last sync or close failed
    damaged,     // written in place part-way; recoverycopy holds the complete new bytes
};

// How a read or a write of a file went: the system's error and the cause for the user.
struct fileresult {
    bool ok = true;
    QFileDevice::FileError error = QFileDevice::NoError;
    QString errorstring; // the system's text, or a short one of ours where it gave none
    filecause cause = filecause::none;
    // Only for writes.
    fileafter after = fileafter::old; // for a failed write
    inplacereason inplace = inplacereason::none;
    QString recoverycopy; // the copy of the new bytes kept while the file is damaged
    QString leftover;     // a temporary file of the write that could not be removed
};

// The failures that are no system error.
fileresult toolarge();
fileresult outofmemory(QFileDevice::FileError error);
// An in-place write's result after the atomic replace it stands in for: one that failed before
// its first byte was no in-place write, and a file the replace left over is still named.
fileresult afterinplace(fileresult result, const QString& leftover);

// Reads the regular file at path (a link to one is fine) into bytes, with capacity for room
// bytes more. Anything else (a FIFO, a device, a socket, a folder) is refused at once without
// blocking, and so is a file over limit bytes. May throw std::bad_alloc.
fileresult readfilebytes(const QString& path, bytebuffer& bytes, std::size_t room = 0,
                         std::size_t limit = maxfilesize);

// Writes bytes as the whole new content of the file at path. An existing file is replaced
// atomically by a new one that has its owner, group, permissions, ACLs and extended
// attributes. Only where the replace cannot keep the file so (inplacereason) is it written in
// place, after a complete recovery copy of the new bytes (recovery.h), which goes once the file
// is whole; any other failure fails the write and leaves the old file. Both ways end with the
// data and, after a rename, the folder synced: a failed last sync or close says
// fileafter::unconfirmed.
fileresult writefilebytes(const QString& path, std::string_view bytes);

// Writes pieces, one after the other, as a new file at path with the given mode, replacing one
// there atomically and syncing it and its folder: for the program's own files, which keep no
// owner or attributes of an old one.
fileresult writeownfile(const QString& path, std::initializer_list<std::string_view> pieces, int mode);

// A file's bytes made as they are written, so that they need not all be in memory: it gives
// each piece in order to put, which says false once a write failed, and returns false when it
// cannot make them; then nothing is written and the write fails as cancelled.
using bytemaker = std::function<bool(const std::function<bool(std::string_view)>& put)>;
fileresult writeownfile(const QString& path, const bytemaker& make, int mode);
// The maker of bytes already in memory, given as they lie.
bytemaker inorder(std::initializer_list<std::string_view> pieces);

} // namespace handling
