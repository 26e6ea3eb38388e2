#pragma once

// What the editing suites share: the example's bytes, the core's own Save and the plain model of
// it as the oracles of what the window must write, and the cells of a table.

#include "handling/load.h"
#include "handling/save.h"
#include "tests/support/reference.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <utility>

namespace editing {

using cellkey = std::pair<int, int>;
using cellmap = std::map<cellkey, std::string>;

inline QByteArray examplebytes() {
    QFile file(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a Save writes over a file that holds ondisk, with the given cells set: the core alone,
// without the window.
inline QByteArray coresave(const QByteArray& ondisk, const cellmap& cells) {
    handling::handlingdata data;
    if (!handling::loadbytes(data, std::string_view(ondisk.constData(), std::size_t(ondisk.size()))))
        return {};
    for (const auto& [key, text] : cells)
        data.setcell(key.first, key.second, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("expected.cfg"));
    handling::fileresult result;
    handling::refusal refused;
    if (!handling::savefile(data, path, result, refused))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The same from the rules written the plain way (referencesave): the file's lines cut apart with
// their own ends, the cells set, and each line joined again with the end it had.
inline QByteArray modelsave(const QByteArray& ondisk, const cellmap& cells) {
    handling::handlingdata data;
    if (!handling::loadbytes(data, std::string_view(ondisk.constData(), std::size_t(ondisk.size()))))
        return {};
    for (const auto& [key, text] : cells)
        data.setcell(key.first, key.second, text);
    referencesave(data);
    QByteArray bytes = ondisk.startsWith("\xEF\xBB\xBF") ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    qsizetype at = bytes.size();
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        qsizetype end = at;
        while (end < ondisk.size() && ondisk[end] != '\r' && ondisk[end] != '\n')
            ++end;
        const qsizetype next = ondisk.mid(end, 2) == "\r\n" ? end + 2 : std::min(end + 1, ondisk.size());
        const std::string_view line = data.fileline(slot);
        bytes += QByteArray(line.data(), qsizetype(line.size())) + ondisk.mid(end, next - end);
        at = next;
    }
    return bytes;
}

// Every field cell of the table.
inline cellmap cellsof(const handling::handlingdata& data) {
    cellmap cells;
    for (int row = 1; row <= data.carcount(); ++row)
        for (int column = 2; column <= 33; ++column)
            cells[{row, column}] = std::string(data.cell(row, column));
    return cells;
}

} // namespace editing
