#pragma once

// How the game's reader takes a value from its text: C's atof and atoi, a code's first
// character, sscanf("%x"), as the runtime it was built with does them. Included by the check
// and tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace handling {

enum class gamereader { number, integer, letter, hex };
// The one that reads column 2 to 33.
gamereader readerof(int column);

// atof: the longest prefix of text that is a decimal number, and its value; length 0 and value 0
// when there is none. The runtime knows no hexadecimal numbers, "inf" or "nan" there.
struct gamenumber {
    std::size_t length = 0;
    double value = 0;
};
gamenumber readnumber(std::string_view text);

// atoi: a sign and digits, the value wrapping around in 32 bits as the game's runtime lets it:
// 2147483648 reads as -2147483648.
std::int32_t readinteger(std::string_view text);
// The value of atoi's sign and digits before it wraps, held to +-2^62.
long long integerdigits(std::string_view text);

// sscanf("%x"): a sign, "0x", then hex digits shifted into 32 bits, the upper digits falling
// away. number says whether it takes one at all; length, how many characters it takes; whole,
// whether it takes all of text and the value text says.
struct gamehex {
    bool number = false;
    bool whole = false;
    std::uint32_t value = 0;
    std::size_t length = 0;
};
gamehex readhex(std::string_view text);

// The shortest decimal text that reads back as value.
std::string numbertext(double value);
// Upper-case hex digits without leading zeros.
std::string hextext(std::uint32_t value);

} // namespace handling
