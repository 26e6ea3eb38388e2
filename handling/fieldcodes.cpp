/*
 * Converts the text of coded cells to values and back: flags to and from hex digits, short codes
 * to and from their German wording, and ABS to and from a yes or no. Two kinds of reading stand
 * side by side. hextoflags and absstate take strict forms and return nothing for the rest, while
 * readflags and absread hand the text to the number readers of gamevalues.h. The tables are
 * constant and the functions keep no state, so calls may come in any order.
 */
#include "handling/fieldcodes.h"

#include "handling/gamevalues.h"

namespace handling {

namespace {

// Seven digits of four bits each cover exactly the 28 flags of flagtable.
constexpr int maxdigits = 7;

int digitvalue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1; // lower case letters are no digits
}

constexpr codepair drivepairs[] = {{"F", "Vorne"}, {"R", "Hinten"}, {"4", "Allrad"}};
constexpr codepair enginepairs[] = {{"P", "Benzin"}, {"D", "Diesel"}, {"E", "Elektro"}};
constexpr codepair lightpairs[] = {
    {"0", "breit/flach"}, {"1", "schmal/flach"}, {"2", "breit/hoch"}, {"3", "schmal/hoch"}};

} // namespace

// The counts are written by hand: a pair added to an array is not found until its count grows, and
// a count above the array's size reads past its end.
const codetable drivecodes = {drivepairs, 3};
const codetable enginecodes = {enginepairs, 3};
const codetable lightcodes = {lightpairs, 4};

// The position gives the meaning: IS_BIKE at index 16 is bit 16, hex 10000. Moving an entry would
// put its caption on another bit.
const flaginfo flagtable[flagcount] = {
    {"1G_BOOST", ""},
    {"2G_BOOST", ""},
    {"REV_BONNET", ""},
    {"HANGING_BOOT", ""},
    {"NO_DOORS", "Keine Türen"},
    {"IS_VAN", "Hintere Sitze sind 90° gedreht"},
    {"IS_BUS", "Man steigt wie in den Coach ein"},
    {"IS_LOW", "Sitzposition ist tiefer"},
    {"DBL_EXHAUST", "doppelter Auspuff"},
    {"TAILGATE_BOOT", ""},
    {"NOSWING_BOOT", ""},
    {"NP_STABILISER", ""},
    {"NEUTRALHANDLING", ""},
    {"HAS_NO_ROOF", "lässt die Prostituierten schneller arbeiten"},
    {"IS_BIG", ""},
    {"HALOGEN_LIGHTS", ""},
    {"IS_BIKE", "ist ein Zweirad"},
    {"IS_HELI", "ist ein Helikopter"},
    {"IS_PLANE", "ist ein Flugzeug"},
    {"IS_BOAT", "ist ein Wasserfahrzeug"},
    {"NO_EXHAUST", "hat keinen Auspuff"},
    {"REARWHEEL_1ST", ""},
    {"HANDBRAKE_TYRE", ""},
    {"SIT_IN_BOAT", ""},
    {"FAT_REARW", "hat größere Hinterräder"},
    {"NARROW_FRONTW", "hat schmale Vorderräder"},
    {"GOOD_INSAND", ""},
    {"NO DESCRIPTION", ""},
};

// Leading zeros count towards the length, so "00000001" is refused although its value would fit.
std::optional<flagset> hextoflags(std::string_view text) {
    if (text.size() > maxdigits)
        return std::nullopt;
    // Every digit is checked before any flag is set, so a refused text yields no flags at all.
    flagset flags = 0;
    for (char c : text) {
        const int v = digitvalue(c);
        if (v < 0)
            return std::nullopt;
        // Each digit moves the earlier ones up four bits: "1A" gives 1, then 16 + 10 = 26.
        flags = (flags << 4) | static_cast<flagset>(v);
    }
    return flags;
}

std::optional<flagset> readflags(std::string_view text) {
    const gamehex read = readhex(text);
    if (!read.number)
        return std::nullopt;
    return read.value;
}

// Fills seven digits from the right, then cuts the leading zeros: 0x8002 becomes "0008002", then
// "8002". Bits above the lowest 28 are not written.
std::string flagstohex(flagset flags) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text(maxdigits, '0');
    for (int p = maxdigits - 1; p >= 0; --p) {
        text[p] = digits[flags & 0xF];
        flags >>= 4;
    }
    const std::size_t first = text.find_first_not_of('0');
    return first == std::string::npos ? "0" : text.substr(first);
}

// The match is exact, case included. The view returned points at a string literal, so it stays
// valid for the whole run.
std::optional<std::string_view> codetext(const codetable& table, std::string_view code) {
    for (int i = 0; i < table.count; ++i)
        if (code == table.pairs[i].code)
            return std::string_view(table.pairs[i].text);
    return std::nullopt;
}

std::optional<std::string_view> textcode(const codetable& table, std::string_view text) {
    for (int i = 0; i < table.count; ++i)
        if (text == table.pairs[i].text)
            return std::string_view(table.pairs[i].code);
    return std::nullopt;
}

bool absread(std::string_view text) {
    return readinteger(text) != 0;
}

std::optional<bool> absstate(std::string_view text) {
    // Accepted: an optional sign, one or more digits, optionally a point and one or more digits
    // ("01", "1.0", "+0"). Anything else, the empty text included, leaves the box as it is.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // i is 1 here only when a sign was taken, so text[0] is not read from an empty text.
    const bool negative = i == 1 && text[0] == '-';
    const std::size_t intbegin = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    const std::string_view whole = text.substr(intbegin, i - intbegin);
    if (whole.empty())
        return std::nullopt;
    std::string_view fraction;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracbegin = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        fraction = text.substr(fracbegin, i - fracbegin);
        if (fraction.empty())
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    // "1.0" passes, but "1.5" is neither 0 nor 1.
    if (fraction.find_first_not_of('0') != std::string_view::npos)
        return std::nullopt;
    const std::size_t nonzero = whole.find_first_not_of('0');
    if (nonzero == std::string_view::npos)
        return false; // the value 0, whatever its sign
    // "01" is cut to "1" and counts as checked; "-1" and "10" fall through to nothing.
    if (!negative && whole.substr(nonzero) == "1")
        return true;
    return std::nullopt;
}

std::string_view abscode(bool checked) {
    return checked ? "1" : "0";
}

} // namespace handling
