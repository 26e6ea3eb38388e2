#include "handling/tokens.h"

// QUORVEL_PLAIN_SPLITTER builds the portable splitter on SSE2 machines too, so CI tests it.
#if defined(__SSE2__) && !defined(QUORVEL_PLAIN_SPLITTER)
#define QUORVEL_SSE2_SPLITTER 1
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace handling {

namespace {

// Bit j says whether byte j of the 64 from p is a blank; bytes from n on count as blanks. When
// fewer than 64 bytes may be read from p, the window is copied first.
std::uint64_t blankmask(const char* p, std::size_t n, std::size_t readable) {
    char tail[64];
    if (n < 64 && readable < 64) {
        std::memset(tail, ' ', sizeof tail);
        std::memcpy(tail, p, n);
        p = tail;
    }
    std::uint64_t mask = 0;
#ifdef QUORVEL_SSE2_SPLITTER
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    for (int k = 0; k < 4; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const __m128i blanks = _mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, tab));
        mask |= std::uint64_t(unsigned(_mm_movemask_epi8(blanks))) << (16 * k);
    }
#else
    for (int j = 0; j < 64; ++j)
        mask |= std::uint64_t(isblank(p[j])) << j;
#endif
    if (n < 64)
        mask |= ~std::uint64_t(0) << n;
    return mask;
}

} // namespace

linetokens findtokens(std::string_view line, std::size_t readable) {
    // Tokens are the runs of non-blanks, the first filling column 1: the game skips the blanks
    // an indented line begins with. Where tokens begin and end is read off a bit mask of the
    // blanks, 64 bytes at a time: a branch per token boundary would mostly guess wrong.
    linetokens tokens;
    const std::size_t n = line.size();
    const int wanted = fieldcount;
    int begins = 0, ends = 0;
    bool blankbefore = true; // before the line, so a token at its start begins there
    for (std::size_t base = 0; base <= n && ends < wanted; base += 64) {
        const std::uint64_t blank =
            base < n ? blankmask(line.data() + base, n - base, std::max(readable, n) - base)
                     : ~std::uint64_t(0);
        const std::uint64_t afterblank = blank << 1 | std::uint64_t(blankbefore);
        blankbefore = blank >> 63;
        // A window holds at most 32 tokens, and the loop stops once enough have ended: the
        // arrays have room for all of a window's.
        for (std::uint64_t bits = ~blank & afterblank; bits; bits &= bits - 1)
            tokens.begin[begins++] = base + unsigned(__builtin_ctzll(bits));
        for (std::uint64_t bits = blank & ~afterblank; bits; bits &= bits - 1)
            tokens.end[ends++] = base + unsigned(__builtin_ctzll(bits));
    }
    tokens.count = std::min(ends, wanted);
    return tokens;
}

std::string_view tailof(std::string_view line, const linetokens& tokens) {
    if (tokens.count < fieldcount)
        return {};
    std::size_t at = tokens.end[tokens.count - 1];
    while (at < line.size() && isblank(line[at]))
        ++at;
    return line.substr(at);
}

} // namespace handling
