#pragma once

// What the tests and the benchmarks compare the core with: generated files of the usual shape
// and the save done the direct way.

#include "handling/handlingdata.h"
#include "handling/save.h"

#include <QByteArray>

#include <string>
#include <vector>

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

// A vehicle line's fields with where each begins, split the plain way: runs of characters
// other than space and tab, as the game splits it: blanks in front of the identifier are skipped.
struct referencefield {
    std::string text;
    std::size_t begin;
};
inline std::vector<referencefield> referencefields(const std::string& line) {
    std::vector<referencefield> fields;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        fields.push_back({line.substr(begin, i - begin), begin});
    }
    return fields;
}

// The save as the file's rules state it, written apart from the writer: the n-th vehicle line
// belongs to row n. A line whose fields are the row's columns 2 to 33 stays as it is. Any other
// is cut into its fields, the blanks in front of each and the rest behind its 33rd; each field
// that differs takes the row's text, a field the line lacks comes with one blank in front, and
// the pieces are joined again. A line that needs a field appended with no field before it (none
// at all, or an empty column between) is rebuilt in the fixed layout, keeping one space and the
// rest of the line from its 34th field on.
inline void referencesave(handling::handlingdata& data) {
    int row = 0;
    for (int slot = 1; slot <= data.linecount(); ++slot) {
        const std::string line(data.fileline(slot));
        if (line.empty() || line[0] == ';' || line[0] == '%' || line[0] == '!' || line[0] == '$')
            continue;
        ++row;
        const std::vector<referencefield> fields = referencefields(line);
        std::vector<std::string> blanks, texts;
        std::size_t end = 0;
        for (std::size_t k = 0; k < fields.size() && k < 33; ++k) {
            blanks.push_back(line.substr(end, fields[k].begin - end));
            texts.push_back(fields[k].text);
            end = fields[k].begin + fields[k].text.size();
        }
        const std::string rest = line.substr(end);
        bool changed = false, rebuilt = false, lacking = false;
        for (int c = 2; c <= 33; ++c) {
            const std::string cell(data.cell(row, c));
            const std::size_t k = std::size_t(c - 1);
            if (k < texts.size()) {
                changed = changed || texts[k] != cell;
                texts[k] = cell;
            } else if (cell.empty()) {
                lacking = true;
            } else if (lacking || texts.empty()) {
                changed = rebuilt = true;
            } else {
                blanks.push_back(" ");
                texts.push_back(cell);
                changed = true;
            }
        }
        if (!changed)
            continue;
        std::string text;
        const std::string id(data.cell(row, 1));
        if (!rebuilt) {
            for (std::size_t k = 0; k < texts.size(); ++k)
                text += blanks[k] + texts[k];
            text += rest;
        } else {
            text = id + std::string(id.size() < 14 ? 14 - id.size() : 1, ' ');
            const std::string mass(data.cell(row, 2));
            text += std::string(mass.size() < 8 ? 8 - mass.size() : 0, ' ') + mass;
            for (int c = 3; c <= 33; ++c)
                text += " " + std::string(data.cell(row, c));
            if (fields.size() > 33)
                text += " " + line.substr(fields[33].begin);
        }
        data.setfileline(slot, text);
        data.setcell(row, 0, text);
    }
}
