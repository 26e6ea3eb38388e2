#include "handling/load.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace handling {

namespace {

struct classheads {
    const char* vehicleclass;
    const char* heads[10];
};

// Every head is the identifier padded with spaces to 8 characters.
constexpr classheads headtable[] = {
    {"BIKE", {"BIKE    ", "MOPED   ", "DIRTBIKE", "ANGEL   ", "FREEWAY "}},
    {"BOAT",
     {"PREDATOR", "SPEEDER ", "REEFER  ", "RIO     ", "SQUALO  ", "TROPIC  ", "COASTGRD", "DINGHY  ",
      "MARQUIS ", "CUPBOAT "}},
    {"FLY",
     {"SEAPLANE", "SPARROW ", "SEASPAR ", "MAVERICK", "COASTMAV", "POLMAV  ", "HUNTER  ", "RCBARON ",
      "RCGOBLIN", "RCCOPTER"}},
};

} // namespace

bool ismarkerline(std::string_view line) {
    if (line.empty())
        return false;
    const char c = line.front();
    return c == ';' || c == '%' || c == '!' || c == '$';
}

std::string_view vehicleclass(std::string_view line) {
    if (line.empty() || line.front() < 'A' || line.front() > 'Z')
        return {};
    const std::string_view head = line.substr(0, 8);
    for (const classheads& group : headtable)
        for (const char* h : group.heads)
            if (h && h[0] == head[0] && head == h)
                return group.vehicleclass;
    return "CAR";
}

rowcells splitfields(std::string_view line) {
    // Tokens fill columns 1 onward; a line that begins with a blank leaves column 1 empty.
    rowcells cells{};
    int column = 1;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n && column <= fieldcount) {
        const std::size_t begin = i;
        while (i < n && !isblank(line[i]))
            ++i;
        cells[column] = line.substr(begin, i - begin);
        while (i < n && isblank(line[i]))
            ++i;
        if (i < n)
            ++column;
    }
    return cells;
}

void loadbytes(handlingdata& data, std::string_view bytes, readerview& view) {
    view.clearfields();
    data.clearcars();
    view.clearcarlist();

    // Room for one line per LF, the usual terminator; only a hint, files with lone CRs just grow.
    std::size_t lfs = 0;
    const char* const end = bytes.data() + bytes.size();
    for (const char* p = bytes.data();
         p < end && (p = static_cast<const char*>(std::memchr(p, '\n', end - p))); ++p)
        ++lfs;
    data.reserve(static_cast<int>(std::min<std::size_t>(lfs + 1, INT32_MAX - 1)), 0);

    std::size_t pos = 0;
    const std::size_t n = bytes.size();
    while (pos < n) {
        // CR LF, a lone LF and a lone CR each end a line; a last line needs no terminator.
        std::size_t end = pos;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        const std::string_view line = bytes.substr(pos, end - pos);
        pos = end;
        if (pos < n) {
            if (bytes[pos] == '\r' && pos + 1 < n && bytes[pos + 1] == '\n')
                ++pos;
            ++pos;
        }

        data.addline(std::string(line));
        if (line.empty() || ismarkerline(line))
            continue;
        rowcells cells = splitfields(line);
        cells[0] = line;
        cells[classcolumn] = vehicleclass(line);
        const int row = data.addcar(cells);
        view.addtocarlist(std::string(data.cell(row, 1)));
    }
    view.carlistdone();
}

bool loadfile(handlingdata& data, const QString& path, readerview& view) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    file.close();
    loadbytes(data, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), view);
    return true;
}

} // namespace handling
