#pragma once

// Small handling files for the check's tests: vehicle lines whose values all read as the game
// reads them, but for those a test changes.

#include <QByteArray>
#include <QList>

#include <initializer_list>
#include <utility>

// ADMIRAL's columns 2 to 33 in the sample file: every one as the game reads it, within range.
inline const char* const goodfields[] = {"1650.0", "2.2",  "5.0",   "1.4",  "0.0",   "0.1",  "-0.2", "75",
                                         "0.70",   "0.82", "0.52",  "5",    "165.0", "22.0", "R",    "P",
                                         "8.0",    "0.55", "0",     "32.0", "1.3",   "0.10", "0.30", "0.55",
                                         "26000",  "0.28", "-0.16", "0.5",  "0.0",   "0",    "1",    "1"};

// A vehicle line of id and the good values, but for the columns changed; one space apart.
inline QByteArray goodcar(const QByteArray& id,
                          std::initializer_list<std::pair<int, QByteArray>> changed = {}) {
    QList<QByteArray> fields{id};
    for (const char* field : goodfields)
        fields << field;
    for (const auto& [column, text] : changed)
        fields[column - 1] = text;
    return fields.join(' ');
}

// The lines, each followed by CR LF.
inline QByteArray cfglines(std::initializer_list<QByteArray> lines) {
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

inline const QByteArray endline = ";the end";
