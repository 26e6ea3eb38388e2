#include "handling/save.h"

#include "handling/codepage.h"
#include "handling/fieldcodes.h"
#include "handling/load.h"

#include <QSaveFile>

#include <algorithm>
#include <array>
#include <unordered_map>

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

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

QString fieldname(int column) {
    const columninfo& info = columntable[column];
    QString name = QStringLiteral("„%1“").arg(utf8(info.caption));
    if (*info.frame)
        name += QStringLiteral(" im Rahmen „%1“").arg(utf8(info.frame));
    return name;
}

} // namespace

bool linematches(std::string_view line, std::string_view identifier) {
    if (line.size() < keylength || firsttoken(line) != identifier)
        return false;
    for (std::size_t i = identifier.size(); i < keylength; ++i)
        if (line[i] != ' ')
            return false;
    return true;
}

std::string rebuiltline(const handlingdata& data, int row) {
    const std::string_view identifier = data.cell(row, 1);
    const std::string_view mass = data.cell(row, 2);
    // The identifier field always ends in a space, so a long identifier never runs into the mass.
    const std::size_t idfield = std::max(identifierwidth, identifier.size() + 1);
    const std::size_t massfield = std::max(masswidth, mass.size());
    const std::string_view rest =
        row <= data.carcount() ? data.car(row).span(3, fieldcount) : std::string_view();
    std::string line(idfield + massfield + rest.size() + (fieldcount - 2), ' ');
    char* out = line.data();
    out = std::copy(identifier.begin(), identifier.end(), out) + (idfield - identifier.size());
    out = std::copy(mass.begin(), mass.end(), out + (massfield - mass.size()));
    for (int column = 3; column <= fieldcount; ++column) {
        const std::string_view cell = data.cell(row, column);
        out = std::copy(cell.begin(), cell.end(), out + 1);
    }
    return line;
}

namespace {

// Which row each slot gets (the last matching row, or 0) and which rows match any line. Rows
// are found through their identifier, so the work grows with the file, not rows times lines.
struct matchplan {
    std::vector<int> slotrow;
    std::vector<char> matched; // by row
    std::vector<char> written; // by row: wins at least one slot
};

matchplan planmatches(const handlingdata& data) {
    struct identifierrows {
        int lastrow = 0;
        bool matched = false;
    };
    std::unordered_map<std::string_view, identifierrows> rows;
    rows.reserve(static_cast<std::size_t>(data.carcount()) * 2);
    for (int row = 1; row <= data.carcount(); ++row)
        rows[data.cell(row, 1)].lastrow = row;
    matchplan plan;
    plan.slotrow.assign(static_cast<std::size_t>(data.linecount()) + 1, 0);
    plan.matched.assign(static_cast<std::size_t>(data.carcount()) + 1, 0);
    plan.written.assign(static_cast<std::size_t>(data.carcount()) + 1, 0);
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        const std::string_view line = data.fileline(slot);
        if (line.size() < keylength)
            continue;
        const auto found = rows.find(firsttoken(line));
        if (found == rows.end() || !linematches(line, found->first))
            continue;
        found->second.matched = true;
        plan.slotrow[slot] = found->second.lastrow;
        plan.written[found->second.lastrow] = 1;
    }
    // Every row of a matching identifier gets its rebuilt line in column 0, not only the winner.
    for (int row = 1; row <= data.carcount(); ++row)
        plan.matched[row] = rows[data.cell(row, 1)].matched;
    return plan;
}

void rebuild(handlingdata& data, const matchplan& plan) {
    std::vector<std::string> built(static_cast<std::size_t>(data.carcount()) + 1);
    for (int row = 1; row <= data.carcount(); ++row)
        if (plan.matched[row])
            built[row] = rebuiltline(data, row);
    for (int slot = 1; slot <= data.linecount(); ++slot)
        if (plan.slotrow[slot] != 0)
            data.setfileline(slot, built[plan.slotrow[slot]]);
    for (int row = 1; row <= data.carcount(); ++row)
        if (plan.matched[row])
            data.setcell(row, 0, built[row]);
}

// A blank would split the cell when the file is read again; a line break would split the line.
bool hasbreak(std::string_view text) {
    static constexpr auto breaks = [] {
        std::array<bool, 256> table{};
        table[' '] = table['\t'] = table['\r'] = table['\n'] = true;
        return table;
    }();
    bool found = false;
    for (char c : text)
        found |= breaks[static_cast<unsigned char>(c)];
    return found;
}

QString unsavable(const handlingdata& data, const matchplan& plan) {
    for (int row = 1; row <= data.carcount(); ++row) {
        if (!plan.written[row])
            continue;
        const carrow& car = data.car(row);
        int lastfilled = fieldcount;
        while (lastfilled > 0 && car.cell(lastfilled).empty())
            --lastfilled;
        const bool breaks = hasbreak(car.span(2, fieldcount));
        for (int column = 2; column <= fieldcount; ++column) {
            const std::string_view text = car.cell(column);
            const bool broken = breaks && hasbreak(text);
            if (!broken && !(text.empty() && column < lastfilled))
                continue;
            const QString problem = broken ? QStringLiteral("enthält ein Leerzeichen")
                                           : QStringLiteral("ist leer, aber ein Feld dahinter nicht");
            return QStringLiteral("Das Fahrzeug %1 kann nicht gespeichert werden: Das Feld %2 %3. Es wurde "
                                  "nichts gespeichert.")
                .arg(decodebytes(car.cell(1)), fieldname(column), problem);
        }
    }
    return {};
}

} // namespace

void rebuildlines(handlingdata& data) {
    rebuild(data, planmatches(data));
}

std::string filebytes(const handlingdata& data) {
    std::size_t size = 0;
    for (int slot = 1; slot <= data.linecount(); ++slot)
        size += data.fileline(slot).size() + 2;
    std::string bytes;
    bytes.reserve(size);
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        bytes.append(data.fileline(slot));
        bytes.append("\r\n");
    }
    return bytes;
}

QString unsavablerow(const handlingdata& data) {
    return unsavable(data, planmatches(data));
}

QString writeerror(const QString& path) {
    return QStringLiteral("Fehler beim schreiben von ") + path +
           QStringLiteral(". Die Datei ist anscheinend schreibgeschützt.");
}

bool savefile(handlingdata& data, const QString& path, messagesink& sink) {
    const matchplan plan = planmatches(data);
    const QString refused = unsavable(data, plan);
    if (!refused.isEmpty()) {
        sink.showerror(refused);
        return false;
    }
    rebuild(data, plan);

    data.setfileline(0, "; Diese Datei wurde editiert mit dem Quorvel 1.0");

    // QSaveFile refuses a file the user may not write instead of renaming a new one over it,
    // and keeps the old file whole until commit() has flushed the new one.
    QSaveFile file(path);
    const std::string bytes = filebytes(data);
    bool ok = file.open(QIODevice::WriteOnly);
    ok = ok &&
         file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    ok = ok && file.commit();
    if (!ok) {
        file.cancelWriting();
        sink.showerror(writeerror(path));
        return false;
    }
    return true;
}

} // namespace handling
