#pragma once

// What the editing suites share: the example's bytes, the core's own Save as the oracle of what
// the window must write, and the cells of a table.

#include "handling/load.h"
#include "handling/save.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <utility>

namespace editing {

using cellkey = std::pair<int, int>;
using cellmap = std::map<cellkey, std::string>;

class quietview : public handling::readerview {
public:
    void clearfields() override {}
    void clearcarlist() override {}
    void addtocarlist(const std::string&) override {}
};
class quietsink : public handling::messagesink {
public:
    void showfailure(const QString&, const handling::fileresult&) override {}
    void showrefusal(const handling::handlingdata&, const handling::refusal&) override {}
};

inline QByteArray examplebytes() {
    QFile file(QStringLiteral(QUORVEL_EXAMPLES "/handling.cfg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a Save writes over a file that holds ondisk, with the given cells set: the core alone,
// without the window.
inline QByteArray coresave(const QByteArray& ondisk, const cellmap& cells) {
    handling::handlingdata data;
    quietview view;
    if (!handling::loadbytes(data, std::string_view(ondisk.constData(), std::size_t(ondisk.size())), view))
        return {};
    for (const auto& [key, text] : cells)
        data.setcell(key.first, key.second, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("expected.cfg"));
    quietsink sink;
    if (!handling::savefile(data, path, sink))
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
