#pragma once

// Recovery copies: what a Save of a held file would write, kept in the user's state folder until
// the file holds it. The in-place write makes one before it changes a byte of the file; the
// editor makes them of unsaved edits. One copy per held path, found again by that path.
// Included by the file writer, the editor and tests.

#include "handling/bytebuffer.h"
#include "handling/fileio.h"
#include "handling/filestamp.h"

#include <QDateTime>
#include <QString>

#include <string_view>
#include <vector>

namespace handling {

struct recoverycopy {
    QString path;       // the file the copy belongs to, as the editor holds it (may be empty)
    filestamp stamp;    // that file's stamp when the copy was written
    QDateTime written;  // when the copy was written, in UTC
    QString copyfile;   // where the copy lies
    bytebuffer content; // the copy's file; bytes() is the part a Save would write
    std::size_t start = 0, size = 0;

    std::string_view bytes() const { return content.view().substr(start, size); }
};

// $XDG_STATE_HOME/quorvel, or ~/.local/state/quorvel where that is unset or not absolute.
QString recoveryfolder();
// Where the copy for the held path lies.
QString recoveryfile(const QString& path);

// Writes bytes as the copy for path, with stamp, atomically and synced; the folder is made
// (mode 0700) where it is missing.
fileresult writerecovery(const QString& path, const filestamp& stamp, std::string_view bytes);

// Reads the copy in copyfile. Fails with filecause::system when it is no copy of ours or its
// bytes are not all there; with headeronly, only path, stamp and time are read.
fileresult readrecovery(const QString& copyfile, recoverycopy& copy, bool headeronly = false);

// Removes the copy for path; true when none is left.
bool removerecovery(const QString& path);

// The copies in the folder, headers only, oldest first; broken ones are left out.
std::vector<recoverycopy> recoverycopies();

} // namespace handling
