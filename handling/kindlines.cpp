#include "handling/kindlines.h"

#include "handling/tokens.h"

#include <algorithm>

namespace handling {

namespace {

constexpr char marks[linekindcount] = {'!', '%', '$'};

// Where token k lies: its begin and end; begin at the line's end (and end 0) where there is none.
struct place {
    std::size_t begin;
    std::size_t end;
    bool found;
};
place findtoken(std::string_view line, int k) {
    std::size_t at = 0;
    for (int n = 0;; ++n) {
        while (at < line.size() && isblank(line[at]))
            ++at;
        if (at == line.size())
            return {line.size(), 0, false};
        const std::size_t begin = at;
        while (at < line.size() && !isblank(line[at]))
            ++at;
        if (n == k)
            return {begin, at, true};
    }
}

} // namespace

char markof(linekind kind) {
    const int k = kindindex(kind);
    return k >= 0 && k < linekindcount ? marks[k] : '\0';
}

std::optional<linekind> kindofline(std::string_view line) {
    if (line.empty())
        return std::nullopt;
    for (linekind kind : linekinds)
        if (line.front() == markof(kind))
            return kind;
    return std::nullopt;
}

std::vector<int> kindslots(const handlingdata& data, linekind kind) {
    std::vector<int> slots;
    const char mark = markof(kind);
    if (mark == '\0')
        return slots;
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        const std::string_view line = data.fileline(slot);
        if (!line.empty() && line.front() == mark)
            slots.push_back(slot);
    }
    return slots;
}

std::string_view linetoken(std::string_view line, int k) {
    const place at = findtoken(line, k);
    return at.found ? line.substr(at.begin, at.end - at.begin) : std::string_view();
}

std::optional<std::string> puttoken(std::string_view line, int k, std::string_view text) {
    if (k < 0 || std::any_of(text.begin(), text.end(), isblank))
        return std::nullopt;
    const place at = findtoken(line, k);
    std::string out;
    if (text.empty()) {
        if (!at.found || k == 0 || findtoken(line, k + 1).found)
            return std::nullopt;
        std::size_t begin = at.begin;
        while (begin > 0 && isblank(line[begin - 1]))
            --begin;
        out.append(line.substr(0, begin)).append(line.substr(at.end));
        return out;
    }
    if (at.found) {
        out.reserve(line.size() + text.size());
        out.append(line.substr(0, at.begin)).append(text).append(line.substr(at.end));
        return out;
    }
    // Only a token right behind the last one can be added: a gap would shift the later ones.
    if (k == 0 || !findtoken(line, k - 1).found)
        return std::nullopt;
    std::size_t end = line.size();
    while (end > 0 && isblank(line[end - 1]))
        --end;
    out.append(line.substr(0, end)).append(1, ' ').append(text).append(line.substr(end));
    return out;
}

} // namespace handling
