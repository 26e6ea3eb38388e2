#pragma once

// Recovery copies: what a Save of a held file would write, kept in the user's state folder until
// the file holds it. The in-place write makes one before it changes a byte of the file; the
// editor makes them of unsaved edits. One copy per held path and running program (an instance,
// named by its host and process), found again by that path. A running program holds a lock in
// the folder for as long as it runs: its copies are never taken for left ones, and it marks the
// file it holds, so that a second program on it can say so. Included by the file writer, the
// editor and tests.

#include "handling/bytebuffer.h"
#include "handling/fileio.h"
#include "handling/filestamp.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

namespace handling {

struct recoverycopy {
    QString path;       // the file the copy belongs to, as the editor holds it (may be empty)
    filestamp stamp;    // that file's stamp when the copy was written
    QDateTime written;  // when the copy was written, in UTC
    QString copyfile;   // where the copy lies
    QString instance;   // the program that wrote it, empty for copies from before instances
    bytebuffer content; // the copy's file; bytes() is the part a Save would write
    std::size_t start = 0, size = 0;

    std::string_view bytes() const { return content.view().substr(start, size); }
};

// $XDG_STATE_HOME/quorvel, or ~/.local/state/quorvel where that is unset or not absolute.
QString recoveryfolder();
// This program among those that keep copies: "pid@host".
QString thisinstance();
// This program ends well: its lock goes, and copies it leaves are left ones.
void releaseinstance();
// Whether the program named instance runs: this one, or one that holds its lock.
bool instanceruns(const QString& instance);
// Where this program's copy for the held path lies.
QString recoveryfile(const QString& path);
// Where the copies for path lie, of whichever program wrote them.
QStringList recoveryfiles(const QString& path);

// Writes bytes as the copy for path, with stamp, atomically and synced; the folder is made
// (mode 0700) where it is missing.
fileresult writerecovery(const QString& path, const filestamp& stamp, std::string_view bytes);
// The same for size bytes made as they are written (fileio.h); bytes that cannot be made, or
// are not size in all, leave the copy as it was.
fileresult writerecovery(const QString& path, const filestamp& stamp, std::size_t size,
                         const bytemaker& bytes);
// Before a write in place (for reason): the copy of bytes, the held file's new content, that
// must be on disk first. Its result is ok where it was written; else it is what the write in
// place returns: nothing written, the file as it was, the copy named.
fileresult copybeforeinplace(const QString& held, std::string_view bytes, inplacereason reason);

// Reads the copy in copyfile. Fails with filecause::system when it is no copy of ours or its
// bytes are not all there; with headeronly, only path, stamp and time are read.
fileresult readrecovery(const QString& copyfile, recoverycopy& copy, bool headeronly = false);

// Removes this program's copy for path; true when none is left.
bool removerecovery(const QString& path);
// Removes one copy found in the folder.
bool removecopy(const recoverycopy& copy);
// Removes the copies of path left by programs that are gone which hold exactly bytes: what the
// file holds now is no unsaved edit.
void removesettled(const QString& path, std::string_view bytes);

// The copies in the folder, headers only, oldest first; broken ones are left out.
std::vector<recoverycopy> recoverycopies();
// The copies of path that no running program keeps up (this one's own too), headers only,
// newest first.
std::vector<recoverycopy> leftcopies(const QString& path);

// Marks path as the file this program holds, in place of the one marked before (none when
// empty). False when the mark cannot be made.
bool holdpath(const QString& path);
// Whether another running program holds path.
bool heldelsewhere(const QString& path);

} // namespace handling
