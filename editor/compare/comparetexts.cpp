/*
 * Builds the German wording for compared values, captions, field states, undo steps and the status
 * line. The functions keep no state between calls, so each result depends on the arguments and the
 * lookup tables alone. When the window refreshes, it counts a comparison with countsof and later
 * hands the totals to comparestatus. Its take and apply steps get their undo names from takename,
 * addname and changename.
 */
#include "editor/compare/comparetexts.h"

#include "editor/document/fields.h"
#include "editor/words/messages.h"
#include "handling/columns.h"
#include "handling/fieldcodes.h"
#include "toolkit/toolkit.h"

#include <QStringList>

#include <algorithm>

namespace editor {

QString shownvalue(int column, std::string_view value) {
    // An ABS text that absstate cannot read falls through to celltext, so it is not passed off as
    // on or off.
    if (column == handling::col::abs)
        if (const auto checked = handling::absstate(value))
            return *checked ? QStringLiteral("ein") : QStringLiteral("aus");
    // Codes as the words of their boxes, as the table shows them.
    return celltext(column, value);
}

QString diffcaption(int column, std::string_view here, std::string_view there) {
    const QString name = fieldname(column);
    if (column != handling::col::flags)
        return name;
    const auto mine = handling::hextoflags(here), theirs = handling::hextoflags(there);
    // Without two readable flag values there are no bits to compare, so the caption stays the bare
    // field name.
    if (!mine || !theirs)
        return name;
    QStringList differing;
    // k counts from 1 while bits and flagtable count from 0. For C0 against 80 the XOR leaves 40,
    // bit 6, so k = 7 adds the caption of flagtable[6].
    for (int k = 1; k <= handling::flagcount; ++k)
        if (((*mine ^ *theirs) >> (k - 1)) & 1u)
            differing << QString::fromUtf8(handling::flagtable[k - 1].caption).trimmed();
    // Two texts of the same flags ("0C0" and "C0") differ in their digits only.
    return differing.isEmpty() ? name : name + QStringLiteral(": ") + differing.join(QStringLiteral(", "));
}

QString statetext(handling::fieldstate state) {
    switch (state) {
    case handling::fieldstate::take:
        return QStringLiteral("dort geändert");
    case handling::fieldstate::kept:
        return QStringLiteral("hier geändert");
    case handling::fieldstate::conflict:
        return QStringLiteral("Konflikt");
    case handling::fieldstate::differs:
        break;
    }
    return QString();
}

QString takename(int values, const QString& from) {
    return QStringLiteral("Übernehmen: ") + counted(values, "Wert", "Werte") + QStringLiteral(" aus ") + from;
}

QString addname(const QString& what, const QString& from) {
    return QStringLiteral("Hinzufügen: ") + what + QStringLiteral(" aus ") + from;
}

// A count of zero drops its part. At least one must be positive, or nothing stands between the
// colon and "aus"; apply calls this only with a vehicle or kind line to add.
QString changename(int values, int vehicles, const QString& from) {
    QStringList parts;
    if (values > 0)
        parts << counted(values, "Wert", "Werte");
    if (vehicles > 0)
        parts << counted(vehicles, "Fahrzeug", "Fahrzeuge");
    return QStringLiteral("Übernehmen: ") + parts.join(QStringLiteral(" und ")) + QStringLiteral(" aus ") +
           from;
}

comparecounts countsof(const handling::comparison& found) {
    comparecounts counts;
    counts.fields = static_cast<qsizetype>(found.fields.size());
    // Conflicts are counted within fields as well, so the two must not be added together.
    counts.conflicts =
        std::count_if(found.fields.begin(), found.fields.end(),
                      [](const handling::fielddiff& d) { return d.state == handling::fieldstate::conflict; });
    counts.onlyhere = static_cast<qsizetype>(found.onlyhere.size());
    counts.onlythere = static_cast<qsizetype>(found.onlythere.size());
    return counts;
}

QString comparestatus(const comparecounts& found) {
    QStringList parts;
    if (found.fields > 0)
        parts << counted(found.fields, "Feld verschieden", "Felder verschieden");
    // Must follow the field count, which "davon" refers to: 5 fields with 2 conflicts give "5
    // Felder verschieden, davon 2 Konflikte."
    const qsizetype conflicts = found.conflicts;
    if (conflicts > 0)
        parts << QStringLiteral("davon ") + counted(conflicts, "Konflikt", "Konflikte");
    if (found.onlyhere > 0)
        parts << counted(found.onlyhere, "Fahrzeug nur hier", "Fahrzeuge nur hier");
    if (found.onlythere > 0)
        parts << counted(found.onlythere, "Fahrzeug nur dort", "Fahrzeuge nur dort");
    return parts.isEmpty() ? QStringLiteral("Keine Unterschiede.")
                           : parts.join(QStringLiteral(", ")) + QLatin1Char('.');
}

} // namespace editor
