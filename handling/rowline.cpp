#include "handling/rowline.h"

#include "handling/storage.h"
#include "handling/tokens.h"

#include <algorithm>
#include <cstring>

namespace handling {

namespace {

constexpr std::size_t keylength = 8;
constexpr std::size_t identifierwidth = 14;
constexpr std::size_t masswidth = 8;

// The first token of a line as the reader splits it: empty when the line begins with a blank.
std::string_view firsttoken(std::string_view line) {
    std::size_t end = 0;
    while (end < line.size() && !isblank(line[end]))
        ++end;
    return line.substr(0, end);
}

// Whether the bytes of line from n up to the key length are spaces, the padding of an identifier
// of n characters.
bool paddedtokey(std::string_view line, std::size_t n) {
    for (std::size_t i = n; i < keylength; ++i)
        if (line[i] != ' ')
            return false;
    return true;
}

} // namespace

bool linematches(std::string_view line, std::string_view identifier) {
    return line.size() >= keylength && firsttoken(line) == identifier && paddedtokey(line, identifier.size());
}

std::size_t rowlinesize(const carrow& car, std::string_view tail) {
    // The identifier field always ends in a space, so a long identifier never runs into the mass.
    return std::max(identifierwidth, car.cell(1).size() + 1) + std::max(masswidth, car.cell(2).size()) +
           car.span(3, fieldcount).size() + (fieldcount - 2) + (tail.empty() ? 0 : tail.size() + 1);
}

char* writerowline(const carrow& car, std::string_view tail, char* out, const char* limit) {
    const std::string_view identifier = car.cell(1);
    const std::string_view mass = car.cell(2);
    const std::size_t idpad = std::max(identifierwidth, identifier.size() + 1) - identifier.size();
    const std::size_t masspad = std::max(masswidth, mass.size()) - mass.size();
    out = copycell(out, identifier.data(), identifier.size(), false);
    std::memset(out, ' ', idpad + masspad);
    out = copycell(out + idpad + masspad, mass.data(), mass.size(), false);
    // A row's cells may always be read in steps; the destination has room for them where the
    // fields end overcopystep bytes before limit.
    const bool roomy =
        std::size_t(limit - out) >= car.span(3, fieldcount).size() + (fieldcount - 2) + overcopystep;
    car.eachcell(3, fieldcount, [&](std::string_view cell) {
        *out++ = ' ';
        out = copycell(out, cell.data(), cell.size(), roomy);
    });
    if (!tail.empty()) {
        *out++ = ' ';
        out = copycell(out, tail.data(), tail.size(), false);
    }
    return out;
}

std::string rebuiltline(const handlingdata& data, int row) {
    static const carrow empty;
    const bool exists = row >= 1 && row <= data.carcount();
    const carrow& car = exists ? storage::car(data, row) : empty;
    const std::string_view line = data.cell(row, 0);
    const std::string_view tail = exists ? tailof(line, findtokens(line)) : std::string_view();
    std::string text(rowlinesize(car, tail), ' ');
    writerowline(car, tail, text.data(), text.data() + text.size());
    return text;
}

linepatch patchline(const carrow& car, std::string_view line, std::string& out) {
    const linetokens tokens = findtokens(line);
    // The first column the line has no token for.
    const int missing = 1 + tokens.count;
    out.clear();
    std::size_t at = 0; // the bytes of line before at are in out
    bool changed = false, skipped = false;
    for (int column = 2; column <= fieldcount; ++column) {
        const std::string_view text = car.cell(column);
        if (column < missing) {
            const int k = column - 1;
            const std::size_t begin = tokens.begin[k], end = tokens.end[k];
            if (line.compare(begin, end - begin, text) == 0)
                continue;
            if (!changed)
                out.reserve(line.size() + text.size() + 16);
            out.append(line, at, begin - at).append(text);
            at = end;
            changed = true;
            continue;
        }
        if (text.empty()) {
            skipped = true;
            continue;
        }
        if (tokens.count == 0 || skipped)
            return linepatch::rebuild;
        // The line's last token is the place for the fields it lacks.
        const std::size_t last = tokens.end[tokens.count - 1];
        if (at <= last) {
            out.append(line, at, last - at);
            at = last;
        }
        out.append(1, ' ').append(text);
        changed = true;
    }
    if (!changed)
        return linepatch::same;
    out.append(line, at, std::string_view::npos);
    return linepatch::patched;
}

} // namespace handling
