#include "handling/save.h"

#include "handling/codepage.h"
#include "handling/fieldcodes.h"
#include "handling/load.h"

#include <QSaveFile>

#include <unordered_map>

namespace handling {

namespace {

constexpr std::size_t keylength = 8;
constexpr std::size_t identifierwidth = 14;
constexpr std::size_t masswidth = 8;

bool isblank(char c) {
    return c == ' ' || c == '\t';
}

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
    std::string line;
    line.reserve(identifierwidth + masswidth + 8 * fieldcount);
    line.append(identifier);
    // The identifier field always ends in a space, so a long identifier never runs into the mass.
    line.append(identifier.size() < identifierwidth ? identifierwidth - identifier.size() : 1, ' ');
    if (mass.size() < masswidth)
        line.append(masswidth - mass.size(), ' ');
    line.append(mass);
    for (int column = 3; column <= fieldcount; ++column) {
        line += ' ';
        line.append(data.cell(row, column));
    }
    return line;
}

namespace {

// For every slot, the row whose rebuilt line it gets: the last matching row, or 0. Rows with one
// identifier share a list, so the work grows with the file, not with rows times lines.
std::vector<int> matchingrows(const handlingdata& data) {
    std::unordered_map<std::string_view, int> lastrow;
    lastrow.reserve(static_cast<std::size_t>(data.carcount()) * 2);
    for (int row = 1; row <= data.carcount(); ++row)
        lastrow[data.cell(row, 1)] = row;
    std::vector<int> rows(static_cast<std::size_t>(data.linecount()) + 1, 0);
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        const std::string_view line = data.fileline(slot);
        if (line.size() < keylength)
            continue;
        const auto found = lastrow.find(firsttoken(line));
        if (found != lastrow.end() && linematches(line, found->first))
            rows[slot] = found->second;
    }
    return rows;
}

} // namespace

void rebuildlines(handlingdata& data) {
    const std::vector<int> rows = matchingrows(data);
    // Every row whose identifier matches a line gets its own rebuilt line in column 0, even
    // when a later row with the same identifier wins the slot.
    std::unordered_map<std::string_view, bool> matched;
    for (int slot = 1; slot <= data.linecount(); ++slot)
        if (rows[slot] != 0)
            matched[data.cell(rows[slot], 1)] = true;
    std::vector<std::string> built(static_cast<std::size_t>(data.carcount()) + 1);
    for (int row = 1; row <= data.carcount(); ++row)
        if (matched.count(data.cell(row, 1)))
            built[row] = rebuiltline(data, row);
    for (int slot = 1; slot <= data.linecount(); ++slot)
        if (rows[slot] != 0)
            data.setfileline(slot, built[rows[slot]]);
    for (int row = 1; row <= data.carcount(); ++row)
        if (!built[row].empty())
            data.setcell(row, 0, built[row]);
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
    const std::vector<int> rows = matchingrows(data);
    std::vector<bool> written(static_cast<std::size_t>(data.carcount()) + 1, false);
    for (int slot = 1; slot <= data.linecount(); ++slot)
        written[rows[slot]] = rows[slot] != 0;
    for (int row = 1; row <= data.carcount(); ++row) {
        if (!written[row])
            continue;
        int lastfilled = 0;
        for (int column = 1; column <= fieldcount; ++column)
            if (!data.cell(row, column).empty())
                lastfilled = column;
        const QString vehicle = decodebytes(data.cell(row, 1));
        for (int column = 2; column <= fieldcount; ++column) {
            const std::string_view text = data.cell(row, column);
            const bool hasbreak = text.find_first_of(" \t\r\n") != std::string_view::npos;
            if (hasbreak)
                return QStringLiteral("Das Fahrzeug %1 kann nicht gespeichert werden: Das Feld %2 "
                                      "enthält ein Leerzeichen. Es wurde nichts gespeichert.")
                    .arg(vehicle, fieldname(column));
            if (text.empty() && column < lastfilled)
                return QStringLiteral("Das Fahrzeug %1 kann nicht gespeichert werden: Das Feld %2 "
                                      "ist leer, aber ein Feld dahinter nicht. Es wurde nichts "
                                      "gespeichert.")
                    .arg(vehicle, fieldname(column));
        }
    }
    return {};
}

QString writeerror(const QString& path) {
    return QStringLiteral("Fehler beim schreiben von ") + path +
           QStringLiteral(". Die Datei ist anscheinend schreibgeschützt.");
}

bool savefile(handlingdata& data, const QString& path, messagesink& sink) {
    const QString refused = unsavablerow(data);
    if (!refused.isEmpty()) {
        sink.showerror(refused);
        return false;
    }
    rebuildlines(data);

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
