#pragma once

// What the tests and the benchmarks compare the core with: generated files of the usual shape
// and the rebuild done the direct way.

#include "handling/handlingdata.h"
#include "handling/save.h"

#include <QByteArray>

#include <string>

// A file of the usual shape: vehicle lines of 33 fields, every tenth line a comment. Lines are
// numbered from first, so a large file can be made in pieces.
inline QByteArray generatedfile(int lines, int first = 0) {
    QByteArray out;
    out.reserve(qsizetype(lines) * 130);
    for (int i = first; i < first + lines; ++i) {
        if (i % 10 == 0) {
            out += "; section " + QByteArray::number(i) + "\r\n";
            continue;
        }
        out += "V" + QByteArray::number(i).rightJustified(7, '0') + " " + QByteArray::number(1000 + i % 997) +
               ".0 2.2 5.0 1.4 0.0 0.1 -0.2 75 0.70 0.82 0.52 5 165.0 22.0 R P 8.0 0.55 0 32.0 1.3 0.10 "
               "0.30 0.55 26000 0.28 -0.16 0.5 0.0 " +
               QByteArray::number(i % 0xFFFFFFF, 16).toUpper() + " 1 1\r\n";
    }
    return out;
}

// The rebuild as the format defines it, row by row over every line: a match takes the row's line.
inline void nestedrebuild(handling::handlingdata& data) {
    for (int row = 1; row <= data.carcount(); ++row)
        for (int slot = 1; slot <= data.linecount(); ++slot)
            if (handling::linematches(data.fileline(slot), data.cell(row, 1))) {
                const std::string line = handling::rebuiltline(data, row);
                data.setfileline(slot, line);
                data.setcell(row, 0, line);
            }
}
