/*
 * Answers, column by column, what a vehicle field is called, how its cell is shown and what bytes
 * a typed text becomes. Captions, hints and code choices come from the rows of the layout tables,
 * bounds from the handling tables, so nothing here keeps an edit's state. celltext turns stored
 * bytes into shown text, and bytesfor is its way back, which calls celltext first to recognise a
 * text that changes nothing. Both go through codes, so a field takes words only where it also
 * shows them.
 */
#include "editor/document/fields.h"

#include "editor/document/layout.h"
#include "handling/codepage.h"
#include "handling/columns.h"

#include <algorithm>
#include <array>

namespace editor {

namespace {

using namespace layout;

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

QString withoutcolon(const char* caption) {
    QString name = utf8(caption).trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

// The caption beside the field's control; nullptr for the flags text box, which has none.
const char* captionof(const fieldrow& row) {
    return row.control == kind::check ? abscaption : row.label ? findlabel(row.label)->caption : nullptr;
}

std::array<QString, handling::columncount> makenames() {
    std::array<QString, handling::columncount> names{};
    for (const fieldrow& row : fieldtable) {
        const char* caption = captionof(row);
        names[row.column] = withoutcolon(caption ? caption : findframe(row.frame)->caption);
    }
    // The count runs over an untouched copy. Counted in names itself, the first of two equal
    // captions would already carry its frame when the second is reached, and the second would look
    // unique and stay bare.
    const auto plain = names;
    for (const fieldrow& row : fieldtable)
        if (std::count(plain.begin(), plain.end(), plain[row.column]) > 1)
            names[row.column] += QStringLiteral(" (%1)").arg(utf8(findframe(row.frame)->caption));
    return names;
}

} // namespace

fieldkind kindof(int column) {
    if (column == handling::col::identifier)
        return fieldkind::identifier;
    // ABS and flags are told by their column before the row's coded mark is asked, so that mark
    // cannot turn them into plain or code fields.
    const fieldrow* row = findfield(column);
    if (!row)
        return fieldkind::none;
    if (column == handling::col::abs)
        return fieldkind::abs;
    if (column == handling::col::flags)
        return fieldkind::flags;
    return row->coded ? fieldkind::code : fieldkind::plain;
}

QString fieldname(int column) {
    // Built at the first call and kept. The bounds test matters because kind columns start at 64,
    // above every vehicle column, and they get an empty name here.
    static const auto names = makenames();
    return column >= 0 && column < static_cast<int>(names.size()) ? names[column] : QString();
}

QString fieldplace(int column) {
    const fieldrow* row = findfield(column);
    if (!row)
        return QString::number(column);
    const QString frame = utf8(findframe(row->frame)->caption);
    const char* caption = captionof(*row);
    if (!caption)
        return QStringLiteral("„%1“").arg(frame);
    return QStringLiteral("„%1“ im Rahmen „%2“").arg(utf8(caption), frame);
}

QString celltext(int column, std::string_view cell) {
    // The codes are compared as the file's bytes, while the words are UTF-8. A code the table does
    // not know falls through and shows as its decoded bytes.
    if (const handling::codetable* table = codes(column))
        if (const auto word = handling::codetext(*table, cell))
            return QString::fromUtf8(word->data(), static_cast<qsizetype>(word->size()));
    return handling::decodebytes(cell);
}

QString hint(int column) {
    const fieldrow* row = findfield(column);
    return row && row->tooltip ? utf8(row->tooltip) : QString();
}

const handling::rangehint* range(int column) {
    // Acceleration's hint is no range of the game's values: the check holds none to it either.
    const handling::rangehint* hint = handling::rangeof(column);
    return hint && hint->checked ? hint : nullptr;
}

bool numeric(int column) {
    // This asks rangeof and not range, so a field whose hint is not checked still counts as a
    // number.
    return handling::rangeof(column) || column == handling::col::gears || column == handling::col::abs;
}

const handling::codetable* codes(int column) {
    const fieldrow* row = findfield(column);
    return row && row->coded ? row->choices : nullptr;
}

QStringList codewords(int column) {
    QStringList words;
    if (const handling::codetable* table = codes(column))
        for (int i = 0; i < table->count; ++i)
            words.append(utf8(table->pairs[i].text));
    return words;
}

int typinglimit(int column) {
    return column == handling::col::flags ? flagstypinglimit : 0;
}

bytesresult bytesfor(int column, const QString& text, std::string_view cell) {
    // What the cell shows already goes back as it stands, an unknown code too.
    if (text == celltext(column, cell))
        return {std::string(cell)};
    // This stands after the comparison above, so an identifier pasted onto itself is taken and
    // only a different one is refused.
    const fieldkind what = kindof(column);
    if (what == fieldkind::identifier || what == fieldkind::none)
        return {{}, cellrefusal::readonly};
    // Comes before encodetext, so a character outside the code page is refused and never reaches
    // the encoding.
    if (!std::all_of(text.cbegin(), text.cend(), handling::incodepage))
        return {{}, cellrefusal::codepage};
    const int limit = typinglimit(column);
    if (limit > 0 && text.size() > limit)
        return {{}, cellrefusal::toolong};
    const std::string bytes = handling::encodetext(text);
    if (const handling::codetable* table = codes(column)) {
        // A word of the box, or one of its codes as the file writes it ("F" for Vorne).
        if (const auto code = handling::textcode(*table, text.toStdString()))
            return {std::string(*code)};
        if (handling::codetext(*table, bytes))
            return {bytes};
        return {{}, cellrefusal::nochoice};
    }
    if (what == fieldkind::abs && !handling::absstate(bytes))
        return {{}, cellrefusal::notabs};
    // Plain text ends here without a look at its range or at whether it is a number.
    return {bytes};
}

} // namespace editor
