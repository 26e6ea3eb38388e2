/*
 * Describes the columns through which the document addresses bike, boat and aircraft values. A
 * column number is split into its kind and its place k within the kind; findvalue turns the two
 * into a row of the constant tables, and the caption and the game name are read from that row. The
 * degree ranges stand in a table of their own, keyed by column. A column that is no value gives an
 * empty text or nullptr, so callers can pass any column.
 */
#include "editor/document/kindfields.h"

namespace editor {

namespace {

// How the game takes a value after reading it.
enum class taken { asread, sine, radians };

// A row has no number of its own: its position is the value's k, counted from 1. Putting a row in
// or moving one shifts the captions of all values behind it against the file's tokens.
struct valuerow {
    const char* caption;
    taken how;
};

// In the game's order of each kind's values (gametable has the game's names).
constexpr valuerow boatvalues[] = {
    {"Schub Y", taken::asread},          {"Schub Z", taken::asread},
    {"Schubpunkt Z", taken::asread},     {"Gleitkraft", taken::asread},
    {"Gleitgrenze", taken::asread},      {"Gleitversatz", taken::asread},
    {"Wellenklang", taken::asread},      {"Fahrwiderstand X", taken::asread},
    {"Fahrwiderstand Y", taken::asread}, {"Fahrwiderstand Z", taken::asread},
    {"Drehwiderstand X", taken::asread}, {"Drehwiderstand Y", taken::asread},
    {"Drehwiderstand Z", taken::asread}, {"Kamerahöhe hinten", taken::asread},
};
// The rows marked sine or radians are values 5, 6, 11 and 12, the same four that valuerange lists
// by number. A change to one place needs the other changed too.
constexpr valuerow bikevalues[] = {
    {"Schwerpunkt vorgebeugt", taken::asread},
    {"Kraft vorgebeugt", taken::asread},
    {"Schwerpunkt zurückgelehnt", taken::asread},
    {"Kraft zurückgelehnt", taken::asread},
    {"Größte Neigung", taken::sine},
    {"Neigung der Animation", taken::radians},
    {"Sollneigung", taken::asread},
    {"Lenkung nach Tempo", taken::asread},
    {"Lenkung beim Rutschen", taken::asread},
    {"Schwerpunkt Z ohne Fahrer", taken::asread},
    {"Wheelie-Winkel", taken::sine},
    {"Stoppie-Winkel", taken::sine},
    {"Wheelie-Lenkung", taken::asread},
    {"Wheelie-Stabilität", taken::asread},
    {"Stoppie-Stabilität", taken::asread},
};
constexpr valuerow aircraftvalues[] = {
    {"Schub", taken::asread},
    {"Schubabfall", taken::asread},
    {"Gieren", taken::asread},
    {"Gierstabilität", taken::asread},
    {"Seitenrutschen", taken::asread},
    {"Rollen", taken::asread},
    {"Rollstabilität", taken::asread},
    {"Nicken", taken::asread},
    {"Nickstabilität", taken::asread},
    {"Formauftrieb", taken::asread},
    {"Anstellauftrieb", taken::asread},
    {"Bewegungswiderstand", taken::asread},
    {"Drehwiderstand X", taken::asread},
    {"Drehwiderstand Y", taken::asread},
    {"Drehwiderstand Z", taken::asread},
    {"Tempowiderstand X", taken::asread},
    {"Tempowiderstand Y", taken::asread},
    {"Tempowiderstand Z", taken::asread},
};

// The count is taken from the array by std::size, so a longer table needs no second edit. Each
// kind must stay below kindcolumnstride, 32, with its identifier included; aircraft, the longest,
// uses 19.
struct kindrow {
    const char* name;
    const char* plural;
    const valuerow* values;
    int count;
};
// In the order of handling::linekinds.
constexpr kindrow kindtable[handling::linekindcount] = {
    {"Motorrad", "Motorräder", bikevalues, std::size(bikevalues)},
    {"Boot", "Boote", boatvalues, std::size(boatvalues)},
    {"Flugzeug", "Flugzeuge", aircraftvalues, std::size(aircraftvalues)},
};

const valuerow* findvalue(int column) {
    const auto kind = kindofcolumn(column);
    if (!kind)
        return nullptr;
    const kindrow& row = kindtable[handling::kindindex(*kind)];
    const int k = kindvalue(column);
    // k 0 is the identifier and has no row; a k above count lies in the unused rest of the stride,
    // such as 16 to 31 for bikes. Column 100 is boat value 4, "Gleitkraft", at index 3.
    return k >= 1 && k <= row.count ? &row.values[k - 1] : nullptr;
}

} // namespace

std::optional<handling::linekind> kindofcolumn(int column) {
    // The lower bound is tested before the division, which rounds toward zero: column 40 would
    // give -24 / 32 = 0 and pass for a bike column. Columns in the unused rest of a stride still
    // name their kind, so a result here does not mean that the column has a value.
    if (column < kindcolumnbase || column >= kindcolumnbase + kindcolumnstride * handling::linekindcount)
        return std::nullopt;
    return handling::linekinds[(column - kindcolumnbase) / kindcolumnstride];
}

QString kindname(handling::linekind kind) {
    return QString::fromUtf8(kindtable[handling::kindindex(kind)].name);
}

QString kindplural(handling::linekind kind) {
    return QString::fromUtf8(kindtable[handling::kindindex(kind)].plural);
}

QString valuecaption(int column) {
    const valuerow* row = findvalue(column);
    return row ? QString::fromUtf8(row->caption) : QString();
}

QString valuegamename(int column) {
    const valuerow* row = findvalue(column);
    if (!row)
        return {};
    // findvalue found a row, so the column has a kind and the optional can be read. The name's
    // index is k + 2, one more than the token index document::cell uses: bike value 5 asks for
    // name 7.
    const std::string_view name = handling::markedfieldname(*kindofcolumn(column), kindvalue(column) + 2);
    const QString game = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    // The unit is added only where the game converts the number, since the file holds degrees
    // there.
    switch (row->how) {
    case taken::sine:
        return game + QStringLiteral(", Grad: das Spiel rechnet mit dem Sinus");
    case taken::radians:
        return game + QStringLiteral(", Grad: das Spiel rechnet im Bogenmaß");
    case taken::asread:
        break;
    }
    return game;
}

const handling::rangehint* valuerange(int column) {
    // Static, because callers get a pointer into this table that must outlive the call. The
    // columns come out as 69, 70, 75 and 76.
    static constexpr handling::rangehint degrees[] = {
        {kindcolumn(handling::linekind::bike, 5), -90, 90, "-90", "90", true},
        {kindcolumn(handling::linekind::bike, 6), -90, 90, "-90", "90", true},
        {kindcolumn(handling::linekind::bike, 11), -90, 90, "-90", "90", true},
        {kindcolumn(handling::linekind::bike, 12), -90, 90, "-90", "90", true},
    };
    for (const handling::rangehint& range : degrees)
        if (range.column == column)
            return &range;
    return nullptr;
}

} // namespace editor
