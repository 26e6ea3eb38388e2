/*
 * Turns the text of a value into the number the game gets from it, and numbers back into text.
 * readerof tells which kind of reading a column gets; the readers take the longest prefix that
 * fits, from the first character on, without skipping blanks. readnumber and readhex also report
 * how much they took, so a caller can tell trailing characters from a full match. The functions
 * share no state and can be called in any order.
 */
#include "handling/gamevalues.h"

#include "handling/columns.h"
#include "handling/handlingdata.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace handling {

namespace {

bool isdecimal(char c) {
    return c >= '0' && c <= '9';
}

int hexdigit(char c) {
    if (isdecimal(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

// Any column not named here, even one out of range, counts as a number.
gamereader readerof(int column) {
    switch (column) {
    case col::submerged:
    case col::gears:
    case col::abs:
    case col::value:
    case col::frontlights:
    case col::rearlights:
        return gamereader::integer;
    case col::drive:
    case col::engine:
        return gamereader::letter;
    case col::flags:
        return gamereader::hex;
    default:
        return gamereader::number;
    }
}

// Gathers the digits as a whole mantissa and a power of ten: "12.5e1x" gives 125 and -1, the
// exponent lifts that to 0, and the result is 125 with length 6. Text without a digit, such as "-"
// or ".", returns an empty result.
gamenumber readnumber(std::string_view text) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* at = begin;
    const bool negative = at < end && *at == '-';
    if (at < end && (*at == '+' || *at == '-'))
        ++at;
    const char* const digitsbegin = at;
    std::uint64_t mantissa = 0;
    int scale = 0, digits = 0;
    bool exact = true;
    const auto take = [&](char c, bool fraction) {
        ++digits;
        // The bound leaves room for one more digit, so the mantissa can't overflow. A digit
        // dropped before the point still raises the scale; one dropped after it changes nothing
        // but exact.
        if (mantissa <= (std::numeric_limits<std::uint64_t>::max() - 9) / 10) {
            mantissa = mantissa * 10 + static_cast<unsigned>(c - '0');
            if (fraction)
                --scale;
        } else {
            exact = false; // the digit falls away
            if (!fraction)
                ++scale;
        }
    };
    for (; at < end && isdecimal(*at); ++at)
        take(*at, false);
    if (at < end && *at == '.')
        for (++at; at < end && isdecimal(*at); ++at)
            take(*at, true);
    if (digits == 0)
        return {};
    // An exponent counts only with a digit in it: "1e" is read as 1.
    if (at < end && (*at == 'e' || *at == 'E')) {
        // A cursor of its own, so that at stays before the 'e' if no digit follows.
        const char* e = at + 1;
        const bool down = e < end && *e == '-';
        if (e < end && (*e == '+' || *e == '-'))
            ++e;
        if (e < end && isdecimal(*e)) {
            int exponent = 0;
            // The cap keeps a long exponent from overflowing int and is still far beyond the range
            // of a double.
            for (; e < end && isdecimal(*e); ++e)
                exponent = std::min(exponent * 10 + (*e - '0'), 100000);
            scale += down ? -exponent : exponent;
            at = e;
        }
    }
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double value;
    // Exact in both parts, so one rounding gives the nearest double, as the runtime does.
    if (exact && mantissa <= (std::uint64_t(1) << 53) && scale >= -22 && scale <= 22) {
        const auto m = static_cast<double>(mantissa);
        // Negative scales divide because 0.1 has no exact double while 10 has: "0.3" is computed
        // as 3 / 10.
        value = scale >= 0 ? m * powers[scale] : m / powers[-scale];
    } else {
        // Starts behind the sign, as from_chars takes no '+'; the sign is put on at the end. Out
        // of range it leaves value unset, so "1e999" becomes infinity and "1e-999" 0 here.
        const auto parsed = std::from_chars(digitsbegin, at, value);
        if (parsed.ec == std::errc::result_out_of_range)
            value = scale > 0 ? HUGE_VAL : 0.0;
        else if (parsed.ec != std::errc() || parsed.ptr != at)
            value = static_cast<double>(mantissa) * std::pow(10.0, scale);
    }
    return {static_cast<std::size_t>(at - begin), negative ? -value : value};
}

// Unsigned arithmetic makes large input wrap instead of overflowing a signed type: "4294967297"
// gives 1. Text without digits gives 0.
std::int32_t readinteger(std::string_view text) {
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    std::uint32_t value = 0;
    for (; at < text.size() && isdecimal(text[at]); ++at)
        value = value * 10 + static_cast<std::uint32_t>(text[at] - '0');
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

// Reads the same digits as readinteger without the wrap, so "4294967297" stays whole and a
// difference between the two shows that the value did not fit.
long long integerdigits(std::string_view text) {
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    long long value = 0;
    // Below 2^58 another digit still fits. From there on a further digit sets 2^62, which is above
    // the bound itself and so stays put however many follow.
    for (; at < text.size() && isdecimal(text[at]); ++at)
        value = value >= 1LL << 58 ? 1LL << 62 : value * 10 + (text[at] - '0');
    return negative ? -value : value;
}

// Keeps the low 32 bits: "123456789" gives 0x23456789 and is not whole, having nine significant
// digits.
gamehex readhex(std::string_view text) {
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    // The prefix is skipped only with a hex digit behind it; "0x" alone is read as 0 with length
    // 1.
    if (at + 2 < text.size() && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
        hexdigit(text[at + 2]) >= 0)
        at += 2;
    std::uint32_t value = 0;
    int digits = 0, significant = 0;
    for (int d; at < text.size() && (d = hexdigit(text[at])) >= 0; ++at) {
        ++digits;
        // Counting starts at the first digit other than 0, so leading zeros don't make a value too
        // long.
        significant += significant > 0 || d != 0;
        value = value << 4 | static_cast<std::uint32_t>(d);
    }
    gamehex read;
    read.number = digits > 0;
    read.value = negative ? 0u - value : value;
    read.length = read.number ? at : 0;
    // The last test catches a sign that changes the value: "-1" becomes 0xFFFFFFFF, which is not
    // 1, while "-0" passes.
    read.whole = read.number && at == text.size() && significant <= 8 && read.value == value;
    return read;
}

// Eight characters hold any 32-bit value. to_chars writes lower case without prefix or NUL, so 31
// comes as "1f" and leaves as "1F".
std::string hextext(std::uint32_t value) {
    char out[8];
    const auto written = std::to_chars(out, out + sizeof out, value, 16);
    std::string text(out, written.ptr);
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'a' ? c - 32 : c; });
    return text;
}

std::string numbertext(double value) {
    if (value == 0) // "-0" too, which the game holds as 0
        return "0";
    char out[32];
    // Without a precision to_chars writes the shortest text that reads back as the same double, at
    // most 24 characters.
    return std::string(out, std::to_chars(out, out + sizeof out, value).ptr);
}

} // namespace handling
