#pragma once

// The line written for one vehicle row: the line read with the row's edited fields put in, or
// the fixed layout; and the test for a line that layout already covers. Included by the writer
// (save.cpp), the comparison and tests.

#include "handling/handlingdata.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace handling {

// Whether the vehicle line beginning at line's start belongs to a row with this identifier:
// its first 8 characters are the identifier padded with spaces, and the identifier is the
// line's whole first token.
bool linematches(std::string_view line, std::string_view identifier);

// The size of car's line with tail kept behind it (writerowline).
std::size_t rowlinesize(const carrow& car, std::string_view tail);

// Writes car's line at out and returns its end: identifier left-justified in 14, mass
// right-justified in 8, then one space before each of columns 3 to 33, then, where tail is not
// empty, one space and tail. Bytes up to limit may be overwritten.
char* writerowline(const carrow& car, std::string_view tail, char* out, const char* limit);

// The line written for a row in the fixed layout: its tail is what its line had from the 34th
// field on.
std::string rebuiltline(const handlingdata& data, int row);

// What putting a row's values into its line gives: the line unchanged (no field differs), the
// line with its fields put in, or no place for one, so the line is to be rebuilt.
enum class linepatch { same, patched, rebuild };

// Puts car's columns 2 to 33 into line where they differ from its fields, into out: each new
// text stands where the old token stood, every blank and the rest of the line kept; a field the
// line lacks is appended after its last token with one blank. A line with no token to follow, or
// a field to append behind one that stays missing, has no place for it: rebuild.
linepatch patchline(const carrow& car, std::string_view line, std::string& out);

} // namespace handling
