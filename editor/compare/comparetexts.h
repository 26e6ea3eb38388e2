#pragma once

// The words of the comparison window: a field's value and caption as it lists them, the state
// of a field against the common base, and the names of its undo steps.

#include "handling/compare.h"
#include "handling/handlingdata.h"

#include <QString>

#include <string_view>

namespace editor {

// An entry's cell: a vehicle row's, or for a kind column (kindfields.h) the token of the kind
// line at slot row. The identifier column of either.
std::string_view entrycell(const handling::handlingdata& data, int row, int column);
int entryidentifier(int column);

// A value as the window shows it: drive, engine and light codes as their words, ABS as "ein"
// or "aus"; any other value, and a code no table knows, as it stands.
QString shownvalue(int column, std::string_view value);

// The field's name (fieldname), a kind's value with its kind ("Motorrad: Größte Neigung"); for the flags with
// the flags that differ named
// ("Eigenschaften: IS_BIKE, NO_DOORS").
QString diffcaption(int column, std::string_view here, std::string_view there);

// "dort geändert", "hier geändert", "Konflikt"; empty without a base.
QString statetext(handling::fieldstate state);

// "Übernehmen: 14 Werte aus mod.cfg", "Hinzufügen: PCJ600 aus bikes.cfg".
QString takename(int values, const QString& from);
QString addname(const QString& what, const QString& from);
// "Übernehmen: 3 Werte und 2 Fahrzeuge aus bikes.cfg".
QString changename(int values, int vehicles, const QString& from);

// What a comparison lists, counted.
struct comparecounts {
    qsizetype fields = 0, conflicts = 0, onlyhere = 0, onlythere = 0;
};
comparecounts countsof(const handling::comparison& found);

// What the list holds, in one line: "5 Felder verschieden, 1 Fahrzeug nur dort." or
// "Keine Unterschiede."
QString comparestatus(const comparecounts& found);

} // namespace editor
