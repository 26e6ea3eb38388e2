// Any text either yields flags that print back as its canonical form, or is refused whole.
#include "handling/fieldcodes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzzflags: %s\n", what);
        std::abort();
    }
}

bool ishexdigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool valid = size <= 7;
    for (char c : text)
        valid = valid && ishexdigit(c);

    const std::optional<handling::flagset> flags = handling::hextoflags(text);
    require(flags.has_value() == valid, valid ? "a valid text was refused" : "an invalid text was accepted");
    if (flags) {
        const std::size_t first = text.find_first_not_of('0');
        const std::string canonical = first == std::string::npos ? "0" : text.substr(first);
        require(handling::flagstohex(*flags) == canonical, "flagstohex is not the canonical form");
        require(*flags < (1u << handling::flagcount), "a flag above 28 is set");
    }

    // The first four bytes as a flag set: printing and reading it back must give it again.
    if (size >= 4) {
        handling::flagset set = 0;
        std::memcpy(&set, data, sizeof set);
        set &= (1u << handling::flagcount) - 1;
        const std::string hex = handling::flagstohex(set);
        require(!hex.empty() && hex.size() <= 7, "flagstohex gave a text of the wrong length");
        require(hex == "0" || hex.front() != '0', "flagstohex kept a leading zero");
        require(handling::hextoflags(hex) == set, "hextoflags does not read flagstohex back");
    }
    return 0;
}
