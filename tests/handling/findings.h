/*
 * Turns the check's findings into strings that a test can compare with a written-out list. A test
 * passes its bytes to loaded(), runs the check on the data it gets back and hands the result to
 * describe(), which makes one string for each finding. The two name functions supply the words for
 * the enum values, so their spelling is part of the expected lists. No state is kept between
 * calls.
 */
#pragma once

// The check's findings as short lines a test compares: "line kind rule vehicle column
// text>reads", and the small files they come from.

#include "tests/support/recorders.h"

#include "handling/check.h"
#include "handling/load.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

namespace findings {

using handling::findingrule;

// There is no default case, so a compiler that warns about unhandled enumerators can point at a
// rule added later; until it has a name here it shows as "?".
inline const char* rulename(findingrule rule) {
    switch (rule) {
    case findingrule::longline:
        return "longline";
    case findingrule::lonecr:
        return "lonecr";
    case findingrule::emptyline:
        return "emptyline";
    case findingrule::blankline:
        return "blankline";
    case findingrule::unknown:
        return "unknown";
    case findingrule::outside:
        return "outside";
    case findingrule::noidentifier:
        return "noidentifier";
    case findingrule::repeated:
        return "repeated";
    case findingrule::fewfields:
        return "fewfields";
    case findingrule::gears:
        return "gears";
    case findingrule::hangs:
        return "hangs";
    case findingrule::behindend:
        return "behindend";
    case findingrule::noend:
        return "noend";
    case findingrule::openend:
        return "openend";
    case findingrule::toolarge:
        return "toolarge";
    case findingrule::indented:
        return "indented";
    case findingrule::readsother:
        return "readsother";
    case findingrule::storedother:
        return "storedother";
    case findingrule::outofrange:
        return "outofrange";
    case findingrule::more:
        return "more";
    }
    return "?";
}

inline const char* kindname(handling::linekind kind) {
    switch (kind) {
    case handling::linekind::bike:
        return "bike";
    case handling::linekind::boat:
        return "boat";
    case handling::linekind::aircraft:
        return "aircraft";
    case handling::linekind::vehicle:
        break;
    }
    return "";
}

// "line kind rule [linekind] vehicle column text>reads", "uses <line>" (repeated) or "other
// <n>", and the count, each where it is set.
inline QString describe(const handling::finding& f) {
    QStringList parts{QString::number(f.line),
                      f.kind == handling::findingkind::error ? QStringLiteral("F") : QStringLiteral("H"),
                      QLatin1String(rulename(f.rule))};
    // The plain vehicle kind is left out, so the empty name from kindname() never adds a stray
    // space to the joined line.
    if (f.lines != handling::linekind::vehicle)
        parts << QLatin1String(kindname(f.lines));
    // Latin-1 turns each byte into one character, so EF BB BF before ADMIRAL stays visible as
    // three characters.
    if (!f.vehicle.empty())
        parts << QString::fromLatin1(f.vehicle); // a byte order mark too
    // The column decides for all three values: without one, text and reads are not shown. Column 2
    // with "1,5" read as "1" gives "2 1,5>1".
    if (f.column != 0)
        parts << QString::number(f.column)
              << QString::fromStdString(f.text) + QLatin1Char('>') + QString::fromStdString(f.reads);
    // Only zero means unset; a negative number is shown, as in "other -31".
    if (f.other != 0)
        parts << (f.rule == findingrule::repeated ? QStringLiteral("uses %1") : QStringLiteral("other %1"))
                     .arg(f.other);
    if (f.count != 0)
        parts << QString::number(f.count);
    return parts.join(QLatin1Char(' '));
}

// Order and duplicates are kept, and no findings give an empty list.
inline QStringList describe(const std::vector<handling::finding>& findings) {
    QStringList all;
    for (const handling::finding& f : findings)
        all << describe(f);
    return all;
}

inline handling::handlingdata loaded(const QByteArray& bytes) {
    handling::handlingdata data;
    nullview view;
    // The size is passed along because test files may hold NUL bytes, at which a view made from
    // the pointer alone would end.
    if (!handling::loadbytes(data, std::string_view(bytes.constData(), std::size_t(bytes.size())), view))
        qFatal("cannot read the test file");
    return data;
}

} // namespace findings
