#pragma once

// The field table, the flags of column 31 and the code tables of the coded columns. Included by
// the editor, tests, benchmarks and fuzz targets.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace handling {

constexpr int flagcount = 28;
using flagset = std::uint32_t; // flag k is bit k - 1

// Flags text to flag set: at most 7 digits "0" to "9", "A" to "F"; the empty text is no flag.
std::optional<flagset> hextoflags(std::string_view text);
// The flags the game reads from a flags text, with sscanf("%x"): "0x8002", "c00b", "+8002" and
// "8002x" as their digits say; nothing when it reads no number ("G1", the empty text), where the
// game keeps the flags it had.
std::optional<flagset> readflags(std::string_view text);
// Canonical flags text: upper case, no leading zeros, "0" for no flag.
std::string flagstohex(flagset flags);

struct flaginfo {
    const char* caption;
    const char* tooltip; // UTF-8, empty when the flag has none
};
// Caption and tooltip of flag k at index k - 1.
extern const flaginfo flagtable[flagcount];

struct codepair {
    const char* code;
    const char* text;
};
struct codetable {
    const codepair* pairs;
    int count;
};
extern const codetable drivecodes;
extern const codetable enginecodes;
extern const codetable lightcodes;

std::optional<std::string_view> codetext(const codetable& table, std::string_view code);
std::optional<std::string_view> textcode(const codetable& table, std::string_view text);

// ABS as the game reads it: !!atoi, so "2", "-1" and "1.5" are on, "x" and "" off.
bool absread(std::string_view text);
// ABS text to check box state where the text is one of 0 and 1's forms ("01", "1.0", "+0"):
// true checked, false unchecked, nothing for any other text.
std::optional<bool> absstate(std::string_view text);
std::string_view abscode(bool checked);

} // namespace handling
