#pragma once

// What the recovery copies need of the system beside fileio.h: their folder, a look at a copy's
// first bytes, its removal, the marks of held files and the lock that says a program runs. One
// implementation per system. Included by recovery.cpp only.

#include "handling/fileio.h"

#include <QString>

#include <cstddef>
#include <string>

namespace handling {

// Makes the folder and its parents where they are missing, private to the user.
fileresult makeprivatefolder(const QString& folder);

// The first limit bytes of the regular file, and its size, without blocking on anything else.
fileresult readhead(const QString& file, std::string& text, std::size_t& filesize, std::size_t limit);

// Removes the file; true when it is gone.
bool removefile(const QString& file);
// Makes an empty file there, or empties the one there; false when it cannot.
bool makeemptyfile(const QString& file);

// Takes the lock in file (made where missing) for this program, in place of the one it held;
// the system drops it when the program ends, however it ends. False when it cannot be taken.
bool takelock(const QString& file);
// Gives the lock up and removes its file.
void droplock();
// Whether a running program holds the lock in file; a lock no one holds is removed.
bool lockheld(const QString& file);

} // namespace handling
