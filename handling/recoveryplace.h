#pragma once

// What the recovery copies need of the system beside fileio.h: their folder, a look at a copy's
// first bytes and its removal. One implementation per system. Included by recovery.cpp only.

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

} // namespace handling
