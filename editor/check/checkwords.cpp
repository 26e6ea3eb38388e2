/*
 * Turns one finding of the check into German text, in whole sentences or split into the cells of a
 * list. The finding's rule picks the sentence in whattext, which hands the longer ones to helpers;
 * findingtext puts the vehicle and field before it, findingline the file and line before that, and
 * the question before a save wraps the same text. A column of 0 means throughout that no single
 * field is concerned. Nothing is kept between calls. Bytes from the file pass through
 * handling::decodebytes before they enter a sentence, while control characters stay in until a
 * caller runs printable.
 */
#include "editor/check/checkwords.h"

#include "editor/document/fields.h"
#include "editor/document/kindfields.h"

#include "handling/codepage.h"
#include "handling/columns.h"
#include "handling/gametable.h"
#include "handling/load.h"

namespace editor {

namespace {

using handling::findingrule;

QString quoted(const std::string& bytes) {
    return QStringLiteral("„%1“").arg(handling::decodebytes(bytes));
}

// Gives an empty string for a column without a range hint. The callers append the result
// unchecked, so an outofrange finding has to carry a column that rangeof knows.
QString rangetext(int column) {
    const handling::rangehint* hint = handling::rangeof(column);
    if (!hint)
        return QString();
    return QStringLiteral("außerhalb von %1 bis %2")
        .arg(QLatin1String(hint->leasttext), QLatin1String(hint->mosttext));
}

// Empty reads stands for a text the game gets no number from, so it must be worded here and not
// shown as an empty cell.
QString readstext(const handling::finding& found) {
    return found.reads.empty() ? QStringLiteral("keine Zahl") : handling::decodebytes(found.reads);
}

QString slotname(int slot) {
    // The length is passed along because data() of a view need not end in a null byte.
    return QLatin1String(handling::gameidentifier(slot).data(),
                         static_cast<qsizetype>(handling::gameidentifier(slot).size()));
}

// Where an unknown identifier's values land: the bike data after the game's table.
QString pasttable() {
    return QStringLiteral("hinter der Tabelle des Spiels, über den Motorrad-Werten von %1 bis %2")
        .arg(slotname(handling::bikefirst), slotname(handling::bikefirst + 3));
}

// The UTF-8 byte order mark, compared as raw bytes because found.vehicle is not decoded yet.
constexpr std::string_view bom = "\xEF\xBB\xBF";

bool hasbom(const handling::finding& found) {
    // substr shortens its count to what is there, so a name of fewer than three bytes, or an empty
    // one, compares unequal instead of reading past its end.
    return std::string_view(found.vehicle).substr(0, bom.size()) == bom;
}

// The vehicle as the game reads its name, without the byte order mark it takes for part of it
// (which the sentence of an unknown identifier names).
QString vehiclename(const handling::finding& found) {
    return handling::decodebytes(hasbom(found) ? found.vehicle.substr(bom.size()) : found.vehicle);
}

QString unknowntext(const handling::finding& found) {
    // Asked first, since a name behind the mark may look perfectly known to the user. The sentence
    // therefore blames the mark and quotes the name without it.
    if (hasbom(found))
        return QStringLiteral("die Datei beginnt mit einer Byte-Reihenfolge-Markierung (BOM), die das Spiel "
                              "zum Namen %1 zählt – es kennt ihn nicht, die Werte der Zeile landen %2")
            .arg(quoted(found.vehicle.substr(bom.size())), pasttable());
    return QStringLiteral("%1 steht nicht in der Tabelle des Spiels – seine Werte landen %2")
        .arg(quoted(found.vehicle), pasttable());
}

QString outsidetext(const handling::finding& found) {
    const QString name = quoted(found.vehicle);
    switch (found.lines) {
    case handling::linekind::bike:
        // The three texts go in with one arg call, which does not search inserted text for markers
        // again. The number follows in its own call and takes the lowest marker left, %4.
        return QStringLiteral(
                   "Motorrad-Zeile für %1, das kein Motorrad von %2 bis %3 ist – das Spiel schreibt "
                   "ihre Werte ungeprüft an Stelle %4 seiner Motorrad-Tabelle, die nur 0 bis 4 hat")
            .arg(name, slotname(handling::bikefirst), slotname(handling::bikelast))
            .arg(found.other);
    case handling::linekind::boat:
        return QStringLiteral("Boots-Zeile für %1, das kein Boot von %2 bis %3 ist – das Spiel schreibt ihre "
                              "Werte über die Boots-Werte von %2")
            .arg(name, slotname(handling::boatfirst), slotname(handling::boatlast));
    // Aircraft lines come here, and so would a vehicle line. The callers reach this only for the
    // outside rule, which concerns the marked kinds.
    default:
        return QStringLiteral(
                   "Flugzeug-Zeile für %1, das kein Flugzeug von %2 bis %3 ist – das Spiel schreibt "
                   "ihre Werte über die Flugzeug-Werte von %2")
            .arg(name, slotname(handling::aircraftfirst), slotname(handling::aircraftlast));
    }
}

QString columnname(const handling::finding& found, int column) {
    // Vehicle lines count their fields from 1 and need no shift. On the marked lines the values
    // begin in column 3, so column - 2 numbers them from 1: column 5 is the third value.
    if (found.lines == handling::linekind::vehicle)
        return fieldname(column);
    // The table's caption, as the cell the finding leads to is headed; a token past the kind's
    // values has none and keeps the game's word for it.
    const QString caption = valuecaption(kindcolumn(found.lines, column - 2));
    if (!caption.isEmpty())
        return caption;
    const std::string_view name = handling::markedfieldname(found.lines, column);
    return QLatin1String(name.data(), static_cast<qsizetype>(name.size()));
}

// Names the fields a short line leaves out. On a marked line with 5 of 8 values, first is 5 + 3 =
// 8 and last is 8 + 2 = 10, the columns of values 6 to 8. On a vehicle line with 5 fields, first
// is simply 6 and last is fieldcount. This needs count below all, otherwise first would lie behind
// last.
QString fewtext(const handling::finding& found) {
    const bool vehicle = found.lines == handling::linekind::vehicle;
    const int all = vehicle ? handling::fieldcount : handling::markedvalues(found.lines);
    // A marked line's values begin in its third column.
    const int first = static_cast<int>(found.count) + (vehicle ? 1 : 3), last = all + (vehicle ? 0 : 2);
    // With exactly one value missing, first equals last, and the name stands alone instead of as a
    // range from itself to itself.
    const QString kept = first == last
                             ? columnname(found, first)
                             : columnname(found, first) + QStringLiteral(" bis ") + columnname(found, last);
    return QStringLiteral("nur %1 von %2 %3 – das Spiel behält für %4 die Werte, die es vorher hatte "
                          "(beim ersten Mal 0)")
        .arg(found.count)
        .arg(all)
        .arg(vehicle ? QStringLiteral("Feldern") : QStringLiteral("Werten"), kept);
}

// Drive and engine hold letters, so they get sentences listing the accepted ones. For the engine,
// reads holds what stays in force; every other column reports the stored value.
QString storedtext(const handling::finding& found) {
    if (found.column == handling::col::drive)
        return QStringLiteral("das Spiel kennt nur F, R und 4 als Antrieb und nimmt keinen");
    if (found.column == handling::col::engine)
        return QStringLiteral("das Spiel kennt nur P, D und E als Motor, %1 lässt es, wie es ist")
            .arg(quoted(found.reads));
    return QStringLiteral("das Spiel speichert ") + readstext(found);
}

// What stands after the vehicle, or alone where the finding has none.
QString whattext(const handling::finding& found) {
    const QString vehicle = vehiclename(found);
    // The switch has no default, so a rule added to the enum needs its own case here. Until then
    // it falls through to the empty string at the end.
    switch (found.rule) {
    case findingrule::readsother:
        return quoted(found.text) + QStringLiteral(" – das Spiel liest ") + readstext(found);
    case findingrule::storedother:
        return quoted(found.text) + QStringLiteral(" – ") + storedtext(found);
    case findingrule::outofrange:
        return quoted(found.text) + QStringLiteral(" – ") + rangetext(found.column);
    case findingrule::gears:
        return quoted(found.text) + QStringLiteral(" – mehr als 5 Gänge: das Spiel schreibt hinter seine "
                                                   "Gangtabelle und überschreibt anderen Speicher");
    case findingrule::hangs:
        return quoted(found.text) +
               QStringLiteral(" – bei dieser Höchstgeschwindigkeit hängt das Spiel beim Laden");
    case findingrule::longline:
        return QStringLiteral("Zeile mit %1 Zeichen – das Spiel verträgt höchstens %2")
            .arg(found.count)
            .arg(handling::gamelinesize);
    case findingrule::lonecr:
        return QStringLiteral("Zeilenende nur aus CR – das Spiel liest Zeile %1 und Zeile %2 als eine Zeile")
            .arg(found.line)
            .arg(found.other);
    case findingrule::emptyline:
        // Row 0 means no vehicle is lost by the joining, so only the two joined lines are
        // reported. Otherwise the lost vehicle is named within the sentence, which is why
        // namesvehicle leaves this rule out.
        if (found.row == 0)
            return QStringLiteral("leere Zeile – das Spiel liest sie mit Zeile %1 als eine Zeile")
                .arg(found.other);
        return QStringLiteral(
                   "leere Zeile – das Spiel liest sie mit Zeile %1 als eine Zeile: %2 geht verloren, "
                   "seine Werte landen %3")
            .arg(found.other)
            .arg(vehicle, pasttable());
    case findingrule::blankline:
        // Here other is 0 when no vehicle stands before the blank line. In the remaining case the
        // sentence needs the vehicle whose values are converted again.
        if (found.other == 0)
            return QStringLiteral(
                "Zeile nur aus Leerzeichen vor dem ersten Fahrzeug – das Spiel stürzt beim Start ab");
        return QStringLiteral(
                   "Zeile nur aus Leerzeichen – das Spiel rechnet die Werte von %1 ein zweites Mal um")
            .arg(vehicle);
    case findingrule::unknown:
        return unknowntext(found);
    case findingrule::outside:
        return outsidetext(found);
    case findingrule::noidentifier:
        return QStringLiteral(
            "Motorrad-Zeile ohne Namen vor der ersten Motorrad-Zeile – das Spiel stürzt beim "
            "Laden ab");
    case findingrule::fewfields:
        return fewtext(found);
    case findingrule::repeated:
        return QStringLiteral("steht später noch einmal – das Spiel nimmt die Werte aus Zeile %1")
            .arg(found.other);
    case findingrule::indented:
        return QStringLiteral("Zeile beginnt mit Leerzeichen – das Spiel liest sie wie jede andere");
    case findingrule::behindend:
        return QStringLiteral("steht hinter %1 – das Spiel liest die Zeile nicht")
            .arg(quoted(std::string(handling::endline)));
    case findingrule::noend:
        return QStringLiteral("die Zeile %1 fehlt – das Spiel liest über das Ende der Datei hinaus")
            .arg(quoted(std::string(handling::endline)));
    case findingrule::openend:
        return QStringLiteral(
                   "hinter %1 fehlt das Zeilenende – das Spiel liest über das Ende der Datei hinaus")
            .arg(quoted(std::string(handling::endline)));
    case findingrule::toolarge:
        return QStringLiteral(
                   "die Datei hat %1 Bytes – das Spiel liest sie in einen Speicher von %2 Bytes und "
                   "überschreibt, was dahinter liegt")
            .arg(found.count)
            .arg(handling::gamefilesize);
    case findingrule::more:
        // For this rule count is the number of findings left out of the list, not a size or a
        // number of fields.
        return QStringLiteral("und %1 weitere Befunde, die hier nicht aufgeführt sind").arg(found.count);
    }
    return QString();
}

// The sentences of these name the vehicle themselves, or another one.
bool namesvehicle(const handling::finding& found) {
    // With row and column both 0 the finding concerns the file or a line without a vehicle, and a
    // prefix would leave a bare colon. A column alone is enough, so a field on a line without a
    // vehicle row still gets its name.
    return (found.row != 0 || found.column != 0) && found.rule != findingrule::blankline &&
           found.rule != findingrule::emptyline && found.rule != findingrule::unknown;
}

} // namespace

QString kindtext(handling::findingkind kind) {
    // Whatever is not an error reads as a hint, a further kind included.
    return kind == handling::findingkind::error ? QStringLiteral("Fehler") : QStringLiteral("Hinweis");
}

findingwords findingparts(const handling::finding& found) {
    findingwords words;
    words.vehicle = vehiclename(found);
    // A finding on a field is spread over the cells, without the sentence of whattext. One without
    // a field puts its whole sentence in text and leaves field and reads empty.
    if (found.column != 0) {
        words.field = columnname(found, found.column);
        words.text = handling::decodebytes(found.text);
        // An out-of-range number is read as written, so the cell adds the limits to show what is
        // wrong: 900 with limits 1 and 500 gives "900 (außerhalb von 1 bis 500)".
        words.reads = found.rule == findingrule::outofrange ? readstext(found) + QStringLiteral(" (") +
                                                                  rangetext(found.column) + QLatin1Char(')')
                                                            : readstext(found);
    } else {
        words.text = whattext(found);
    }
    return words;
}

QString findingtext(const handling::finding& found) {
    QString text;
    // A finding on a whole vehicle line becomes "ADMIRAL: …", one on a field "ADMIRAL, Gewicht:
    // …", and one that names no vehicle is the sentence alone.
    if (namesvehicle(found)) {
        text = vehiclename(found);
        if (found.column != 0)
            text += QStringLiteral(", ") + columnname(found, found.column);
        text += QStringLiteral(": ");
    }
    return text + whattext(found);
}

QString findingline(const QString& file, const handling::finding& found) {
    // The rule more sums up many findings, so it gets no line even if one is set. Its output is
    // "file: text", against "file:12: text" for a finding with a place.
    const bool placed = found.line > 0 && found.rule != findingrule::more;
    return file + QLatin1Char(':') + (placed ? QString::number(found.line) + QLatin1Char(':') : QString()) +
           QLatin1Char(' ') + findingtext(found);
}

QString printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    // Goes by UTF-16 units. Both halves of a surrogate pair lie above 0x20 and are copied in
    // order, so such characters stay whole.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u != 0x7F) {
            out += c;
            continue;
        }
        switch (u) {
        case 0:
            out += QStringLiteral("\\0");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        default:
            // Pads to two hex digits, so 0x07 becomes \x07 and 0x7F becomes \x7f.
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        }
    }
    return out;
}

question checksavequestion(const QString& filename, const handling::finding& first) {
    // The line is put in here because findingtext leaves the place out. The order of the buttons
    // carries the answer: the first has index 0 and saves, so swapping them would turn the meaning
    // round.
    return {QStringLiteral("Das Spiel kann %1 so nicht lesen: Zeile %2, %3. Trotzdem speichern?")
                .arg(filename)
                .arg(first.line)
                .arg(findingtext(first)),
            {QStringLiteral("&Speichern"), QStringLiteral("Abbrechen")}};
}

QString checkusagemessage(const QStringList& unknown) {
    // Unknown options are named first; only without them is the number of files the complaint.
    const QString what = !unknown.isEmpty()
                             ? QStringLiteral("Unbekannte Option: ") + unknown.join(QStringLiteral(", "))
                             : QStringLiteral("--check prüft genau eine Datei.");
    return what + QStringLiteral("\nAufruf: quorvel --check Datei\n");
}

} // namespace editor
